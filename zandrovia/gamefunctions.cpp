// Zandrovia: global functions of play shared by the actors and the screen.
#include "zandrovia/gamefunctions.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>

#include "kestrum-framework/contentmanager.h"
#include "kestrum-framework/math.h"
#include "kestrum-scenegraph/camera.h"
#include "kestrum-scenegraph/layersprite.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "zandrovia/constants.h"
#include "zandrovia/effects/backgroundsprite.h"
#include "zandrovia/effects/pooledemitter.h"
#include "zandrovia/effects/scoremessage.h"
#include "zandrovia/effects/textmessage.h"
#include "zandrovia/effects/trailparticle.h"
#include "zandrovia/globals.h"
#include "zandrovia/objectkind.h"
#include "zandrovia/shell/preparation.h"
#include "zandrovia/squadron/laser.h"
#include "zandrovia/ui/togglebox.h"

using kestrum::scenegraph::LayerObjectPtr;

int CountAttackers(const kestrum::scenegraph::Layer* layer) {
    int count = 0;
    ForEachObject(layer, [&](const LayerObjectPtr& object) {
        switch (KindOf(object.get())) {
            case ObjectKind::Attacker:
            case ObjectKind::Saucer:
            case ObjectKind::Spider:
            case ObjectKind::Tank: ++count; break;
            case ObjectKind::Rocket: count += object->Enabled(); break;
            default: break;
        }
    });
    return count;
}

bool GameOn() { return gameState == STATE_PLAY && ShipsAlive > 0 && LevelBanner && LevelBanner->Alpha() < 0; }

void Nuke() {
    PlaySfx(Explosion1Sound, 0.5f);
    if (PlayerLaser) PlayerLaser->Enabled(false);
    if (GameLayer) {
        for (const LayerObjectPtr& object : GameLayer->GetAllLayerObjects(true, true)) {
            switch (KindOf(object.get())) {
                case ObjectKind::Attacker:
                case ObjectKind::AttackerBullet:
                case ObjectKind::Launcher:
                case ObjectKind::Rocket:
                case ObjectKind::Tank:
                case ObjectKind::TankBullet: object->Remove(); break;
                default: break;
            }
        }
    }
    Flash = 1;
}

namespace {

float Rnd(double low, double high) { return static_cast<float>(platform::Rnd(low, high)); }

// The scales the backdrop pictures are drawn at: the gas, the planet and
// the rocks at a random scale of their range. The haze is stretched across
// the view and the soil to at least its width: neither is drawn smaller.
struct ScaleRange {
    double low;
    double high;
};
constexpr ScaleRange GasScale{1.0, 1.5};
constexpr ScaleRange PlanetScale{0.2, 1.2};
constexpr ScaleRange RocksScale{1, 2};
constexpr float Unshrunk = 1;

// A backdrop picture: its file and its texture flags. Its edges are
// clamped: a filtered sprite whose texture repeats would show a seam of its
// opposite edge along each border (a dark line over the rocks). It has
// mipmaps only when it is drawn smaller than its size on screen: at the
// least scale of its range and the view's own (window pixels per view unit).
struct Backdrop {
    std::string path;
    int flags;
};

Backdrop SceneBackdrop(const std::string& file, float smallest) {
    const float view = GameCamera ? std::min(GameCamera->Scale.x, GameCamera->Scale.y) * GameCamera->Zoom : 1.0f;
    return {"asset::scene/" + file + ".png", platform::TextureFlags::ForScale(smallest * view) |
                                                 platform::TextureFlags::ClampS | platform::TextureFlags::ClampT};
}

// A numbered picture of a backdrop series.
Backdrop SceneBackdrop(const char* name, int variant, float smallest) {
    return SceneBackdrop(std::string(name) + std::to_string(variant), smallest);
}

// The pictures the next InitBackground shows, in its order: gas, planet,
// rocks, haze, soil.
std::array<Backdrop, 5> NextBackdrop() {
    return {SceneBackdrop("gas", GasVariant, static_cast<float>(GasScale.low)),
            SceneBackdrop("planet", PlanetVariant, static_cast<float>(PlanetScale.low)),
            SceneBackdrop("rocks", RocksVariant, static_cast<float>(RocksScale.low)), SceneBackdrop("haze", Unshrunk),
            SceneBackdrop("soil", SoilVariant, Unshrunk)};
}

// The pictures of the next backdrop made ahead (PrepareBackdrop), by path.
std::map<std::string, platform::ImagePtr> preparedBackdrop;

// A backdrop picture: the one made ahead, or loaded now.
platform::ImagePtr BackdropImage(const Backdrop& backdrop) {
    const auto prepared = preparedBackdrop.find(backdrop.path);
    if (prepared != preparedBackdrop.end() && prepared->second->GetTexture()->Flags() == backdrop.flags) {
        platform::ImagePtr image = prepared->second;
        preparedBackdrop.erase(prepared);
        return image;
    }
    platform::ImagePtr image = platform::Image::Load(backdrop.path, nullptr, backdrop.flags);
    if (!image) platform::LogImageNotFound(backdrop.path);
    return image;
}

int Next(int variant, int last) { return variant >= last ? 1 : variant + 1; }

}  // namespace

void PrepareBackdrop() {
    const std::array<Backdrop, 5> next = NextBackdrop();
    // Pictures made for another backdrop (the series were set back) go.
    std::erase_if(preparedBackdrop, [&](const auto& entry) {
        const bool wanted = std::any_of(next.begin(), next.end(), [&](const Backdrop& backdrop) {
            return backdrop.path == entry.first && backdrop.flags == entry.second->GetTexture()->Flags();
        });
        if (!wanted) PendingUploads.Remove(entry.second->GetTexture().get());
        return !wanted;
    });
    for (const Backdrop& backdrop : next) {
        if (preparedBackdrop.count(backdrop.path)) continue;
        // Measured now, decoded and uploaded by the queue; a picture that
        // cannot be read is left to InitBackground, which reports it.
        if (platform::ImagePtr image = platform::Image::LoadLater(backdrop.path, nullptr, backdrop.flags)) {
            PendingUploads.Add(image);
            preparedBackdrop.emplace(backdrop.path, std::move(image));
        }
    }
}

void InitBackground() {
    const float w = ViewWidth(), h = ViewHeight();
    kestrum::scenegraph::Layer* back = BackgroundLayer.get();
    const std::array<Backdrop, 5> pictures = NextBackdrop();

    const float gasScale = Rnd(GasScale.low, GasScale.high);
    const auto gas = BackgroundSprite::New(back, BackdropImage(pictures[0]), -0.0005f);
    gas->X(w / 2 + Rnd(-128, 128));
    gas->Y(h / 2 + Rnd(-128, 128));
    gas->Scale = {gasScale, gasScale};

    const float planetScale = Rnd(PlanetScale.low, PlanetScale.high);
    const auto planet = BackgroundSprite::New(back, BackdropImage(pictures[1]), 0.0005f);
    planet->X(w / 2 + Rnd(-320, 320));
    planet->Y(h / 2 + Rnd(-320, 320));
    planet->Scale = {planetScale, planetScale};

    const int flip = kestrum::framework::Round(Rnd(-1, 1));
    const float rocksScale = Rnd(RocksScale.low, RocksScale.high);
    const auto rocks = GameSprite::New(back, BackdropImage(pictures[2]));
    rocks->X(w / 2 + Rnd(-w / 2, w / 2));
    rocks->Y(h - 55 - rocks->Height() / 2);
    rocks->Scale = {rocksScale, rocksScale};
    rocks->FlippedX(flip);

    const auto haze = GameSprite::New(back, BackdropImage(pictures[3]));
    haze->ScaleX(w);
    haze->X(w / 2);
    haze->Y(h - haze->Height() / 2);

    const auto ground = GameSprite::New(FrontLayer.get(), BackdropImage(pictures[4]));
    ground->X(w / 2);
    ground->Y(h - ground->Height() / 2);
    if (w > 1200) ground->Scale = {w / 1200, 1};
    soil = ground;

    GasVariant = Next(GasVariant, 4);
    PlanetVariant = Next(PlanetVariant, 7);
    SoilVariant = Next(SoilVariant, 6);
    RocksVariant = Next(RocksVariant, 3);
    // The next level's backdrop, ready long before its level comes.
    PrepareBackdrop();
}

std::string Right(const std::string& text, int n) {
    const int length = static_cast<int>(text.size());
    int start = length - n;
    if (start < 0) start += length;
    if (start < 0) start = 0;
    if (start > length) start = length;
    return text.substr(static_cast<std::size_t>(start));
}

float GroundLine() {
    if (!soil) return std::numeric_limits<float>::infinity();
    return soil->Y() - soil->Height() / 2;
}

float SoilHeight() { return soil ? soil->Height() : 0.0f; }

float ViewWidth() { return GameCamera ? static_cast<float>(GameCamera->VirtualWidth()) : 0.0f; }

float ViewHeight() { return GameCamera ? static_cast<float>(GameCamera->VirtualHeight()) : 0.0f; }

platform::ChannelPtr PlaySfx(const platform::SoundPtr& sound, float rate, float volume) {
    if (!sound || !SoundOn()) return nullptr;
    platform::ChannelPtr channel = sound->Play(false);
    if (!channel) return nullptr;
    if (volume != 1.0f) channel->Volume(volume);
    if (rate != 1.0f) channel->Rate(rate);
    return channel;
}

void Explode(float x, float y, float size, int limit, int kind, int trails, float rate) {
    if (ExplosionEmitter) ExplosionEmitter->Play(x, y, size, limit, kind);
    if (TrailsEnabled && trails > 0) TrailParticle::Create(trails, x, y, 1.0f);
    PlaySfx(Explosion1Sound, rate);
}

void ShowPoints(int points, float x, float y) {
    const auto label = ScoreMessage::New(FrontLayer.get(), kestrum::framework::Content->GetFont(TextFont, 28),
                                         std::to_string(points) + "+", static_cast<int>(x), static_cast<int>(y), 1000);
    label->Color = {0, 1, 0, 1};
}
