// Tanks: the turret's aim, shells from the drawn muzzle, drive timing,
// smoke, the wrap at the edges, firing only while play is on, and the
// pick-ups that destroyed tanks drop.
#include "zandrovia/enemies/tank.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/scoresystem.h"
#include "zandrovia/driver/gamedriver.h"
#include "zandrovia/effects/pooledparticle.h"
#include "zandrovia/effects/textmessage.h"
#include "zandrovia/enemies/tankbullet.h"
#include "zandrovia/enemytesting.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/squadron/pickup.h"
#include "zandrovia/squadron/player.h"

using enemytesting::InFlight;
using enemytesting::Labels;
using enemytesting::OfKind;
using gamedriver::SoundProbe;

namespace {

// A tank on the soil at x that keeps standing (a long drive at speed 0).
std::shared_ptr<Tank> Parked(float x) {
    const auto tank = Tank::New(GameLayer.get());
    tank->X(x);
    // Subtracting half the soil's height and half the tank's height from the soil's Y sets the
    // tank's lower edge on the soil's upper edge, if Y is a centre; the first test checks this
    // against GroundLine().
    tank->Y(soil->Y() - (soil->Height() + tank->Height()) * 0.5f);
    // With DriveState 1 and a timer this long, an update never picks a new drive. Speed 0 keeps X
    // where the caller put it, so aiming and firing can be tested in place.
    tank->DriveState = 1;
    tank->DriveTimer = 100000;
    tank->Speed = 0;
    return tank;
}

}  // namespace

TEST(Tank, IsBuiltWithItsMembersCentredAndRestsOnTheSoil) {
    gamedriver::GameDriver game;
    game.BuildGround();
    const auto tank = Parked(300);
    EXPECT_EQ(tank->Layer(), GameLayer.get());
    EXPECT_EQ(tank->ScoreSystem->Energy, 10);
    EXPECT_EQ(tank->ScoreSystem->Points, 100);
    EXPECT_TRUE(tank->CollisionWrite());
    // A new tank draws its first fire countdown from [60, 120). Each shot draws a new one from the
    // same range.
    EXPECT_GE(tank->FireCountdown, 60);
    EXPECT_LT(tank->FireCountdown, 120);
    // The tank takes its size from the wheels image scaled by TankScale. The turret does not count
    // toward it.
    EXPECT_FLOAT_EQ(tank->Width(), tank->Wheels->Width() * TankScale);
    EXPECT_FLOAT_EQ(tank->Height(), tank->Wheels->Height() * TankScale);
    // Turret first, then wheels, then the spark.
    ASSERT_EQ(tank->Members.Length(), 3);
    EXPECT_EQ(tank->Members[0], tank->Turret);
    EXPECT_EQ(tank->Members[1], tank->Wheels);
    EXPECT_EQ(tank->Members[2], tank->Spark);
    EXPECT_FALSE(tank->Spark->Enabled());
    // Drawn where it collides: the wheels on its centre, the turret 8 below.
    EXPECT_FLOAT_EQ(tank->Wheels->WorldX(), tank->X());
    EXPECT_FLOAT_EQ(tank->Wheels->WorldY(), tank->Y());
    EXPECT_FLOAT_EQ(tank->Turret->WorldX(), tank->X());
    // The turret pivots 8 below the tank's centre. The aiming test uses that same offset as
    // turretY.
    EXPECT_FLOAT_EQ(tank->Turret->WorldY(), tank->Y() + 8);
    EXPECT_FLOAT_EQ(tank->Y() + tank->Height() / 2, GroundLine());
}

// The cases fit frame = 35 - floor(angle / 5): 36 frames over 180 degrees, counted backwards. For
// example, 45 gives 9 and then frame 26; 94.9 gives 18 and then 17.
TEST(Tank, TheTurretFrameFollowsTheAngle) {
    gamedriver::GameDriver game;
    const auto tank = Tank::New(GameLayer.get());
    ASSERT_EQ(tank->Turret->Frames(), 36);
    struct Case {
        float angle;
        int frame;
    };
    // Each boundary is tested just below and exactly on a multiple of 5, and the last band holds
    // up to 179.
    const Case cases[] = {{90, 17},    {0, 35},  {4.9f, 35}, {5, 34},  {45, 26},
                          {94.9f, 17}, {95, 16}, {135, 8},   {175, 0}, {179, 0}};
    for (const Case& c : cases) EXPECT_EQ(tank->TurretFrame(c.angle), c.frame) << c.angle;
}

TEST(Tank, AimsOnlyAtTargetsAboveTheTurret) {
    gamedriver::GameDriver game;
    game.BuildGround();
    game.StartPlay();
    const auto ship = game.AddShip(10);
    const auto tank = Parked(500);
    const float turretY = tank->Y() + 8;
    struct Case {
        const char* where;
        platform::Vec2f ship;
        float frame;     // the turret's frame afterwards
        bool countdown;  // the fire countdown ran
    };
    // A target level on the left still counts. A target below, or only 0.5 above on the right at
    // 300 away, is ignored: the frame stays 5 and the countdown stays 50.
    const Case cases[] = {
        {"straight above", {500, 100}, 17, true},
        {"level on the left", {200, turretY}, 35, true},
        {"below", {700, turretY + 20}, 5, false},
        {"nearly level on the right", {800, turretY - 0.5f}, 5, false},
        {"above on the right", {800, turretY - 300}, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ship->Location(c.ship);
        // The frame and countdown are reset before each case, so an unchanged 5 and 50 can only
        // mean the target was rejected. No accepted case aims at frame 5.
        tank->Turret->Frame = 5;
        tank->FireCountdown = 50;
        tank->OnUpdate();
        EXPECT_FLOAT_EQ(tank->Turret->Frame, c.frame);
        EXPECT_EQ(tank->FireCountdown, c.countdown ? 49 : 50);
    }
    // Without a current ship it aims at the middle of the view.
    CurrentPlayer = nullptr;
    tank->X(ViewWidth() / 2);
    tank->OnUpdate();
    EXPECT_FLOAT_EQ(tank->Turret->Frame, 17);
}

TEST(Tank, ShellsAndTheSparkStartAtTheMuzzleOfTheTurretsFrame) {
    gamedriver::GameDriver game;
    game.BuildGround();
    game.StartPlay();
    SoundProbe shots(Shoot1Sound);
    const auto ship = game.AddShip(10);
    const auto tank = Parked(ship->X());
    tank->FireCountdown = 0;
    tank->OnUpdate();
    ASSERT_FLOAT_EQ(tank->Turret->Frame, 17);
    ASSERT_EQ(InFlight(TankBulletPool), 1);
    const auto shell = TankBulletPool.Item(0);
    // The muzzle offset is taken from the tank's centre, not from the turret pivot 8 below. For
    // frame 17 it is (0, -23), and the shell flies at 8 per update.
    EXPECT_EQ(shell->Location(), (tank->Location() + platform::Vec2f{0, -23}));
    EXPECT_NEAR(shell->Velocity.x, 0, 1e-5f);
    EXPECT_FLOAT_EQ(shell->Velocity.y, -8);
    EXPECT_EQ(shots.Plays(), 1);
    // Firing draws a new countdown instead of adding to the old one.
    EXPECT_GE(tank->FireCountdown, 60);
    EXPECT_LT(tank->FireCountdown, 120);
    // The spark is lit where the shell started and fades by 0.1.
    EXPECT_TRUE(tank->Spark->Enabled());
    EXPECT_FLOAT_EQ(tank->Spark->Alpha(), 0.9f);
    EXPECT_FLOAT_EQ(tank->Spark->WorldX(), shell->X());
    EXPECT_FLOAT_EQ(tank->Spark->WorldY(), shell->Y());

    // Level on the left: frame 35, muzzle (-45, 5).
    ship->Location({tank->X() - 300, tank->Y() + 8});
    tank->FireCountdown = 0;
    tank->OnUpdate();
    ASSERT_EQ(InFlight(TankBulletPool), 2);
    EXPECT_EQ(TankBulletPool.Item(1)->Location(), (tank->Location() + platform::Vec2f{-45, 5}));
    EXPECT_FLOAT_EQ(tank->Spark->WorldX(), tank->X() - 45);
    EXPECT_FLOAT_EQ(tank->Spark->WorldY(), tank->Y() + 5);
}

TEST(Tank, TheCountdownIsNotRoundedAndRunsOnlyWhilePlayIsOn) {
    gamedriver::GameDriver game;
    game.BuildGround();
    const auto ship = game.AddShip(10);
    struct Case {
        double countdown;
        int fires;  // in this counted update
    };
    // The cases show a shell comes in update floor(c) + 1. For example, 60.4 has 0.4 left after 60
    // updates and fires in the 61st. A countdown of exactly 1 waits for a second update, so the
    // countdown is not rounded.
    const Case cases[] = {{0, 1}, {0.5, 1}, {1, 2}, {60.4, 61}};
    game.StartPlay();
    for (const Case& c : cases) {
        const auto tank = Parked(ship->X());
        tank->FireCountdown = c.countdown;
        int fired = 0;
        // The loop stops at the first shell, within at most 100 updates. Shells in flight from
        // earlier cases don't matter, because only an increase is counted.
        for (int update = 1; update <= 100 && fired == 0; ++update) {
            const int before = InFlight(TankBulletPool);
            tank->OnUpdate();
            if (InFlight(TankBulletPool) > before) fired = update;
        }
        EXPECT_EQ(fired, c.fires) << c.countdown;
        tank->Remove();
    }

    // While the level banner still shows, the turret aims but nothing counts down.
    LevelBanner->Alpha(0.5f);
    // A banner still half visible is enough for GameOn() to be false.
    ASSERT_FALSE(GameOn());
    const auto waiting = Parked(ship->X() + 100);
    waiting->FireCountdown = 0;
    waiting->Turret->Frame = 0;
    for (int i = 0; i < 10; ++i) waiting->OnUpdate();
    EXPECT_EQ(waiting->FireCountdown, 0);
    // Aiming still runs while play is off. Only the countdown and firing wait.
    EXPECT_GT(waiting->Turret->Frame, 0);
}

TEST(Tank, AnEmptyShellPoolSkipsTheShotSilently) {
    gamedriver::GameDriver game;
    game.BuildGround();
    game.StartPlay();
    const auto ship = game.AddShip(10);
    SoundProbe shots(Shoot1Sound);
    // The loop acquires shells until the pool has none left to give.
    while (TankBulletPool.Acquire()) {
    }
    const auto tank = Parked(ship->X());
    tank->FireCountdown = 0;
    tank->OnUpdate();
    EXPECT_EQ(shots.Plays(), 0);
    EXPECT_FALSE(tank->Spark->Enabled());
    // The countdown is redrawn even though no shell left.
    EXPECT_GE(tank->FireCountdown, 60);
}

TEST(Tank, ADriveLastsItsTimerPlusOneUpdate) {
    gamedriver::GameDriver game;
    game.BuildGround();
    const auto tank = Tank::New(GameLayer.get());
    tank->Location({500, 515});
    ASSERT_EQ(tank->DriveState, 0);
    for (int drive = 0; drive < 5; ++drive) {
        const float x = tank->X();
        tank->OnUpdate();  // chooses the drive and counts its first update
        ASSERT_EQ(tank->DriveState, 1);
        // The first update has already used one count of the timer, so the drawn timer is
        // DriveTimer + 1, in [100, 200).
        const int timer = tank->DriveTimer + 1;
        EXPECT_GE(timer, 100);
        EXPECT_LT(timer, 200);
        // The speed shrinks by a factor of 0.99 after each move, so dividing by 0.99 gives back
        // the drawn speed, at most 8 either way.
        const float speed = tank->Speed / 0.99f;
        EXPECT_LE(std::abs(speed), 8.0f);
        EXPECT_NEAR(tank->X(), x + speed, 1e-3f);
        int updates = 1;
        while (tank->DriveState == 1) {
            tank->OnUpdate();
            ++updates;
        }
        // A drive takes one update more than its timer, and the last update ends with DriveState
        // no longer 1.
        EXPECT_EQ(updates, timer + 1);
        // Putting X back to 500 keeps each drive away from the edges.
        tank->X(500);
    }
}

TEST(Tank, SmokesOnlyWhileDrivingFastWhollyInsideTheView) {
    gamedriver::GameDriver game;
    game.BuildGround();
    const float vw = ViewWidth();
    const auto probe = Tank::New(GameLayer.get());
    const float half = probe->Width() / 2;
    probe->Remove();
    struct Case {
        float x, speed;  // x after the move
        bool smoke;
    };
    // Smoke needs a speed of at least 1.5 either way (0.9 and -1 make none). The tank must also be
    // strictly inside the view: at half its width from an edge there is none, and half a unit
    // further in there is.
    const Case cases[] = {
        {500, 3, true},    {500, -1.5f, true},      {500, 0.9f, false},    {500, -1, false},
        {half, -3, false}, {half + 0.5f, -3, true}, {vw - half, 3, false}, {vw - half - 0.5f, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " speed " << c.speed);
        EffectsLayer->Clear();  // every particle back in the pool
        // The tank is parked one step back, so after its move X equals c.x.
        const auto tank = Parked(c.x - c.speed);
        tank->Speed = c.speed;
        const int puffs = ParticleCounts[2];
        tank->OnUpdate();
        EXPECT_EQ(ParticleCounts[2] > puffs, c.smoke);
        // DustSide starts at 26 and flips only when a puff is made.
        EXPECT_EQ(tank->DustSide, c.smoke ? -26 : 26);
        // The 0.99 decay applies on every update, whether or not smoke comes.
        EXPECT_FLOAT_EQ(tank->Speed, c.speed * 0.99f);
        tank->Remove();
    }
    // Puffs alternate 26 to the right and to the left, 45 below the centre.
    EffectsLayer->Clear();
    const auto tank = Parked(500);
    tank->Speed = 4;
    tank->OnUpdate();
    const float x1 = tank->X(), y = tank->Y();
    tank->OnUpdate();
    const float x2 = tank->X();
    int right = 0, left = 0;
    for (int i = 0; i < ParticlePool.Count; ++i) {
        const auto p = ParticlePool.Item(i);
        if (!p->Enabled()) continue;
        // The first puff uses DustSide 26, so it lands right of the first position. The flipped
        // -26 puts the second puff left of the second position.
        right += p->Location() == platform::Vec2f{x1 + 26, y + 45};
        left += p->Location() == platform::Vec2f{x2 - 26, y + 45};
    }
    EXPECT_GT(right, 0);
    EXPECT_GT(left, 0);
}

TEST(Tank, WrapsAroundAtHalfItsWidthBeyondEitherEdge) {
    gamedriver::GameDriver game;
    game.BuildGround();
    const float vw = ViewWidth();
    const auto tank = Parked(0);
    const float half = tank->Width() / 2;
    // Moving by -1.5 from -half + 1 gives -half - 0.5, which is past -half, so the tank reappears
    // at vw + half.
    tank->X(-half + 1);
    tank->Speed = -1.5f;
    tank->OnUpdate();
    EXPECT_FLOAT_EQ(tank->X(), vw + half);
    tank->Speed = 1.5f;
    // From vw + half, a move of +1.5 passes the right limit, so the tank wraps to -half.
    tank->OnUpdate();
    EXPECT_FLOAT_EQ(tank->X(), -half);
}

TEST(Tank, DestroyedTanksDropTheLevelsPickupsInOrder) {
    gamedriver::GameDriver game;
    game.BuildGround();
    SoundProbe booms(Explosion1Sound);
    // Tank n drops entry n of LevelPickups. The null entry drops nothing but still counts as a
    // destroyed tank.
    LevelPickups = {PowerUpPickupFrames, nullptr, TrackerPickupFrames};
    const PickupKind expected[] = {PickupKind::PowerUp, PickupKind::None, PickupKind::Tracker, PickupKind::None};
    int drops = 0;
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        const auto tank = Parked(200.0f + 200 * n);
        tank->OnOutro(nullptr);
        tank->Remove();
        const auto pickups = OfKind(*GameLayer, ObjectKind::Pickup);
        if (expected[n] != PickupKind::None) {
            ASSERT_EQ(static_cast<int>(pickups.size()), ++drops);
            const auto pickup = std::dynamic_pointer_cast<Pickup>(pickups.back());
            EXPECT_EQ(pickup->Kind(), expected[n]);
            EXPECT_EQ(pickup->Location(), tank->Location());
        }
        EXPECT_EQ(static_cast<int>(pickups.size()), drops);
        // The fourth tank is beyond the list, so TanksDestroyed stops at 3 and nothing drops.
        EXPECT_EQ(TanksDestroyed, std::min(n + 1, 3));
        EXPECT_EQ(tank->Layer(), nullptr);
        // Every destroyed tank leaves a "100+" label, whatever it drops.
        EXPECT_EQ(Labels(*FrontLayer).back(), "100+");
    }
    EXPECT_EQ(booms.Plays(), 4);
    // The explosions stay under their budget.
    EXPECT_GT(ParticleCounts[5], 0);
    // Four explosions together stay within ParticleCounts[5] <= 32.
    EXPECT_LE(ParticleCounts[5], 32);

    // Without a list nothing drops and nothing is counted; a nuked tank counts neither.
    LevelPickups.clear();
    // With an empty list, a destroyed tank is not counted.
    TanksDestroyed = 0;
    Parked(300)->OnOutro(nullptr);
    EXPECT_EQ(TanksDestroyed, 0);
    LevelPickups = {PowerUpPickupFrames};
    Parked(400);
    // Nuke removes every tank without counting it or dropping the waiting pickup.
    Nuke();
    EXPECT_EQ(TanksDestroyed, 0);
    EXPECT_TRUE(OfKind(*GameLayer, ObjectKind::Tank).empty());
}
