// Zandrovia: the auto-laser and the tracker's target.
#include "zandrovia/squadron/targeting.h"

#include <cmath>
#include <string>

#include "kestrum-framework/contentmanager.h"
#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/scoresystem.h"
#include "zandrovia/constants.h"
#include "zandrovia/effects/scoremessage.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/objectkind.h"
#include "zandrovia/squadron/laser.h"
#include "zandrovia/squadron/player.h"

namespace {

// Laser targets include enemy shots (attacker and tank shots); spiders, saucers and launchers are
// left out.
bool LaserCandidate(const kestrum::scenegraph::LayerObject* object) {
    switch (KindOf(object)) {
        case ObjectKind::Attacker:
        case ObjectKind::AttackerBullet:
        case ObjectKind::Rocket:
        case ObjectKind::TankBullet: return true;
        default: return false;
    }
}

// Tracker targets are enemies only, never shots.
bool TrackerCandidate(const kestrum::scenegraph::LayerObject* object) {
    switch (KindOf(object)) {
        case ObjectKind::Attacker:
        case ObjectKind::Rocket:
        case ObjectKind::Tank:
        case ObjectKind::Spider: return true;
        default: return false;
    }
}

// For dx 30 and dy 40 the distance is 70.
float Manhattan(const kestrum::scenegraph::LayerObject& a, const kestrum::scenegraph::LayerObject& b) {
    return std::abs(a.X() - b.X()) + std::abs(a.Y() - b.Y());
}

}  // namespace

void UpdateClosestLaserTarget(kestrum::scenegraph::Layer* layer) {
    if (!CurrentPlayer || !GameOn()) return;
    const Player& ship = *CurrentPlayer;
    ForEachObject(layer, [&](const kestrum::scenegraph::LayerObjectPtr& object) {
        if (!object->Enabled() || !LaserCandidate(object.get())) return;
        // The candidate's distance is truncated to an int, while the current target's distance in
        // the comparison below is not.
        const int d = kestrum::scenegraph::TruncToInt(Manhattan(*object, ship));
        if (d >= LASER_RANGE) return;
        // The target does not change during a burst.
        if (PlayerLaser && PlayerLaser->Enabled()) return;
        // The current target is replaced only when it is strictly farther away, so a tie keeps it.
        if (LaserTarget && LaserTarget->Enabled()) {
            if (Manhattan(*LaserTarget, ship) > static_cast<float>(d)) LaserTarget = object;
        } else {
            LaserTarget = object;
        }
    });
}

void UpdateClosestTrackerTarget(kestrum::scenegraph::Layer* layer) {
    if (!CurrentPlayer || !GameOn()) return;
    // The target is cleared on every call and then filled by the first match in layer order, not
    // the nearest. Nothing is chosen while LaserTarget is null.
    TrackerTarget = nullptr;
    ForEachObject(layer, [&](const kestrum::scenegraph::LayerObjectPtr& object) {
        if (TrackerTarget || !LaserTarget) return;
        if (!object->Enabled()) return;
        if (TrackerCandidate(object.get())) TrackerTarget = object;
    });
}

void UpdateLaser() {
    if (!PlayerLaser) return;
    // Turning the beam off also turns off every glow.
    const auto off = [] {
        PlayerLaser->Enabled(false);
        for (const auto& glow : PlayerLaser->Glows) glow->Enabled(false);
    };
    // Ammunition is needed to start a burst; a running burst has paid its
    // unit and goes on to its end (else the last unit would buy a beam that
    // is cut off after one update and destroys nothing).
    const bool ammunition = LaserAmmo > 0 || PlayerLaser->Enabled();
    // If any condition fails, the beam is turned off even in the middle of a burst.
    if (!GameOn() || !ammunition || !CurrentPlayer || !CurrentPlayer->Enabled() || !LaserTarget ||
        !LaserTarget->Enabled()) {
        off();
        return;
    }
    // Only the first update of a burst plays the sound, resets alpha to 1 and spends one unit of
    // ammunition.
    if (!PlayerLaser->Enabled()) {
        PlaySfx(Laser1Sound);
        PlayerLaser->Alpha(1.0f);
        PlayerLaser->Enabled(true);
        for (const auto& glow : PlayerLaser->Glows) glow->Enabled(true);
        LaserAmmo -= 1;
    }
    // Both ends of the beam follow the ship and the target on every update. Glows needs at least
    // two entries, one for each end.
    PlayerLaser->Location(CurrentPlayer->Location());
    PlayerLaser->Location2(LaserTarget->Location());
    PlayerLaser->Glows[0]->Location(PlayerLaser->Location());
    PlayerLaser->Glows[1]->Location(PlayerLaser->Location2());
    // Alpha goes 1, 0.8, 0.6 and so on, so the burst ends after roughly six updates, when it falls
    // below 0.
    PlayerLaser->Alpha(PlayerLaser->Alpha() - 0.2f);
    for (const auto& glow : PlayerLaser->Glows) glow->Alpha(PlayerLaser->Alpha());
    if (PlayerLaser->Alpha() >= 0) return;

    // The end of the burst destroys the target.
    const std::shared_ptr<kestrum::scenegraph::LayerObject> target = LaserTarget;
    target->OnOutro(nullptr);
    const ObjectKind kind = KindOf(target.get());
    // Only enemy shots score here, shown as a label such as "50+". Enemies destroyed by the laser
    // add no points in this code.
    if ((kind == ObjectKind::AttackerBullet || kind == ObjectKind::TankBullet) && target->ScoreSystem) {
        const int points = target->ScoreSystem->Points;
        const auto label = ScoreMessage::New(FrontLayer.get(), kestrum::framework::Content->GetFont(TextFont, 28),
                                             std::to_string(points) + "+", static_cast<int>(target->X()),
                                             static_cast<int>(target->Y()), 1000);
        label->Color = {0, 1, 0, 1};
        Score += points;
    }
    target->Remove();
    off();
}
