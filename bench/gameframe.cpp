// The play screen's frame on the busiest scene the squadron can make: all
// 14 start spots with ships, every shot pool in flight, the 256 particles
// and the 16 trails live, the laser firing. Measured: the CPU time of the
// Game screen's update and render submission per frame (median and worst
// of 1,000 frames), the draw calls per frame, and the flush of the batched
// drawing through the software GL on its own.
//
// Goals: under 1 ms per frame (update + render submission) and under 30
// draw calls. The render submission includes the GL driver's work on the
// calling thread at each batch's draw: with Mesa's software renderer that
// is most of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/scoresystem.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/benchsupport.h"
#include "zandrovia/constants.h"
#include "zandrovia/driver/gamedriver.h"
#include "zandrovia/effects/pooledemitter.h"
#include "zandrovia/effects/pooledparticle.h"
#include "zandrovia/effects/trailparticle.h"
#include "zandrovia/enemies/attackerbullet.h"
#include "zandrovia/enemies/tankbullet.h"
#include "zandrovia/globals.h"
#include "zandrovia/squadron/laser.h"
#include "zandrovia/squadron/player.h"
#include "zandrovia/squadron/playerbullet.h"
#include "zandrovia/squadron/targeting.h"
#include "zandrovia/zandrovia.h"

namespace {

using Clock = std::chrono::steady_clock;

using benchsupport::Ms;

using benchsupport::ThreadCpuMs;

constexpr float Degrees = 2.0f * std::numbers::pi_v<float> / 360.0f;

// Sets the busy scene up on a fresh game.
void BuildScene(gamedriver::GameDriver& game) {
    game.StartPlay();
    game.HoldPlay = true;
    game.KeepLevelOpen(true);
    game.BuildGround();
    for (int spot = 0; spot < 14; ++spot) game.AddShip(spot);
    WeaponLevel = 2;
    LaserAmmo = 1000000;
}

float Rnd(double low, double high) { return static_cast<float>(platform::Rnd(low, high)); }

// Keeps everything in flight: free shots relaunched, the particle pool and
// trails refilled, the ships kept alive. Not part of the measured time.
void Refill() {
    gameState = STATE_PLAY;
    for (int i = 0; i < 40; ++i) {
        if (const auto shot = PlayerBulletPool.Acquire()) {
            shot->Launch(CurrentPlayer, PlayerBulletImage, {0, 32}, Rnd(60, 120) * Degrees, 16, 1, 1);
            shot->Location({Rnd(50, 1086), Rnd(150, 400)});
        }
        if (const auto shot = AttackerBulletPool.Acquire()) {
            shot->Launch(SpiderBulletImage, CurrentPlayer, Rnd(60, 120));
            shot->Location({Rnd(50, 1086), Rnd(300, 500)});
        }
        if (const auto shell = TankBulletPool.Acquire()) {
            shell->Launch(CurrentPlayer, 17, static_cast<int>(Rnd(60, 120)));
            shell->Location({Rnd(50, 1086), Rnd(300, 500)});
        }
    }
    // An enemy shot close to the current ship keeps the laser busy.
    if (const auto near = AttackerBulletPool.Item(0); near && near->Enabled()) {
        near->Location(CurrentPlayer->Location() + platform::Vec2f{40, 120});
    }
    for (int i = 0; i < 12; ++i) ExplosionEmitter->Play(Rnd(100, 1036), Rnd(150, 500), 1.0f, -1, 0);
    TrailParticle::Create(16, Rnd(100, 1036), Rnd(150, 500), 1.0f);
    for (const auto& object : GameLayer->GetAllLayerObjects(true, true)) {
        if (object->ScoreSystem) object->ScoreSystem->Energy = 1000;
    }
}

struct FrameTimes {
    std::vector<double> update;  // update + render submission, ms
    std::vector<double> updateOnly;
    std::vector<double> cpu;    // the same, in CPU time of the main thread
    std::vector<double> flush;  // the batched drawing through GL, ms
    std::vector<int> drawCalls;
    int particles = 0, shots = 0, ships = 0;
    bool laser = false;
};

// One frame as the screen manager runs it, with the targeting that the
// update would run with enemies in play; the update and render are timed.
void TimedFrame(gamedriver::GameDriver& game, FrameTimes& times) {
    Refill();
    game.Tick();
    platform::Canvas& canvas = benchsupport::StartFrame();
    const Clock::time_point start = Clock::now();
    const double cpuStart = ThreadCpuMs();
    GameScreen->OnUpdate();
    // No enemy keeps the level open yet: the update has just turned to level-up.
    gameState = STATE_PLAY;
    const Clock::time_point updated = Clock::now();
    UpdateClosestLaserTarget(GameLayer.get());
    UpdateClosestLaserTarget(BulletsLayer.get());
    UpdateClosestTrackerTarget(GameLayer.get());
    UpdateLaser();
    GameScreen->OnRender(canvas);
    const Clock::time_point submitted = Clock::now();
    times.cpu.push_back(ThreadCpuMs() - cpuStart);
    canvas.Flush();
    times.update.push_back(Ms(submitted - start));
    times.updateOnly.push_back(Ms(updated - start));
    times.flush.push_back(Ms(Clock::now() - submitted));
    times.drawCalls.push_back(canvas.DrawCalls());
}

void Count(FrameTimes& times) {
    times.particles = 0;
    for (const int count : ParticleCounts) times.particles += count;
    times.shots = 0;
    for (int i = 0; i < PlayerBulletPool.Count; ++i) times.shots += PlayerBulletPool.Item(i)->Enabled();
    for (int i = 0; i < AttackerBulletPool.Count; ++i) times.shots += AttackerBulletPool.Item(i)->Enabled();
    for (int i = 0; i < TankBulletPool.Count; ++i) times.shots += TankBulletPool.Item(i)->Enabled();
    times.ships = ShipsAlive;
    times.laser = PlayerLaser->Enabled();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void MeasureFrames() {
    gamedriver::GameDriver game;
    BuildScene(game);
    FrameTimes warmUp;
    for (int i = 0; i < 60; ++i) TimedFrame(game, warmUp);
    FrameTimes times;
    int laserFrames = 0;
    for (int i = 0; i < 1000; ++i) {
        TimedFrame(game, times);
        laserFrames += PlayerLaser->Enabled();
    }
    Count(times);
    const auto [fewest, most] = std::minmax_element(times.drawCalls.begin(), times.drawCalls.end());
    std::printf(
        "busiest scene: %d ships, %d of 40 shots in flight, %d of 256 particles live, laser on in %d of "
        "1000 frames\n",
        times.ships, times.shots, times.particles, laserFrames);
    std::printf("update + render submission per frame: median %.3f ms, worst %.3f ms (1000 frames)\n",
                Median(times.update), *std::max_element(times.update.begin(), times.update.end()));
    std::printf("  in CPU time of the main thread: median %.3f ms, worst %.3f ms\n", Median(times.cpu),
                *std::max_element(times.cpu.begin(), times.cpu.end()));
    std::printf("  of which the update: median %.3f ms, worst %.3f ms\n", Median(times.updateOnly),
                *std::max_element(times.updateOnly.begin(), times.updateOnly.end()));
    std::printf("draw calls per frame: %d to %d\n", *fewest, *most);
    std::printf("flush through the software GL per frame: median %.3f ms\n", Median(times.flush));
    std::fflush(stdout);
}

// The same frame under Google Benchmark's timing, for comparisons.
void BusiestFrame(benchmark::State& state) {
    gamedriver::GameDriver game;
    BuildScene(game);
    FrameTimes times;
    for (auto _ : state) TimedFrame(game, times);
    state.counters["update_ms"] = Median(times.update);
    state.counters["draw_calls"] = times.drawCalls.empty() ? 0 : times.drawCalls.back();
}
BENCHMARK(BusiestFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::SetUpHeadless();
    MeasureFrames();
    return benchsupport::RunBenchmarks(argc, argv);
}
