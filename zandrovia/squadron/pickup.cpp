// Zandrovia: a pick-up dropped by a destroyed tank.
#include "zandrovia/squadron/pickup.h"

#include <cmath>

#include "kestrum-framework/contentmanager.h"
#include "kestrum-scenegraph/layer.h"
#include "zandrovia/actors.h"
#include "zandrovia/constants.h"
#include "zandrovia/globals.h"

using kestrum::scenegraph::ImageArray;

namespace {

// Null for a null or empty array, so callers can compare first images without further checks.
platform::ImagePtr FirstImage(const ImageArray& frames) { return frames && !frames->empty() ? (*frames)[0] : nullptr; }

}  // namespace

PickupKind PickupKindOf(const ImageArray& frames) {
    // The table holds references to the globals, so each call sees the arrays they hold at that
    // moment.
    const struct {
        const ImageArray& frames;
        PickupKind kind;
    } kinds[] = {{PowerUpPickupFrames, PickupKind::PowerUp},
                 {TrackerPickupFrames, PickupKind::Tracker},
                 {NukePickupFrames, PickupKind::Nuke},
                 {ShieldPickupFrames, PickupKind::Shield},
                 {LaserPickupFrames, PickupKind::Laser}};
    if (!frames) return PickupKind::None;
    for (const auto& k : kinds) {
        // First by identity: the very array object the game loaded.
        if (frames == k.frames) return k.kind;
    }
    // Frames that failed to load are all null: a null first image names no kind.
    const platform::ImagePtr first = FirstImage(frames);
    if (!first) return PickupKind::None;
    for (const auto& k : kinds) {
        // Then by first image, for an array built elsewhere from the same loaded images.
        if (first == FirstImage(k.frames)) return k.kind;
    }
    return PickupKind::None;
}

std::string PickupName(PickupKind kind) {
    switch (kind) {
        case PickupKind::PowerUp: return "POWER UP";
        case PickupKind::Tracker: return "TRACKER";
        case PickupKind::Nuke: return "NUKE";
        case PickupKind::Shield: return "SHIELD";
        case PickupKind::Laser: return "LASER";
        default: return "";
    }
}

std::shared_ptr<Pickup> Pickup::New(kestrum::scenegraph::Layer* layer, ImageArray frames, platform::Vec2f position) {
    auto pickup = std::make_shared<Pickup>();
    PlaceInLayer(*pickup, layer);
    pickup->Location(position);
    pickup->CollisionWrite(true);
    // The sprite is a child of the pick-up group. The group takes the sprite's size, and both the
    // sprite and the glow sit at its centre.
    pickup->Sprite = GameSprite::New(pickup.get(), std::move(frames));
    pickup->Width(pickup->Sprite->Width());
    pickup->Height(pickup->Sprite->Height());
    const platform::Vec2f centre{pickup->Width() / 2, pickup->Height() / 2};
    pickup->Sprite->Location(centre);
    // Kind reads Sprite's images, so it can only be asked once Sprite is set.
    const PickupKind kind = pickup->Kind();
    if (kind == PickupKind::PowerUp || kind == PickupKind::Tracker) {
        pickup->Glow = GameSprite::New(pickup.get(), kestrum::framework::Content->GetImage("particles/glow.png"));
        pickup->Glow->BlendMode = platform::BlendMode::Additive;
        // A blue glow for POWER UP and a purple one for TRACKER, both at half alpha.
        pickup->Glow->Color = kind == PickupKind::PowerUp ? platform::Color{0.5f, 0.5f, 1.0f, 0.5f}
                                                          : platform::Color{0.75f, 0.25f, 0.75f, 0.5f};
        pickup->Glow->Location(centre);
    }
    return pickup;
}

PickupKind Pickup::Kind() const { return Sprite ? PickupKindOf(Sprite->Images()) : PickupKind::None; }

void Pickup::OnUpdate() {
    const int frames = Sprite->Frames();
    // The frame advances 0.4 per update and wraps with fmod. An empty array leaves Frame alone.
    if (frames > 0) Sprite->Frame = std::fmod(Sprite->Frame + 0.4f, static_cast<float>(frames));
    if (gameState != STATE_PLAY) {
        // Outside play, both parts fade by 0.01 per update and are disabled once alpha drops below
        // 0.
        Sprite->Alpha(Sprite->Alpha() - 0.01f);
        if (Sprite->Alpha() < 0) Sprite->Enabled(false);
        if (Glow) {
            Glow->Alpha(Glow->Alpha() - 0.01f);
            if (Glow->Alpha() < 0) Glow->Enabled(false);
        }
    }
    Y(Y() - 0.75f);
    // When there is a glow, its height decides how far past the top the pick-up must rise.
    const float h = Glow ? Glow->Height() : Sprite->Height();
    // Fading out removes the pick-up just as leaving the screen does.
    if (Y() < -h / 2 || Sprite->Alpha() < 0) Remove();
}
