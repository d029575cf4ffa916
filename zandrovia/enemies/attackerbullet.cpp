// Zandrovia: the shot of an attacker or a spider.
#include "zandrovia/enemies/attackerbullet.h"

#include <cmath>
#include <numbers>

#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/scoresystem.h"
#include "zandrovia/actors.h"
#include "zandrovia/effects/pooledemitter.h"
#include "zandrovia/enemies/enemies.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"

void AttackerBullet::FillPool(kestrum::scenegraph::Layer* layer, int count) {
    // Each shot's score record and collision flag are set once, at fill time; Launch only refills
    // the record's values.
    FillActorPool(AttackerBulletPool, layer, count, [](AttackerBullet& shot) {
        shot.InitFields();
        shot.ScoreSystem = std::make_shared<kestrum::scenegraph::ScoreSystem>();
        shot.CollisionWrite(true);
    });
}

void AttackerBullet::InitFields() { Velocity = {0, 0}; }

void AttackerBullet::Launch(const platform::ImagePtr& image,
                            const std::shared_ptr<kestrum::scenegraph::LayerObject>& shooter, float angle) {
    Image(image);
    BlendMode = platform::BlendMode::Additive;
    // Without a shooter, the shot keeps the location it last had.
    if (shooter) Location(shooter->Location());
    // The slots are reused, so energy and points are reset on every launch.
    if (ScoreSystem) {
        ScoreSystem->Energy = 1;
        ScoreSystem->Points = 10;
    }
    Owner = shooter;
    FlippedX(-1);
    Rotation = angle / 360.0f * 2.0f * std::numbers::pi_v<float>;
    const float speed = static_cast<float>(AttackerBulletSpeed);
    // The minus sign reverses the angle. At 0 degrees the shooter lies right of its target, and
    // the shot flies left at speed, toward the target.
    Velocity = {std::cos(Rotation) * -speed, std::sin(Rotation) * -speed};
    Enabled(true);
}

void AttackerBullet::OnUpdate() {
    Location(Location() + Velocity);
    // The shot must be half its size past the left, right or top edge to leave. The bottom is
    // handled by the ground test below.
    if (X() < -Width() * 0.5f || X() > ViewWidth() + Width() * 0.5f || Y() < -Height() * 0.5f) {
        Remove();
        return;
    }
    const float ground = GroundLine();
    if (Y() + Height() * 0.5f > ground) {
        // The dust starts on the ground line below the shot, not at the shot's centre.
        if (DustEmitter) DustEmitter->Play(X(), ground, 1.0f, -1, 0);
        Remove();
    }
}

void AttackerBullet::Remove() { ReturnToPool(AttackerBulletPool, *this); }

void AttackerBullet::OnOutro(const std::shared_ptr<kestrum::scenegraph::LayerObject>&) {
    if (ExplosionEmitter) ExplosionEmitter->Play(X(), Y(), 0.25f, -1, 0);
    PlaySfx(ImpactSound);
}

void AttackerBullet::Discard() {
    // Only an enabled shot holds a slot, so discarding a free shot does nothing.
    if (Enabled()) Remove();
}
