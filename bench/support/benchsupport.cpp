/*
 * Sets up and serves the benchmark programs: headless defaults, the calling thread's CPU clock,
 * frame start and presentation, the Google Benchmark runner, and readings of /proc for memory and
 * load. PresentFrame and FinishFrame both ask SDL for the current video driver, and under
 * "offscreen" they wait with glFinish rather than relying on a swap.
 */
#include "support/benchsupport.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/gl.h"

namespace benchsupport {

void SetUpHeadless() {
    // An overwrite flag of 0 keeps any value already in the environment, so SDL_VIDEODRIVER=x11
    // under xvfb-run still applies.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (!std::getenv("ZANDROVIA_ASSETS")) platform::SetAssetsDir(platform::AppDir() + "../assets/");
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // For example, 2 s and 500000 ns give 2000.5 ms.
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

platform::Canvas& StartFrame() {
    platform::Window& window = *platform::AppInstance::Instance()->MainWindow();
    platform::Canvas& canvas = window.GetCanvas();
    canvas.ResetDrawCalls();
    canvas.ClearMatrix();
    canvas.Viewport(window.Frame());
    canvas.Scissor({});
    canvas.Clear(window.ClearColor());
    return canvas;
}

void PresentFrame() {
    platform::AppInstance* app = platform::AppInstance::Instance();
    platform::Window* window = app != nullptr ? app->MainWindow() : nullptr;
    if (window == nullptr) return;
    window->GetCanvas().Flush();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "offscreen") == 0) {
        platform::gl::Finish();
    } else {
        SDL_GL_SwapWindow(static_cast<SDL_Window*>(window->SdlWindow()));
    }
}

int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

std::string VideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "none";
}

bool OnDisplay() { return VideoDriver() != "offscreen"; }

void FinishFrame() {
    // The Available check keeps glFinish from being called before any GL context exists.
    if (!OnDisplay() && platform::gl::Available()) platform::gl::Finish();
}

double StatusMb(const std::string& key) {
    const std::string status = platform::LoadString("/proc/self/status");
    const std::size_t at = status.find(key + ":");
    if (at == std::string::npos) return 0;
    // atof skips the spaces after "Key:" and stops at " kB": "VmRSS:  153600 kB" gives 153600 /
    // 1024 = 150 MB.
    return std::atof(status.c_str() + at + key.size() + 1) / 1024.0;
}

std::string LoadAverage() {
    const std::string line = platform::LoadString("/proc/loadavg");
    std::size_t end = 0;
    // Each search starts just past the previous space: in "1.02 0.87 0.66 1/234 5678" the spaces
    // are found at 4, 9 and 14, giving "1.02 0.87 0.66". With fewer spaces, end becomes npos and
    // the whole line is returned.
    for (int field = 0; field < 3 && end != std::string::npos; ++field) end = line.find(' ', end + (field > 0));
    return line.substr(0, end);
}

}  // namespace benchsupport
