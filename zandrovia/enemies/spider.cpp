// Zandrovia: the spider boss.
#include "zandrovia/enemies/spider.h"

#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/scoresystem.h"
#include "platform/clock.h"
#include "zandrovia/actors.h"
#include "zandrovia/constants.h"
#include "zandrovia/enemies/attackerbullet.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/levels.h"
#include "zandrovia/soundscheduler.h"
#include "zandrovia/taskscheduler.h"

namespace {

// The frames of the walk cycle end here; the firing loop runs from FirstFiringFrame on.
constexpr float LastWalkFrame = 23;
// Frames from here on are the firing loop; OnUpdate wraps back here once past the last frame.
constexpr float FirstFiringFrame = 42;

}  // namespace

std::shared_ptr<Spider> Spider::New(kestrum::scenegraph::Layer* layer) {
    auto spider = std::make_shared<Spider>();
    PlaceInLayer(*spider, layer);
    spider->Images(SpiderFrames);
    spider->GhostImages = SpiderGhostFrames;
    spider->ScoreSystem = std::make_shared<kestrum::scenegraph::ScoreSystem>();
    spider->ScoreSystem->Energy = SpiderEnergy;
    spider->ScoreSystem->Points = SpiderScore;
    spider->CollisionWrite(true);
    // The spark lives in the layer, not in a group, so Spark_ moves it to the spider every update.
    spider->Spark = ::Spark::New(layer, SparkRedImage);
    spider->Spark->Enabled(false);
    return spider;
}

std::shared_ptr<Spider> Spider::Top(int delay, int x, const platform::SoundPtr& warning) {
    auto spider = New(GameLayer.get());
    spider->X(static_cast<float>(x));
    spider->Y(-spider->Height());
    spider->Warning = warning;
    if (GameScheduler) GameScheduler->Add(spider, delay);
    return spider;
}

void Spider::OnUpdate() {
    if (Warning) {
        // The sound given only decides whether the warning plays.
        if (GameSoundScheduler) GameSoundScheduler->Add(WarningSound, 0, 1.0f, 1.0f, 0.0f, 4, 1250);
        Warning = nullptr;
    }
    // At half a frame per update, a walk cycle of frames 0 to 23 takes 48 updates.
    Frame += 0.5f;
    if (State == 0) {
        Y(Y() + 1);
        // 23.5 is the first value past 23, so the frame returns exactly to 0, which the test below
        // relies on.
        if (Frame > LastWalkFrame) Frame = 0;
        // It settles only at the start of a walk cycle.
        if (Y() > (ViewHeight() - SoilHeight()) * 0.5f && Frame == 0) State = 1;
        Spark_();
        return;
    }
    // Once settled, the frame runs on from 0 through the walk and transition frames. It fires only
    // from frame 42, and past the last frame it loops back to 42.
    if (Frame >= FirstFiringFrame) Fire_();
    if (Frame > static_cast<float>(LastFrame())) Frame = FirstFiringFrame;
    Spark_();
}

void Spider::Fire_() {
    // A countdown reset to n fires on the (n+1)th update after. For example, 3 gives 2, 1, 0 and
    // -1, so a shot every fourth update.
    FireCountdown -= 1;
    if (FireCountdown >= 0) return;
    FireCountdown = static_cast<int>(platform::Rnd(3, 6));
    const std::shared_ptr<AttackerBullet> shot = AttackerBulletPool.Acquire();
    // The countdown is already reset, so an empty pool skips this shot and the spray goes on
    // later.
    if (!shot) return;
    // Each shot takes a random whole-degree direction.
    shot->Launch(SpiderBulletImage, Self_(), static_cast<float>(platform::Rnd(359)));
    Spark->Light();
    PlaySfx(Shoot1Sound, 1.0f, 0.5f);
}

void Spider::Spark_() {
    // The flash dims by 0.2 each update and follows the spider, so a shot relights it at the
    // spider's location.
    Spark->Fade(0.2f);
    Spark->Location(Location());
}

void Spider::Remove() {
    const auto keep = Self_();
    if (Spark) Spark->Remove();
    LayerObject::Remove();
}

void Spider::OnOutro(const std::shared_ptr<kestrum::scenegraph::LayerObject>&) {
    Explode(X(), Y(), 2.0f, ExplosionBudget[0], ExplosionBudget[1], 16);
    ShowPoints(ScoreSystem ? ScoreSystem->Points : 0, X(), Y());
}
