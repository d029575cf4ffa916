// Zandrovia: a rocket launcher standing on the ground.
#include "zandrovia/enemies/launcher.h"

#include <numbers>

#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/scoresystem.h"
#include "platform/clock.h"
#include "zandrovia/actors.h"
#include "zandrovia/constants.h"
#include "zandrovia/effects/gamesprite.h"
#include "zandrovia/enemies/enemies.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/levels.h"

namespace {

// A missing image counts as zero height, so the placement arithmetic in New still runs without
// art.
float ImageHeight(const platform::ImagePtr& image) { return image ? static_cast<float>(image->Height()) : 0.0f; }

}  // namespace

// The rocket is made first, shrunk to PadRocketScale and left disabled on the pad. OnUpdate
// enables and moves it when a launch starts.
std::shared_ptr<Launcher> Launcher::New(kestrum::scenegraph::Layer* layer, platform::Vec2i position) {
    auto launcher = std::make_shared<Launcher>();
    launcher->InitFields();
    launcher->Rocket = Rocket::New(layer);
    launcher->Rocket->Scale = PadRocketScale;
    launcher->Rocket->Enabled(false);

    const float x = static_cast<float>(position.x);
    const float y = static_cast<float>(position.y);
    if (FootImage) FootImage->Scale({FootScale, FootScale});
    const float footHeight = ImageHeight(FootImage);
    const auto foot = GameSprite::New(layer, FootImage);
    // The foot's centre sits half its image height above position, so its bottom edge rests on the
    // ground point. For example, a 40-high foot at y 500 is centred at 480.
    foot->Location({x, y - footHeight * 0.5f});

    PlaceInLayer(*launcher, layer);
    launcher->Images(LauncherFrames);
    launcher->GhostImages = LauncherGhostFrames;
    launcher->Scale = LauncherScale;
    // The body height comes from the first ghost frame. Without ghost frames it counts as zero.
    const platform::ImagePtr body =
        LauncherGhostFrames && !LauncherGhostFrames->empty() ? LauncherGhostFrames->front() : nullptr;
    // The launcher's centre sits half its scaled body height above the foot's centre. For example,
    // foot 40, body 60, scale 0.5 and y 500 give 500 - 20 - 15 = 465. The cast below truncates
    // toward zero.
    const float top = y - footHeight * 0.5f - ImageHeight(body) * launcher->Scale * 0.5f;
    launcher->Location({x, static_cast<float>(static_cast<int>(top))});
    launcher->ScoreSystem = std::make_shared<kestrum::scenegraph::ScoreSystem>();
    launcher->ScoreSystem->Energy = LauncherEnergy;
    launcher->ScoreSystem->Points = LauncherScore;
    launcher->CollisionWrite(true);
    return launcher;
}

void Launcher::InitFields() { Timer = platform::Rnd(120, 480); }

void Launcher::OnUpdate() {
    // A state that finishes hands over to the next one in the same update.
    if (State == 0) {
        // The countdown only runs while the rocket is out of play; a climbing or flying rocket
        // holds it.
        if (Rocket->Enabled()) return;
        Timer -= 1;
        if (Timer > 0) return;
        Timer = platform::Rnd(120, 480);
        State = 1;
    }
    if (State == 1) {
        // With steps of 0.1, a hatch of five frames takes about 50 updates to open.
        Frame += 0.1f;
        if (Frame <= static_cast<float>(LastFrame())) return;
        Frame = static_cast<float>(LastFrame());
        PlaySfx(WhooshSound);
        // The rocket starts 2 units left of the launcher's centre and 12 below it.
        Rocket->Location({X() - 2, Y() + 12});
        Rocket->Frame = 3;
        // Minus a quarter turn points straight up: cos is 0 and sin is -1, so flight moves toward
        // smaller y.
        Rocket->Rotation = -0.25f * 2.0f * std::numbers::pi_v<float>;
        // The same rocket is sent again, so each launch restores its energy.
        if (Rocket->ScoreSystem) Rocket->ScoreSystem->Energy = RocketEnergy;
        // Climbing, not yet flying on its own, whatever its last flight left.
        Rocket->Flying = 0;
        Rocket->Enabled(true);
        State = 2;
    }
    if (State == 2) {
        if (!Rocket->Enabled()) {
            // Shot or nuked while climbing: the climb ends without a flight.
            State = 3;
        } else {
            // It starts 12 below the centre and stops 48 above it: 60 units at RocketSpeed 3 take
            // 20 updates.
            Rocket->Y(Rocket->Y() - static_cast<float>(RocketSpeed));
            if (Rocket->Y() > Y() - 48) return;
            State = 3;
            // From here Rocket::OnUpdate moves it instead of the launcher.
            Rocket->Flying = 1;
        }
    }
    if (State == 3) {
        Frame -= 0.1f;
        if (Frame > 0) return;
        Frame = 0;
        State = 0;
    }
}

void Launcher::Remove() {
    const auto keep = Self_();
    // An enabled rocket with Flying 0 is still climbing out and goes with the launcher; a flying
    // one is left alone.
    if (Rocket && Rocket->Enabled() && Rocket->Flying == 0) Rocket->Remove();
    LayerObject::Remove();
}

void Launcher::OnOutro(const std::shared_ptr<kestrum::scenegraph::LayerObject>&) {
    Explode(X(), Y(), 2.0f, ExplosionBudget[0], ExplosionBudget[1], 8, 0.5f);
    ShowPoints(ScoreSystem ? ScoreSystem->Points : 0, X(), Y());
}
