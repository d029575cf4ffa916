// Zandrovia: a shot of the player's ships.
#include "zandrovia/squadron/playerbullet.h"

#include <algorithm>
#include <cmath>

#include "kestrum-framework/math.h"
#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/scoresystem.h"
#include "platform/clock.h"
#include "zandrovia/actors.h"
#include "zandrovia/constants.h"
#include "zandrovia/effects/ghostedsprite.h"
#include "zandrovia/effects/pooledemitter.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/objectkind.h"

using kestrum::scenegraph::LayerObject;

// Each pooled shot is set up once here: fields reset, a fresh score record (so Launch and ApplyHit
// always find one on a pooled shot) and collision reading switched on.
void PlayerBullet::FillPool(kestrum::scenegraph::Layer* layer, int count) {
    FillActorPool(PlayerBulletPool, layer, count, [](PlayerBullet& shot) {
        shot.InitFields();
        shot.ScoreSystem = std::make_shared<kestrum::scenegraph::ScoreSystem>();
        shot.CollisionRead(true);
    });
}

void PlayerBullet::InitFields() {
    PoolIndex = 0;
    Velocity = {0, 0};
}

// Velocity comes from angle and speed, so an angle of pi/2 at speed 8 gives (0, 8), moving
// straight down the screen.
void PlayerBullet::Launch(const std::shared_ptr<LayerObject>& owner, const platform::ImagePtr& image,
                          platform::Vec2i offset, float angle, float speed, int energy, float scale) {
    Image(image);
    BlendMode = platform::BlendMode::Additive;
    Rotation = angle;
    Scale = {scale, scale};
    Velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // Without an owner the shot starts from the layer origin, and the offset still applies.
    const platform::Vec2f from = owner ? owner->Location() : platform::Vec2f{0, 0};
    Location({from.x + static_cast<float>(offset.x), from.y + static_cast<float>(offset.y)});
    if (ScoreSystem) ScoreSystem->Energy = energy;
    Owner = owner;
    // The shot is enabled only after its position, image and energy are set.
    Enabled(true);
}

void PlayerBullet::OnUpdate() {
    Location(Location() + Velocity);
    const float ground = GroundLine();
    // The ground test comes first: a shot whose lower edge passes the ground line raises dust at
    // the ground line below it and is removed, and the return keeps the off-screen test from
    // running on it.
    if (Y() + Height() / 2 > ground) {
        if (DustEmitter) DustEmitter->Play(X(), ground, 0.75f, BulletDustBudget[0], BulletDustBudget[1]);
        Remove();
        return;
    }
    // A shot that missed (a tracker shot aimed upward or sideways) leaves
    // the play area; it must return its slot, or the pool drains and the
    // squadron stops firing.
    const float halfWidth = ScaledWidth() / 2, halfHeight = ScaledHeight() / 2;
    // The shot's centre must be more than half its scaled size beyond an edge; with a scaled width
    // of 16 it is removed once X drops below -8.
    if (X() < -halfWidth || X() > ViewWidth() + halfWidth || Y() < -halfHeight || Y() > ViewHeight() + halfHeight) {
        Remove();
    }
}

void PlayerBullet::Remove() { ReturnToPool(PlayerBulletPool, *this); }

// A disabled shot has already given back its slot, so only an enabled one is removed.
void PlayerBullet::Discard() {
    if (Enabled()) Remove();
}

// The hit test uses two circles with radii taken as fractions of the smaller side: an 8x16 shot
// against a 64x32 tank gives radii 4 and 8. Rockets use the base test, and every kind not listed
// never collides.
bool PlayerBullet::CollisionMethod(const std::shared_ptr<LayerObject>& other) {
    float k1 = 0, k2 = 0;
    switch (KindOf(other.get())) {
        case ObjectKind::Attacker:
        case ObjectKind::Saucer:
        case ObjectKind::Spider: k1 = 0.5f, k2 = 0.5f; break;
        case ObjectKind::Launcher: k1 = 0.25f, k2 = 0.25f; break;
        case ObjectKind::Tank: k1 = 0.5f, k2 = 0.25f; break;
        case ObjectKind::Rocket: return LayerObject::CollisionMethod(other);
        default: return false;
    }
    return kestrum::framework::CirclesOverlap(X(), Y(), k1 * std::min(Width(), Height()), other->X(), other->Y(),
                                              k2 * std::min(other->Width(), other->Height()));
}

// The rate is the value passed to PlaySfx with the impact sound. Spider flashes are reset to one
// ghost, while other kinds stack one more ghost per hit.
void PlayerBullet::OnCollision(const std::shared_ptr<LayerObject>& other) {
    const ObjectKind kind = KindOf(other.get());
    float rate = 0;
    switch (kind) {
        case ObjectKind::Attacker: rate = 1.0f; break;
        case ObjectKind::Launcher:
        case ObjectKind::Saucer:
        case ObjectKind::Spider: rate = 0.25f; break;
        case ObjectKind::Rocket:
        case ObjectKind::Tank: rate = 0.5f; break;
        default: break;
    }
    if (rate > 0) {
        for (GhostedSprite* sprite : HitFlashSprites(other.get())) {
            if (kind == ObjectKind::Spider) sprite->GhostCount = 1;
            else sprite->GhostCount += 1;
        }
        PlaySfx(ImpactSound, rate);
    }
    ApplyHit(other);
}

void PlayerBullet::ApplyHit(const std::shared_ptr<LayerObject>& target) {
    // A hit needs a score record on both sides; without one neither energy changes.
    if (!target || !target->ScoreSystem || !ScoreSystem) return;
    // Both outlive the hooks below, which may drop the last other reference.
    const auto self = std::static_pointer_cast<LayerObject>(shared_from_this());
    const auto keep = target;  // NOLINT(performance-unnecessary-copy-initialization): see above
    // Both energies are read before either changes, so each side loses the other's pre-hit value.
    // A shot of 2 against a target of 3 ends at -1, clamped to 0, and is removed, while the target
    // keeps 1.
    const int energy = ScoreSystem->Energy;
    const int targetEnergy = target->ScoreSystem->Energy;
    // A side loses energy only while the other side is still in a layer.
    if (target->Layer() != nullptr) ScoreSystem->Energy -= targetEnergy;
    if (Layer() != nullptr) target->ScoreSystem->Energy -= energy;
    if (ScoreSystem->Energy < 1) {
        ScoreSystem->Energy = 0;
        OnOutro(target);
        Remove();
    }
    if (target->ScoreSystem->Energy < 1) {
        target->ScoreSystem->Energy = 0;
        // The points are credited before the target's OnOutro and Remove run.
        Score += target->ScoreSystem->Points;
        target->OnOutro(self);
        target->Remove();
    }
}

void PlayerBullet::OnOutro(const std::shared_ptr<LayerObject>& other) {
    if (!ExplosionEmitter || !other) return;
    const float w = other->Width(), h = other->Height();
    // The size is drawn first, then the x offset, then the y offset.
    auto near = [&](float sizeLow, float sizeHigh, float spread) {
        const float size = static_cast<float>(platform::Rnd(sizeLow, sizeHigh));
        const float x = other->X() + static_cast<float>(platform::Rnd(-w * spread, w * spread));
        const float y = other->Y() + static_cast<float>(platform::Rnd(-h * spread, h * spread));
        ExplosionEmitter->Play(x, y, size, ImpactBudget[0], ImpactBudget[1]);
    };
    switch (KindOf(other.get())) {
        // An attacker's burst is small and sits at the shot's own position, not at the attacker's.
        case ObjectKind::Attacker: ExplosionEmitter->Play(X(), Y(), 0.25f, ImpactBudget[0], ImpactBudget[1]); break;
        case ObjectKind::Launcher: near(0.5f, 0.75f, 0.25f); break;
        case ObjectKind::Saucer: near(0.5f, 0.75f, 0.5f); break;
        case ObjectKind::Spider: near(0.25f, 0.5f, 0.5f); break;
        case ObjectKind::Tank: near(0.25f, 0.5f, 0.25f); break;
        default: break;
    }
}
