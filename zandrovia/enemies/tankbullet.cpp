// Zandrovia: the shell of a tank's turret.
#include "zandrovia/enemies/tankbullet.h"

#include <cmath>
#include <numbers>

#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/scoresystem.h"
#include "zandrovia/actors.h"
#include "zandrovia/constants.h"
#include "zandrovia/effects/ghostedsprite.h"
#include "zandrovia/effects/pooledemitter.h"
#include "zandrovia/enemies/enemies.h"
#include "zandrovia/enemies/tank.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/levels.h"

// The lambda runs once per shell when the pool is filled, so the image, the additive blend, the
// score record and the collision writing stay with the shell through every reuse; Launch only
// refreshes the record's values.
void TankBullet::FillPool(kestrum::scenegraph::Layer* layer, int count) {
    FillActorPool(TankBulletPool, layer, count, [](TankBullet& shot) {
        shot.InitFields();
        shot.Image(TankBulletImage);
        shot.BlendMode = platform::BlendMode::Additive;
        shot.ScoreSystem = std::make_shared<kestrum::scenegraph::ScoreSystem>();
        shot.CollisionWrite(true);
    });
}

// Only the velocity is reset; position, rotation and owner are all set again by Launch.
void TankBullet::InitFields() { Velocity = {0, 0}; }

void TankBullet::Launch(const std::shared_ptr<Tank>& tank, int angle) {
    // Without a tank or a turret the frame is 0, so the shell starts from the first muzzle offset.
    Launch(tank, tank && tank->Turret ? tank->Turret->Frame : 0.0f, angle);
}

void TankBullet::Launch(const std::shared_ptr<kestrum::scenegraph::LayerObject>& shooter, float turretFrame,
                        int angle) {
    // The frame's remainder by 36, wrapped so that no frame value reads
    // outside the table.
    const int i = GhostedSprite::FrameIndex(turretFrame, static_cast<int>(TurretMuzzleOffsets.size()));
    const platform::Vec2i muzzle = TurretMuzzleOffsets[static_cast<std::size_t>(i)];
    // A null shooter starts the shell at the muzzle offset from the view origin.
    const platform::Vec2f from = shooter ? shooter->Location() : platform::Vec2f{0, 0};
    Location({from.x + static_cast<float>(muzzle.x), from.y + static_cast<float>(muzzle.y)});
    // The energy and points go back to TankBulletEnergy and TankBulletScore on every launch,
    // because a shell taken from the pool is reused.
    if (ScoreSystem) {
        ScoreSystem->Energy = TankBulletEnergy;
        ScoreSystem->Points = TankBulletScore;
    }
    Owner = shooter;
    FlippedX(-1);
    // Converts whole degrees to radians: 90 gives about 1.571, so the cosine is 0, the sine is 1,
    // and the velocity is (0, -speed), straight up the view.
    Rotation = static_cast<float>(angle) / 360.0f * 2.0f * std::numbers::pi_v<float>;
    const float speed = static_cast<float>(TankBulletSpeed);
    Velocity = {std::cos(Rotation) * -speed, std::sin(Rotation) * -speed};
    // The shell is enabled last, so it first moves on an update with every field already set.
    Enabled(true);
}

void TankBullet::OnUpdate() {
    // Moves one velocity step per update, with no scaling by elapsed time.
    Location(Location() + Velocity);
    // Only the centre is tested, and the edges themselves count as inside. With no camera the view
    // is 0 by 0, so any shell at x > 0 is removed at once.
    if (X() < 0 || X() > ViewWidth() || Y() < 0 || Y() > ViewHeight()) Remove();
}

void TankBullet::Remove() { ReturnToPool(TankBulletPool, *this); }

void TankBullet::OnOutro(const std::shared_ptr<kestrum::scenegraph::LayerObject>&) {
    // The explosion is small (0.25) and uses limit -1, so it ignores the particle budget. Unlike
    // Explode, it adds no trails and awards no points.
    if (ExplosionEmitter) ExplosionEmitter->Play(X(), Y(), 0.25f, -1, 0);
    PlaySfx(ImpactSound);
}

void TankBullet::Discard() {
    // A disabled shell is already back in the pool, so it is not returned a second time.
    if (Enabled()) Remove();
}
