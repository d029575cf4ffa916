// Zandrovia: the homing rocket of a launcher.
#include "zandrovia/enemies/rocket.h"

#include <cmath>
#include <numbers>

#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/scoresystem.h"
#include "zandrovia/actors.h"
#include "zandrovia/constants.h"
#include "zandrovia/effects/pooledemitter.h"
#include "zandrovia/enemies/enemies.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/levels.h"
#include "zandrovia/squadron/player.h"

namespace {

constexpr float Tau = 2.0f * std::numbers::pi_v<float>;

// Maps a value below 1 to 360 minus its magnitude: -90 becomes 270, 0 becomes 360 and 0.5 becomes
// 359.5.
float Mapped(float degrees) { return degrees < 1 ? 360 - std::abs(degrees) : degrees; }

}  // namespace

std::shared_ptr<Rocket> Rocket::New(kestrum::scenegraph::Layer* layer) {
    auto rocket = std::make_shared<Rocket>();
    rocket->InitFields();
    PlaceInLayer(*rocket, layer);
    rocket->Images(RocketFrames);
    rocket->GhostImages = RocketGhostFrames;
    rocket->ScoreSystem = std::make_shared<kestrum::scenegraph::ScoreSystem>();
    rocket->ScoreSystem->Points = RocketScore;
    rocket->CollisionWrite(true);
    return rocket;
}

void Rocket::InitFields() { Velocity = {0, 0}; }

// The mapped values are compared directly. For example, heading -90 (up, mapped 270) and bearing 0
// (right, mapped 360) give +1, which raises Rotation.
int Rocket::TurnDirection(float heading, float bearing) {
    heading = Mapped(heading);
    bearing = Mapped(bearing);
    if (bearing > heading) return 1;
    if (bearing < heading) return -1;
    return 0;
}

void Rocket::OnUpdate() {
    // On the pad and while climbing, the launcher moves the rocket.
    if (Flying != 1) return;
    platform::Vec2f target{ViewWidth() * 0.5f, ViewHeight() * 0.5f};
    if (CurrentPlayer) target = CurrentPlayer->Location();
    // Rotation is converted from radians to degrees, so it is comparable with the bearing from
    // atan2.
    const float heading = Rotation / Tau * 360.0f;
    const float bearing = std::atan2(target.y - Y(), target.x - X()) / Tau * 360.0f;
    Rotation += static_cast<float>(TurnDirection(heading, bearing)) * RocketTurnRate;

    const float speed = static_cast<float>(RocketSpeed);
    // The velocity is rebuilt from Rotation every update, so the speed stays at RocketSpeed
    // whichever way it turns.
    Velocity = {std::cos(Rotation) * speed, std::sin(Rotation) * speed};
    Location(Location() + Velocity);
    const float vw = ViewWidth();
    const float halfWidth = Width() * 0.5f;
    // It wraps only once wholly off one side, and reappears wholly off the other.
    if (X() < -halfWidth) X(vw + halfWidth);
    if (X() > vw + halfWidth) X(-halfWidth);

    // Its bottom edge passing the ground line ends the flight; Remove only disables it, so the
    // launcher can send it again.
    if (Y() + Height() * 0.5f > GroundLine()) {
        Explode(X(), Y(), 0.5f, -1, 0, 8);
        Remove();
    }
    Frame += 0.2f;
    // The trail, in the crash update too.
    if (SmokeEmitter) SmokeEmitter->Play(X(), Y(), 1.0f, RocketSmokeBudget[0], RocketSmokeBudget[1]);
}

void Rocket::Remove() {
    Flying = 0;
    Enabled(false);
}

void Rocket::OnOutro(const std::shared_ptr<kestrum::scenegraph::LayerObject>&) {
    Explode(X(), Y(), 0.5f, ExplosionBudget[0], ExplosionBudget[1], 8);
    ShowPoints(ScoreSystem ? ScoreSystem->Points : 0, X(), Y());
}
