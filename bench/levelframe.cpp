// The play screen's frame in the wave levels at their fullest: each level is
// built, the clock is moved past its last scheduled start so that every
// tank, attacker wave and boss is in play at once, and the frames that
// follow are timed as in the frame benchmark (the CPU time of the Game
// screen's update and render submission, and the draw calls per frame).
// The ships are kept from dying so that play goes on. A short run of every
// level finds the busiest one (the most enemies in play), which is then
// measured over 1,000 frames: the median, the 99th percentile and the worst
// frame, and the draw calls per frame.
//
// Every frame is presented as a player gets it (benchsupport::PresentFrame):
// swapped onto the display under a virtual X display, where the swap waits
// for the frame (xvfb-run with SDL_VIDEODRIVER=x11), or ended by glFinish
// with the offscreen driver. Frames that are never presented queue up in the
// driver, which then grows without bound and times the frames too kindly.
// The presenting is not part of the frame's CPU time; its wall time is
// reported apart.
//
// Goals: a median under 0.5 ms and a 99th percentile under 1 ms per frame
// (update + render submission), and at most 30 draw calls in every frame.
//
// With ZANDROVIA_SCREENSHOTS set to a folder, the busiest level is also
// built afresh and shot after 30, 90 and 150 frames, and the last level,
// where both bosses come, after 30, 300 and 600 frames (the spiders have
// walked down and fire by then) (level<n>-<frame>.png); the random numbers
// start over with every build, so two builds of the program can be compared
// picture by picture.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/scoresystem.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "support/benchsupport.h"
#include "zandrovia/constants.h"
#include "zandrovia/driver/gamedriver.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/levels.h"
#include "zandrovia/objectkind.h"
#include "zandrovia/zandrovia.h"

namespace {

using benchsupport::ThreadCpuMs;

struct Frames {
    std::vector<double> cpu;
    std::vector<double> update;
    // Wall time of the frame's last batch and its presenting, ms.
    std::vector<double> present;
    std::vector<int> drawCalls;
    int enemies = 0;
    int ships = 0;
};

// The value that the given fraction of the values does not exceed (the
// nearest rank); 0 for no values.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double Median(const std::vector<double>& values) { return Percentile(values, 0.5); }

double Worst(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Level n with everything it schedules in play.
void BuildFullLevel(gamedriver::GameDriver& game, int level) {
    game.Reset();
    levelIndex = level;
    Levels[static_cast<std::size_t>(level)]();
    game.Skip(75000);
    game.Frame();
}

// The ships cannot be worn down (a crusher, a rocket or the beam still
// takes one). Not part of the measured time.
void KeepShipsAlive() {
    ForEachObject(GameLayer.get(), [](const kestrum::scenegraph::LayerObjectPtr& object) {
        if (KindOf(object.get()) == ObjectKind::Player && object->ScoreSystem) object->ScoreSystem->Energy = 1000;
    });
}

// Nor can the bosses, in the pictures: the ships kept alive would wear them
// down as they walk down through the squadron's rows. A ship that meets one
// is lost.
void KeepBossesAlive() {
    ForEachObject(GameLayer.get(), [](const kestrum::scenegraph::LayerObjectPtr& object) {
        const ObjectKind kind = KindOf(object.get());
        if ((kind == ObjectKind::Spider || kind == ObjectKind::Saucer) && object->ScoreSystem) {
            object->ScoreSystem->Energy = 100000;
        }
    });
}

// One frame as the screen manager runs it, presented; the update and the
// render submission are timed.
void TimedFrame(gamedriver::GameDriver& game, Frames& frames) {
    KeepShipsAlive();
    game.Tick();
    platform::Canvas& canvas = benchsupport::StartFrame();
    const double start = ThreadCpuMs();
    GameScreen->OnUpdate();
    const double updated = ThreadCpuMs();
    GameScreen->OnRender(canvas);
    frames.cpu.push_back(ThreadCpuMs() - start);
    frames.update.push_back(updated - start);
    const auto presenting = std::chrono::steady_clock::now();
    benchsupport::PresentFrame();
    frames.present.push_back(benchsupport::Ms(std::chrono::steady_clock::now() - presenting));
    frames.drawCalls.push_back(canvas.DrawCalls());
}

Frames Measure(gamedriver::GameDriver& game, int level, int count) {
    BuildFullLevel(game, level);
    Frames warmUp;
    for (int i = 0; i < 30; ++i) TimedFrame(game, warmUp);
    Frames frames;
    frames.enemies = CountAttackers(GameLayer.get());
    for (int i = 0; i < count && gameState == STATE_PLAY; ++i) TimedFrame(game, frames);
    frames.ships = ShipsAlive;
    return frames;
}

// How a frame reaches the display: the video driver's swap, or glFinish.
const char* PresentedBy() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::string(driver) == "offscreen" ? "glFinish" : "swap";
}

// Level n built afresh and shot after each of the frame counts.
void Shoot(gamedriver::GameDriver& game, const std::string& folder, int level, const std::vector<int>& shots) {
    BuildFullLevel(game, level);
    for (int frame = 1; frame <= shots.back(); ++frame) {
        KeepShipsAlive();
        KeepBossesAlive();
        game.Frame();
        if (std::find(shots.begin(), shots.end(), frame) == shots.end()) continue;
        const std::string path = folder + "/level" + std::to_string(level) + "-" + std::to_string(frame) + ".png";
        std::printf("screenshot: %s%s\n", path.c_str(), game.Screenshot(path) ? "" : " (not written)");
    }
    std::fflush(stdout);
}

void MeasureLevels() {
    gamedriver::GameDriver game;
    // The busiest level has the most enemies in play (the frame times of
    // a short run are too close to tell levels 13 and 14 apart).
    int busiest = 1;
    int most = 0;
    for (int level = 1; level < LevelCount; ++level) {
        const Frames frames = Measure(game, level, 120);
        std::printf("level %2d: %3d enemies in play, median %.3f ms, %d draw calls\n", level, frames.enemies,
                    Median(frames.cpu), frames.drawCalls.empty() ? 0 : frames.drawCalls.back());
        if (frames.enemies > most) {
            most = frames.enemies;
            busiest = level;
        }
    }
    const Frames frames = Measure(game, busiest, 1000);
    const std::vector<double> calls(frames.drawCalls.begin(), frames.drawCalls.end());
    const auto over = std::count_if(calls.begin(), calls.end(), [](double n) { return n > 30; });
    std::printf("busiest level: %d, %d enemies in play at the start, %d ships left after %zu frames\n", busiest,
                frames.enemies, frames.ships, frames.cpu.size());
    std::printf(
        "update + render submission per frame, CPU time of the main thread: median %.3f ms, "
        "99th percentile %.3f ms, worst %.3f ms\n",
        Median(frames.cpu), Percentile(frames.cpu, 0.99), Worst(frames.cpu));
    std::printf("  of which the update: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n",
                Median(frames.update), Percentile(frames.update, 0.99), Worst(frames.update));
    std::printf("draw calls per frame: median %.0f, most %.0f, %td frames over 30\n", Median(calls), Worst(calls),
                over);
    std::printf("presenting (last batch, then %s), wall time: median %.3f ms, 99th percentile %.3f ms\n", PresentedBy(),
                Median(frames.present), Percentile(frames.present, 0.99));
    std::fflush(stdout);

    const char* folder = std::getenv("ZANDROVIA_SCREENSHOTS");
    if (!folder || !*folder) return;
    Shoot(game, folder, busiest, {30, 90, 150});
    Shoot(game, folder, LevelCount - 1, {30, 300, 600});
}

// The busiest level's frame (level 14: every wave of level 13 with more
// tanks and launchers) under Google Benchmark's timing.
void FullLevelFrame(benchmark::State& state) {
    gamedriver::GameDriver game;
    BuildFullLevel(game, static_cast<int>(state.range(0)));
    Frames frames;
    for (auto _ : state) TimedFrame(game, frames);
    state.counters["cpu_ms"] = Median(frames.cpu);
    state.counters["draw_calls"] = frames.drawCalls.empty() ? 0 : frames.drawCalls.back();
}
BENCHMARK(FullLevelFrame)->Arg(14)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::SetUpHeadless();
    MeasureLevels();
    return benchsupport::RunBenchmarks(argc, argv);
}
