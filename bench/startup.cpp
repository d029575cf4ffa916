// Start-up: the time from the program's start to its first frame, the CPU
// time of every loader frame (one load step each) and of the first 120 Game
// frames, the memory on the way; then the idle tutorial screen (the first
// level of a new player, nothing touched) for ten seconds at 60 frames a
// second: the CPU share of the whole process and of its threads; last, the
// cost of the heaviest single loads, repeated.
//
// Frames are presented as a player gets them: run it under a virtual X
// display (xvfb-run, SDL_VIDEODRIVER=x11), where each swap waits for its
// frame. With the offscreen driver GL is finished after every frame instead.
// The program starts with a fresh home folder (no preferences: the tutorial).
//
// Goals: first frame under 300 ms; no loader frame and none of the first 120
// Game frames over 16 ms of CPU (one frame at 60 Hz); the idle tutorial
// screen at most 40% of a core for the whole process with the software
// renderer, the program's own threads (all but the GL driver's) under 3%.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/files.h"
#include "support/benchsupport.h"
#include "zandrovia/globals.h"
#include "zandrovia/localization/localization.h"
#include "zandrovia/shell/loader.h"
#include "zandrovia/zandrovia.h"

namespace {

using Clock = std::chrono::steady_clock;
using benchsupport::StatusMb;
using benchsupport::ThreadCpuMs;

using benchsupport::Ms;

// One pass of the main loop that draws a frame, presented; its wall and CPU time.
struct FrameTime {
    double wall = 0;
    double cpu = 0;
};

FrameTime RunFrame(platform::AppInstance& app) {
    const Clock::time_point start = Clock::now();
    const double cpuStart = ThreadCpuMs();
    app.RequestRender();
    app.Step();
    benchsupport::FinishFrame();
    return {Ms(Clock::now() - start), ThreadCpuMs() - cpuStart};
}

// The CPU time in ms of every thread of the process so far, by thread: the
// main thread, the GL driver's (Mesa names them after the driver, such as
// "llvmpipe-0") and the others, by name.
struct ThreadTimes {
    double main = 0;
    double driver = 0;
    std::map<std::string, double> others;
};

ThreadTimes ReadThreadTimes() {
    ThreadTimes times;
    const std::string self = std::to_string(getpid());
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return times;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        const std::string task = std::string("/proc/self/task/") + entry->d_name;
        // The thread's time on a CPU in ns is the first field of its schedstat.
        const std::optional<std::string> schedstat = platform::TryLoadString(task + "/schedstat");
        if (!schedstat) continue;
        const double ms = std::atof(schedstat->c_str()) / 1e6;
        std::string name = platform::TryLoadString(task + "/comm").value_or("");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        if (self == entry->d_name) {
            times.main += ms;
        } else if (name.rfind("llvmpipe", 0) == 0 || name.rfind("softpipe", 0) == 0) {
            times.driver += ms;
        } else {
            times.others[name] += ms;
        }
    }
    closedir(tasks);
    return times;
}

double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs the real start-up once and the loader to its end, printing the figures.
void MeasureStartUp() {
    std::printf("load average at the start: %s\n", benchsupport::LoadAverage().c_str());
    const Clock::time_point start = Clock::now();
    InitGameModule();
    const double modules = Ms(Clock::now() - start);
    // The application object (SDL and the GL context; the audio device opens
    // in the pass after the first frame) on its own.
    const auto ownApp = std::make_unique<platform::AppInstance>();
    const double application = Ms(Clock::now() - start);
    const double applicationMb = StatusMb("VmRSS");
    StartGame();
    const double window = Ms(Clock::now() - start);
    std::printf("video driver: %s%s\n", benchsupport::VideoDriver().c_str(),
                benchsupport::OnDisplay() ? "" : " (frames finished with glFinish)");
    platform::AppInstance& app = *platform::AppInstance::Instance();
    // The loader's and the game's frames are timed by their own work, not
    // held to 60 a second.
    app.FramePacing(false);
    Loader* loader = AppWindow->LoaderScreen();
    const FrameTime first = RunFrame(app);
    const double firstFrame = Ms(Clock::now() - start);
    const double firstFrameMb = StatusMb("VmRSS");
    std::printf(
        "start-up: modules %.1f ms, application object %.1f ms, preferences, language, texts and window "
        "%.1f ms, first frame %.1f ms (CPU %.1f ms)\n",
        modules, application - modules, window - application, first.wall, first.cpu);

    // The main thread's CPU time beside the wall time: on a busy machine
    // the wall time of a frame also counts the time other programs ran.
    double total = 0, totalCpu = 0, slowestCpu = first.cpu;
    int slowestFrame = 1, frames = 1, over = first.cpu > 16;
    while (AppWindow->CurrentScreen() == loader) {
        const int before = loader->Loaded;
        const FrameTime frame = RunFrame(app);
        ++frames;
        total += frame.wall;
        totalCpu += frame.cpu;
        if (frame.cpu > 16) {
            ++over;
            if (loader->Loaded > before) {
                std::printf("  loader frame %d, step %d: CPU %.1f ms (%.1f ms)\n", frames, loader->Loaded, frame.cpu,
                            frame.wall);
            } else {
                std::printf("  loader frame %d, no step: CPU %.1f ms (%.1f ms)\n", frames, frame.cpu, frame.wall);
            }
        }
        if (frame.cpu > slowestCpu) {
            slowestCpu = frame.cpu;
            slowestFrame = frames;
        }
    }
    std::printf("start-up to first frame: %.1f ms\n", firstFrame);
    std::printf(
        "loader: %d frames for %d steps, %.1f ms in all (CPU %.1f ms); slowest frame %d: CPU %.1f ms; "
        "%d frames over 16 ms of CPU\n",
        frames, loader->Steps, total, totalCpu, slowestFrame, slowestCpu, over);

    // The first 120 frames of the Game screen: the first builds the world
    // and the first level, the first ones draw every sprite for the first time.
    std::vector<double> game;
    for (int k = 0; k < 120; ++k) {
        const FrameTime frame = RunFrame(app);
        game.push_back(frame.cpu);
        if (frame.cpu > 16) std::printf("  Game frame %d: CPU %.1f ms (%.1f ms)\n", k + 1, frame.cpu, frame.wall);
    }
    const auto worst = std::max_element(game.begin(), game.end());
    std::printf("first 120 Game frames: first CPU %.1f ms, slowest frame %d: CPU %.1f ms; %d frames over 16 ms\n",
                game.front(), static_cast<int>(worst - game.begin()) + 1, *worst,
                static_cast<int>(std::count_if(game.begin(), game.end(), [](double ms) { return ms > 16; })));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "resident memory: %.1f MB after the application object, %.1f MB after the first frame, "
        "%.1f MB after loading and 120 Game frames\n",
        applicationMb, firstFrameMb, StatusMb("VmRSS"));
    std::printf(
        "peak resident memory so far: %.1f MB (now %.1f MB of the program's own memory, %.1f MB of "
        "mapped files: the libraries, the GL driver's above all)\n",
        static_cast<double>(usage.ru_maxrss) / 1024.0, StatusMb("RssAnon"), StatusMb("RssFile"));
    std::fflush(stdout);

    // The idle tutorial screen, as a player who has not touched anything
    // yet sees it: paced to 60 frames a second by the program itself.
    app.FramePacing(true);
    const ThreadTimes threadsBefore = ReadThreadTimes();
    const double processBefore = ProcessCpuMs();
    const Clock::time_point idleStart = Clock::now();
    int idleFrames = 0;
    while (Ms(Clock::now() - idleStart) < 10000) {
        app.RequestRender();
        app.Step();
        benchsupport::FinishFrame();
        ++idleFrames;
    }
    const double wall = Ms(Clock::now() - idleStart);
    const double process = ProcessCpuMs() - processBefore;
    const ThreadTimes threads = ReadThreadTimes();
    double others = 0;
    for (const auto& [name, ms] : threads.others) {
        const auto before = threadsBefore.others.find(name);
        others += ms - (before != threadsBefore.others.end() ? before->second : 0);
    }
    const double main = threads.main - threadsBefore.main, driver = threads.driver - threadsBefore.driver;
    std::printf(
        "idle tutorial screen: %d frames in %.1f s (%.1f a second); CPU share of one core: process %.1f%%, "
        "main thread %.1f%%, GL driver threads %.1f%%, other threads %.1f%%; the program's own threads "
        "(all but the GL driver's) %.1f%%\n",
        idleFrames, wall / 1000, idleFrames * 1000 / wall, 100 * process / wall, 100 * main / wall, 100 * driver / wall,
        100 * others / wall, 100 * (main + others) / wall);
    std::printf("  other threads:");
    for (const auto& [name, ms] : threads.others) std::printf(" %s", name.c_str());
    std::printf("\nload average at the end: %s\n", benchsupport::LoadAverage().c_str());
    std::fflush(stdout);
}

void SpiderAnimation(benchmark::State& state) {
    const platform::Color tint = state.range(0) ? platform::Color{1, 1, 1, 1} : platform::Color{0, 0, 0, 0};
    for (auto _ : state) benchmark::DoNotOptimize(LoadAnimation("asset::sprites/spider/frame.png", 66, tint));
}
BENCHMARK(SpiderAnimation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// MusicTrack/0 decodes the track whole; MusicTrack/1 opens it for streaming, as the loader does.
void MusicTrack(benchmark::State& state) {
    const auto mode = state.range(0) ? platform::Sound::Streamed : platform::Sound::Whole;
    for (auto _ : state) benchmark::DoNotOptimize(platform::Sound::Load("asset::music/technosonavista.ogg", mode));
}
BENCHMARK(MusicTrack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The loader's heaviest sound steps: the longest effect and voice, decoded whole.
void SoundEffect(benchmark::State& state) {
    const char* path = state.range(0) ? "asset::sfx/voices/gratz.ogg" : "asset::sfx/explosion2.wav";
    for (auto _ : state) benchmark::DoNotOptimize(platform::Sound::Load(path));
    state.SetLabel(path);
}
BENCHMARK(SoundEffect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void LocalizeKey(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(morvane::locale::Localize("tut_takecare"));
}
BENCHMARK(LocalizeKey);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::SetUpHeadless();
    // A fresh home folder: no preferences, so the game starts with the tutorial.
    char home[] = "/tmp/zandrovia-bench-XXXXXX";
    if (!mkdtemp(home)) return 1;
    setenv("HOME", home, 1);
    MeasureStartUp();
    std::filesystem::remove_all(home);
    return benchsupport::RunBenchmarks(argc, argv);
}
