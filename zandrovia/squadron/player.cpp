// Zandrovia: a ship of the player's squadron.
#include "zandrovia/squadron/player.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "kestrum-framework/contentmanager.h"
#include "kestrum-framework/math.h"
#include "kestrum-gui/guilayer.h"
#include "kestrum-scenegraph/camera.h"
#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/scoresystem.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "zandrovia/actors.h"
#include "zandrovia/constants.h"
#include "zandrovia/effects/pooledemitter.h"
#include "zandrovia/effects/scoremessage.h"
#include "zandrovia/effects/screenshake.h"
#include "zandrovia/effects/trailparticle.h"
#include "zandrovia/enemies/saucerlaser.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/objectkind.h"
#include "zandrovia/squadron/pickup.h"
#include "zandrovia/squadron/playerbullet.h"
#include "zandrovia/taskscheduler.h"

using kestrum::scenegraph::LayerObject;

// The sign of the next man's spin; Man::New flips it after each man.
int ManSpinSign = 1;

// Resets the spin order so that each run starts from the same direction.
void InitPlayerFile() { ManSpinSign = 1; }

namespace {

constexpr float Tau = 2.0f * std::numbers::pi_v<float>;

// A floating label in FrontLayer, TextFont at size 28, for 1000 ms.
void ShowLabel(const std::string& text, float x, float y, platform::Color color) {
    // The position is truncated to whole units for ScoreMessage.
    const auto label = ScoreMessage::New(FrontLayer.get(), kestrum::framework::Content->GetFont(TextFont, 28), text,
                                         static_cast<int>(x), static_cast<int>(y), 1000);
    label->Color = color;
}

}  // namespace

std::shared_ptr<Player> Player::New(kestrum::scenegraph::Layer* layer, platform::Vec2i position) {
    auto ship = std::make_shared<Player>();
    PlaceInLayer(*ship, layer);
    ship->Location({static_cast<float>(position.x), static_cast<float>(position.y)});
    ship->Ship = GhostedSprite::New(ship.get(), PlayerFrames, PlayerGhostFrames);
    // A random starting frame, so the squadron's ships do not animate in step.
    ship->Ship->Frame = static_cast<float>(platform::Rnd(static_cast<double>(ship->Ship->Frames())));
    // The ship starts grey; OnUpdate turns the current ship white on every update.
    ship->Ship->Color = {0.5f, 0.5f, 0.5f, 1};
    ship->Ship->Scale = PlayerScale;
    ship->Width(ship->Ship->Width());
    ship->Height(ship->Ship->Height());
    const platform::Vec2f centre{ship->Width() / 2, ship->Height() / 2};
    ship->Ship->Location(centre);
    ship->Spark = ::Spark::New(ship.get(), SparkBlueImage);
    ship->TrackerSpark = ::Spark::New(ship.get(), SparkPurpleImage);
    // Both sparks sit at the ship's image and stay hidden until Fire_ or FireTracker_ lights them.
    for (const auto& spark : {ship->Spark, ship->TrackerSpark}) {
        spark->Location(ship->Ship->Location());
        spark->Enabled(false);
    }
    ship->Shield = GameSprite::New(ship.get(), ShieldImage);
    ship->Shield->Location(centre);
    ship->Shield->Enabled(false);
    // The shield has an energy pool of its own, separate from the ship's, and UpdateScoreSystem_
    // drains it first.
    ship->Shield->ScoreSystem = std::make_shared<kestrum::scenegraph::ScoreSystem>();
    ship->ScoreSystem = std::make_shared<kestrum::scenegraph::ScoreSystem>();
    ship->ScoreSystem->Energy = PLAYER_ENERGY;
    ship->CollisionRead(true);
    // Every ship counts into ShipsAlive, and Remove counts it out once.
    ShipsAlive += 1;
    // A ship created while there is no current ship becomes both current and pending.
    if (!CurrentPlayer) {
        CurrentPlayer = ship;
        PendingPlayer = ship;
    }
    return ship;
}

bool Player::IsCurrent_() const { return CurrentPlayer.get() == this; }

void Player::OnUpdate() {
    // Holds a reference for the rest of the update, during which Remove may run. It is also what a
    // click stores as CurrentPlayer.
    const auto self = std::static_pointer_cast<Player>(shared_from_this());
    Ship->Color = IsCurrent_() ? platform::Color{1, 1, 1, 1} : platform::Color{0.5f, 0.5f, 0.5f, 1};
    Ship->Frame += 0.5f;
    Spark->Fade(0.2f);
    TrackerSpark->Fade(0.2f);
    ShieldUpdate_();

    // A click on this ship, where the frame on screen showed it, makes it
    // current; a drag starts from here.
    if (MousePressed && CameraShake && !IsCurrent_() &&
        CameraShake->PointOnShownFrame(*this, platform::Vec2f(platform::Mouse().Location()))) {
        CurrentPlayer = self;
        PendingPlayer = self;
        SwipeLast = CameraShake->SteadyMouseLocation(GameLayer.get());
    }

    // Velocity decays by 5% per update: 10 becomes 9.5, then 9.025, so a push fades out rather
    // than stopping dead.
    Location(Location() + Velocity);
    Velocity = Velocity * 0.95f;
    // The ship is kept 12 units from each side and at least 36 from the top. The bottom is not
    // clamped, because touching the ground destroys the ship.
    const float right = ViewWidth() - 12;
    if (X() < 12) X(12);
    if (X() > right) X(right);
    if (Y() < 36) Y(36);

    if (GameOn()) {
        Fire_();
        FireTracker_();
    }
    // The bottom edge, Y plus half the height, passing GroundLine counts as a crash.
    if (Y() + Height() / 2 > GroundLine()) {
        OnOutro(nullptr);
        Remove();
    }
}

void Player::Fire_() {
    if (!IsCurrent_()) return;
    // The cooldown counts down each update, and the ship fires once it drops below 0. With
    // PlayerFireDelay 3 the values go 2, 1, 0, -1, giving a shot every fourth update.
    FireCooldown -= 1;
    if (FireCooldown >= 0) return;
    FireCooldown = PlayerFireDelay;
    struct Shot {
        platform::Vec2i offset;
        float degrees;
    };
    // One burst per weapon level: a single shot at 90°, then two shots 3° to either side, then
    // three with the side shots 7° out. 90 degrees converts below to Tau/4 radians.
    static const std::vector<Shot> bursts[] = {
        {{{0, 32}, 90}},
        {{{-16, 32}, 93}, {{16, 32}, 87}},
        {{{0, 32}, 90}, {{-16, 32}, 97}, {{16, 32}, 83}},
    };
    // The level is clamped, so a WeaponLevel beyond the table fires the three-shot burst.
    const int level = std::clamp(WeaponLevel, 0, static_cast<int>(std::size(bursts)) - 1);
    const auto self = std::static_pointer_cast<LayerObject>(shared_from_this());
    int launched = 0;
    for (const Shot& shot : bursts[level]) {
        const std::shared_ptr<PlayerBullet> bullet = PlayerBulletPool.Acquire();
        // An exhausted pool skips that shot, and the spark lights only if at least one shot left.
        if (!bullet) continue;
        bullet->Launch(self, PlayerBulletImage, shot.offset, Tau * (shot.degrees / 360.0f), 16, 1, 1);
        ++launched;
    }
    if (launched > 0) {
        Spark->Light();
    }
    PlaySfx(Shoot2Sound);
}

void Player::FireTracker_() {
    // Only the current ship with tracker ammo counts down its cooldown.
    if (!IsCurrent_() || TrackerAmmo <= 0) return;
    TrackerCooldown -= 1;
    if (TrackerCooldown >= 0) return;
    // The cooldown restarts even when there is no enabled target, so a new target waits out a full
    // delay.
    TrackerCooldown = PlayerTrackerDelay;
    if (!TrackerTarget || !TrackerTarget->Enabled()) return;
    // The shot is aimed straight at the target's position at this moment.
    const float angle = std::atan2(TrackerTarget->Y() - Y(), TrackerTarget->X() - X());
    const std::shared_ptr<PlayerBullet> bullet = PlayerBulletPool.Acquire();
    if (!bullet) return;
    bullet->Launch(std::static_pointer_cast<LayerObject>(shared_from_this()), PurpleBulletImage, {0, 0}, angle, 16, 2,
                   2);
    TrackerSpark->Light();
    // Ammo is spent only when a bullet has actually launched.
    TrackerAmmo -= 1;
    PlaySfx(Laser2Sound);
}

void Player::ShieldUpdate_() {
    // ShieldFade 0 means idle. A positive value brightens the shield to 1 and then turns negative,
    // and the fall stops at SHIELD_ALPHA with ShieldFade back at 0.
    if (ShieldFade == 0) return;
    Shield->Alpha(Shield->Alpha() + ShieldFade);
    if (Shield->Alpha() > 1) {
        Shield->Alpha(1);
        ShieldFade = -std::abs(ShieldFade);
    }
    if (Shield->Alpha() < SHIELD_ALPHA) {
        Shield->Alpha(SHIELD_ALPHA);
        ShieldFade = 0;
    }
}

void Player::UpdateScoreSystem_(const std::shared_ptr<LayerObject>& other) {
    // Score systems are needed on both sides; otherwise the hit does nothing here.
    if (!other || !other->ScoreSystem || !ScoreSystem) return;
    // An unshielded hit goes to the ship's own score system.
    if (!Shield->Enabled()) {
        ApplyScoreSystem(other);
        return;
    }
    // A shielded hit subtracts the other's energy. A shield at 30 hit by 10 keeps 20, destroys the
    // other and pulses; hit by 40 it falls to -10 and is switched off, and the other is not
    // removed here.
    Shield->ScoreSystem->Energy -= other->ScoreSystem->Energy;
    if (Shield->ScoreSystem->Energy > 0) {
        const auto keep = other;  // NOLINT(performance-unnecessary-copy-initialization): outlives its removal below
        other->OnOutro(std::static_pointer_cast<LayerObject>(shared_from_this()));
        other->Remove();
        ShieldFade = 0.1f;
    } else {
        Shield->Enabled(false);
    }
}

void Player::OnCollision(const std::shared_ptr<LayerObject>& other) {
    // Keeps this ship alive through its own Remove in the cases below.
    const auto self = shared_from_this();
    switch (KindOf(other.get())) {
        case ObjectKind::Attacker:
        case ObjectKind::AttackerBullet:
        case ObjectKind::Launcher:
        case ObjectKind::Saucer:
        case ObjectKind::Spider:
        case ObjectKind::Tank:
        case ObjectKind::TankBullet:
            // These hazards add a ghost to the ship's image and cost energy through the shield or
            // the score system.
            Ship->GhostCount += 1;
            UpdateScoreSystem_(other);
            break;
        case ObjectKind::Crusher:
        // Crushers and saucer beams destroy the ship outright, shield or not.
        case ObjectKind::SaucerLaser:
            OnOutro(nullptr);
            Remove();
            break;
        case ObjectKind::Rocket:
            // A rocket and the ship destroy each other.
            other->OnOutro(nullptr);
            other->Remove();
            OnOutro(nullptr);
            Remove();
            break;
        case ObjectKind::Man:
            // Only the current ship rescues a man; other ships let him pass.
            if (!IsCurrent_()) break;
            Score += 1000;
            ShowLabel("1000+", other->X(), other->Y(), {1, 1, 0, 1});
            other->Remove();
            PlaySfx(BonusSound);
            break;
        case ObjectKind::Pickup:
            // A pick-up is collected only during play and only by the current ship.
            if (GameOn() && IsCurrent_()) Pickups_(std::static_pointer_cast<Pickup>(other));
            break;
        default: break;
    }
}

void Player::Pickups_(const std::shared_ptr<Pickup>& pickup) {
    // The sound plays and the pick-up is removed even when its kind is None.
    PlaySfx(PickupSound);
    const PickupKind kind = pickup->Kind();
    if (kind != PickupKind::None) {
        ShowLabel(PickupName(kind), pickup->X(), pickup->Y(), {1, 0, 0, 1});
        switch (kind) {
            case PickupKind::PowerUp:
                PlaySfx(Voices[Voice::PowerUp]);
                // The level is capped at WEAPON_LEVELS - 1.
                if (WeaponLevel < WEAPON_LEVELS - 1) WeaponLevel += 1;
                break;
            case PickupKind::Tracker:
                PlaySfx(Voices[Voice::Tracker]);
                TrackerAmmo += TRACKER_AMMO_PICKUP;
                break;
            case PickupKind::Nuke:
                PlaySfx(Voices[Voice::Nuke]);
                Nuke();
                break;
            case PickupKind::Shield:
                PlaySfx(Voices[Voice::Shield]);
                Shield->ScoreSystem->Energy += SHIELD_ENERGY_PICKUP;
                // Energy is added to whatever remains, and the shield shows at its resting alpha.
                Shield->Alpha(SHIELD_ALPHA);
                Shield->Enabled(true);
                break;
            case PickupKind::Laser:
                PlaySfx(Voices[Voice::Laser]);
                LaserAmmo += LASER_AMMO_PICKUP;
                break;
            default: break;
        }
    }
    pickup->Remove();
}

bool Player::CollisionMethod(const std::shared_ptr<LayerObject>& other) {
    if (!other) return false;
    using kestrum::scenegraph::TruncToInt;
    switch (KindOf(other.get())) {
        case ObjectKind::Crusher:
            // Against a crusher the test is box against box, with the crusher's width narrowed by
            // 32.
            return kestrum::framework::RectsOverlap(X(), Y(), TruncToInt(Width()), TruncToInt(Height()), other->X(),
                                                    other->Y(), TruncToInt(other->Width() - 32),
                                                    TruncToInt(other->Height()), true);
        case ObjectKind::SaucerLaser: {
            const auto& beam = static_cast<const SaucerLaser&>(*other);
            // The beam is a segment, tested against a circle on the ship with a radius of half its
            // smaller side.
            return kestrum::framework::CircleSegmentOverlap(X(), Y(), std::min(Width(), Height()) / 2, beam.X(),
                                                            beam.Y(), beam.X2(), beam.Y2());
        }
        default: break;
    }
    // By default the test is circle against circle. The ship's radius is 0.4 of the shield's
    // smaller side while the shield is up, else half its own; the other's radius is a quarter of
    // its smaller side. A 48x40 ship gets 20 and a 32x32 enemy gets 8.
    const float radius =
        Shield->Enabled() ? 0.4f * std::min(Shield->Width(), Shield->Height()) : 0.5f * std::min(Width(), Height());
    return kestrum::framework::CirclesOverlap(X(), Y(), radius, other->X(), other->Y(),
                                              0.25f * std::min(other->Width(), other->Height()));
}

void Player::OnOutro(const std::shared_ptr<LayerObject>&) {
    // Only the current ship shakes the camera.
    if (IsCurrent_() && CameraShake) CameraShake->Shake(250, 0.9f);
    if (ExplosionEmitter) ExplosionEmitter->Play(X(), Y(), 1.0f, -1, 0);
    if (TrailsEnabled) TrailParticle::Create(8, X(), Y(), 1.0f);
    PlaySfx(Explosion2Sound);
}

void Player::Remove() {
    // A ship can reach Remove from several paths (a collision, the ground); the flag makes
    // ShipsAlive count it down only once.
    if (Removed_) return;
    Removed_ = true;
    // Holds the ship until LayerObject::Remove returns.
    const auto keep = shared_from_this();
    ShipsAlive -= 1;
    // Losing the last ship during play ends the game: the pause menu's close button is disabled,
    // scheduled tasks are dropped and the state becomes game over.
    if (ShipsAlive == 0 && gameState == STATE_PLAY) {
        if (GuiRoots[GUI_MODE_PAUSE]) {
            if (const auto close = GuiRoots[GUI_MODE_PAUSE]->GetObject("close")) close->Enabled(false);
        }
        if (GameScheduler) GameScheduler->Clear();
        gameState = STATE_GAME_OVER;
    }
    LayerObject::Remove();
}
