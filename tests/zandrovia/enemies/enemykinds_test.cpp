// The enemies as the rest of the game sees them: their kinds, what keeps a
// level open, what a nuke takes away, the hit flash of a tank, and the
// ships lost at once to a crusher, a rocket or the saucer's beam in the
// real frame.
#include <gtest/gtest.h>

#include <numbers>

#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/scoresystem.h"
#include "zandrovia/driver/gamedriver.h"
#include "zandrovia/enemies/attacker.h"
#include "zandrovia/enemies/crusher.h"
#include "zandrovia/enemies/launcher.h"
#include "zandrovia/enemies/rocket.h"
#include "zandrovia/enemies/saucer.h"
#include "zandrovia/enemies/spider.h"
#include "zandrovia/enemies/tank.h"
#include "zandrovia/enemytesting.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/squadron/laser.h"
#include "zandrovia/squadron/player.h"
#include "zandrovia/squadron/playerbullet.h"
#include "zandrovia/squadron/targeting.h"
#include "zandrovia/taskscheduler.h"

using enemytesting::Labels;

namespace {

// Makes a sawcer attacker in the game layer at the given point. The caller keeps the returned
// pointer so it can check the sawcer's layer or compare it against the chosen targets.
std::shared_ptr<Attacker> Sawcer(platform::Vec2f at) {
    const auto a = Attacker::New(GameLayer.get(), SawcerFrames, SawcerGhostFrames, 3, 30);
    a->Location(at);
    return a;
}

}  // namespace

// KindOf sorts each enemy class and each of their attached parts into its own ObjectKind. Helper
// sprites such as the attacker's spark, the saucer's glow and the player's laser all fall to
// Other.
TEST(EnemyKinds, EveryEnemyClassHasItsKind) {
    gamedriver::GameDriver game;
    game.BuildGround();
    const auto saucer = Saucer::New(GameLayer.get());
    const auto launcher = Launcher::New(GameLayer.get(), {300, 560});
    const auto attacker = Sawcer({100, 100});
    const std::pair<const kestrum::scenegraph::LayerObject*, ObjectKind> cases[] = {
        {attacker.get(), ObjectKind::Attacker},
        {launcher.get(), ObjectKind::Launcher},
        {launcher->Rocket.get(), ObjectKind::Rocket},
        {Tank::New(GameLayer.get()).get(), ObjectKind::Tank},
        {saucer.get(), ObjectKind::Saucer},
        {saucer->Laser.get(), ObjectKind::SaucerLaser},
        {Spider::New(GameLayer.get()).get(), ObjectKind::Spider},
        {Crusher::New(GameLayer.get(), 0).get(), ObjectKind::Crusher},
        {attacker->Spark.get(), ObjectKind::Other},
        {saucer->Glows[0].get(), ObjectKind::Other},
        {PlayerLaser.get(), ObjectKind::Other},
    };
    // Streaming the expected kind as an int names the failing case in the message.
    for (const auto& [object, kind] : cases) EXPECT_EQ(KindOf(object), kind) << static_cast<int>(kind);
}

// CountAttackers counts enemies still waiting in the scheduler, plus bosses and flying rockets. It
// never counts launchers, crushers or a rocket left disabled on its pad.
TEST(EnemyKinds, WaitingEnemiesAndFlyingRocketsKeepALevelOpenLaunchersAndCrushersDoNot) {
    gamedriver::GameDriver game;
    game.BuildGround();
    const auto launcher = Launcher::New(GameLayer.get(), {300, 560});
    // Even with a delay, a crusher adds nothing to the count.
    Crusher::New(GameLayer.get(), 1000);
    EXPECT_EQ(CountAttackers(GameLayer.get()), 0);
    const auto tank = Tank::New(GameLayer.get());
    // A tank that is only scheduled already counts, so the level stays open until it has come and
    // gone.
    GameScheduler->Add(tank, 1000);
    EXPECT_EQ(CountAttackers(GameLayer.get()), 1);
    Saucer::Top(1000, 500, nullptr);
    Spider::Top(1000, 700, nullptr);
    Attacker::CargoRight(2, 1000, 100);
    // The count is the tank (1), the saucer (1), the spider (1) and two cargo ships (2), which
    // makes 5.
    EXPECT_EQ(CountAttackers(GameLayer.get()), 5);
    // Enabling the pad rocket makes it count; removing it takes the count back to 5.
    launcher->Rocket->Enabled(true);
    EXPECT_EQ(CountAttackers(GameLayer.get()), 6);
    launcher->Rocket->Remove();
    EXPECT_EQ(CountAttackers(GameLayer.get()), 5);
}

TEST(EnemyKinds, ANukeTakesTheEnemiesInPlayButNotTheWaitingOnesTheBossesOrCrushers) {
    gamedriver::GameDriver game;
    game.BuildGround();
    const auto attacker = Sawcer({200, 200});
    const auto waiting = Sawcer({300, 200});
    GameScheduler->Add(waiting, 5000);
    const auto tank = Tank::New(GameLayer.get());
    tank->Location({400, 515});
    const auto launcher = Launcher::New(GameLayer.get(), {600, 560});
    // With Timer at 1, the first update opens the hatch. The loop then runs until the rocket is
    // out and climbing.
    launcher->Timer = 1;
    while (!launcher->Rocket->Enabled()) launcher->OnUpdate();
    const auto flying = Rocket::New(GameLayer.get());
    flying->Location({700, 300});
    flying->Flying = 1;
    const auto saucer = Saucer::New(GameLayer.get());
    const auto spider = Spider::New(GameLayer.get());
    const auto crusher = Crusher::New(GameLayer.get(), 0);
    crusher->Enabled(true);
    // The saved score shows that a nuke awards no points, and the empty FrontLayer shows it leaves
    // no score labels.
    const int score = Score;

    Nuke();
    EXPECT_EQ(attacker->Layer(), nullptr);
    EXPECT_EQ(tank->Layer(), nullptr);
    EXPECT_EQ(launcher->Layer(), nullptr);
    EXPECT_FALSE(launcher->Rocket->Enabled());
    EXPECT_FALSE(flying->Enabled());
    EXPECT_EQ(waiting->Layer(), GameLayer.get());
    EXPECT_TRUE(saucer->Enabled());
    EXPECT_TRUE(spider->Enabled());
    EXPECT_TRUE(crusher->Enabled());
    EXPECT_EQ(Score, score);
    EXPECT_TRUE(Labels(*FrontLayer).empty());
    EXPECT_EQ(CountAttackers(GameLayer.get()), 3);  // the waiting sawcer and both bosses
}

// The laser takes only attacker-kind enemies. The tracker takes a target only after the laser has
// one, and it may pick a kind the laser skips.
TEST(EnemyKinds, TheLaserAndTheTrackerChooseOnlyAmongTheirKindsOfEnemy) {
    gamedriver::GameDriver game;
    game.BuildGround();
    game.StartPlay();
    game.AddShip(10);  // at (568, 192)
    const auto saucer = Saucer::New(GameLayer.get());
    saucer->Location({600, 260});
    const auto spider = Spider::New(GameLayer.get());
    spider->Location({520, 260});
    const auto tank = Tank::New(GameLayer.get());
    tank->Location({640, 300});
    const auto crusher = Crusher::New(GameLayer.get(), 0);
    crusher->Enabled(true);
    crusher->Location({568, 300});
    // The saucer, spider, tank and crusher near the ship are all passed over, so no laser target
    // is set.
    UpdateClosestLaserTarget(GameLayer.get());
    EXPECT_FALSE(LaserTarget);
    UpdateClosestTrackerTarget(GameLayer.get());
    EXPECT_FALSE(TrackerTarget);  // none before a first laser target

    // Once the sawcer is added at (650, 250), it is the only enemy here that the laser takes.
    const auto attacker = Sawcer({650, 250});
    UpdateClosestLaserTarget(GameLayer.get());
    EXPECT_EQ(LaserTarget, attacker);
    UpdateClosestTrackerTarget(GameLayer.get());
    EXPECT_EQ(TrackerTarget, spider);  // the first of the layer that it may take
}

// HitFlashSprites returns the tank's turret and then its wheels. A player shot colliding with the
// tank gives each of these sprites one ghost and leaves the tank's energy at 9.
TEST(EnemyKinds, APlayerShotFlashesBothSpritesOfATank) {
    gamedriver::GameDriver game;
    game.BuildGround();
    const auto tank = Tank::New(GameLayer.get());
    tank->Location({400, 515});
    const auto hits = HitFlashSprites(tank.get());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], tank->Turret.get());
    EXPECT_EQ(hits[1], tank->Wheels.get());
    const auto ship = game.AddShip(10);
    const auto shot = PlayerBulletPool.Acquire();
    shot->Launch(ship, PlayerBulletImage, {0, 0}, 0, 16, 1, 1);
    shot->OnCollision(tank);
    EXPECT_EQ(tank->Turret->GhostCount, 1);
    EXPECT_EQ(tank->Wheels->GhostCount, 1);
    EXPECT_EQ(tank->ScoreSystem->Energy, 9);
}

// In one real frame, a crusher and a rocket each destroy a ship. The saucer's beam does the same
// once it points down.
TEST(EnemyKinds, ACrusherARocketOrTheSaucersBeamDestroyAShipAtOnce) {
    gamedriver::GameDriver game;
    game.HoldPlay = true;
    game.BuildGround();
    game.StartPlay();
    // A ship far away keeps the game going.
    game.AddShip(0);
    const float vh = ViewHeight();

    // The crusher's centre sits at vh - h/2, so its top edge is at vh - h. The ship is placed 20
    // below that top edge, inside the crusher's column.
    const auto crushed = game.AddShip(12);
    const auto crusher = Crusher::New(GameLayer.get(), 0);
    crusher->X(crushed->X());
    crusher->Y(vh - crusher->Height() / 2);
    crusher->State = 1;
    crusher->Timer = 1000;
    crusher->Enabled(true);
    crushed->Location({crusher->X(), vh - crusher->Height() + 20});

    // The rocket starts exactly on the ship and points straight down, at pi/2.
    const auto hit = game.AddShip(8);
    const auto rocket = Rocket::New(GameLayer.get());
    rocket->Location(hit->Location());
    rocket->Rotation = std::numbers::pi_v<float> / 2;

    const auto swept = game.AddShip(10);
    swept->Y(400);
    const auto saucer = Saucer::New(GameLayer.get());
    saucer->Location({swept->X(), (vh - soil->Height()) / 2 - 200});
    saucer->BeamAngle = -std::numbers::pi / 2;  // up, clear of the ship, until it passes the middle

    // Four ships: spot 0 far away, plus the ships at spots 12, 8 and 10.
    ASSERT_EQ(ShipsAlive, 4);
    const int score = Score;
    // After one frame, the crushed ship and the rocket's ship are gone and the rocket is disabled.
    // Only the rocket leaves a score label, and the ship at spot 10 survives under the upward
    // beam.
    game.Frame();
    EXPECT_EQ(crushed->Layer(), nullptr);
    EXPECT_EQ(hit->Layer(), nullptr);
    EXPECT_FALSE(rocket->Enabled());
    EXPECT_EQ(Labels(*FrontLayer), std::vector<std::string>{"30+"});
    EXPECT_EQ(swept->Layer(), GameLayer.get());
    EXPECT_EQ(ShipsAlive, 2);

    // The saucer settles and its beam turns down onto the ship below.
    saucer->Y((vh - soil->Height()) / 2);
    saucer->BeamAngle = std::numbers::pi / 2;
    // The first frame lights the downward beam; the ship is destroyed only in the frame after.
    game.Frame();
    EXPECT_TRUE(saucer->Laser->Enabled());
    game.Frame();
    EXPECT_EQ(swept->Layer(), nullptr);
    EXPECT_EQ(ShipsAlive, 1);
    // Score is still the value saved before the first frame.
    EXPECT_EQ(Score, score);
}
