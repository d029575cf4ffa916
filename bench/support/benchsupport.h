// What every benchmark program does before and around its measurements.
#pragma once

#include <chrono>
#include <string>

namespace platform {
class Canvas;
}

namespace benchsupport {

// Headless devices (offscreen video, no sound card) unless the environment
// names others, and the build folder's assets unless ZANDROVIA_ASSETS names
// a folder (a benchmark sits one folder below the build folder's assets link).
void SetUpHeadless();

// The CPU time of the calling thread in ms (the wall clock counts the other
// programs of a shared machine too).
double ThreadCpuMs();

// A duration in ms.
inline double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Starts a frame in the main window as the application's render pass does
// before it runs the screen's render: the draw calls counted from 0, no
// matrix, the window's whole frame as the viewport, no scissor, the window
// cleared to its colour. Returns the window's canvas; needs a main window.
platform::Canvas& StartFrame();

// Ends a frame drawn into the main window as a player gets it: the batches
// are sent and the frame is swapped onto the display (a real or virtual X
// display), which waits until it is drawn; with the offscreen driver, where
// swapped frames would queue up in the driver without bound, glFinish waits
// for it instead. Nothing without a main window.
void PresentFrame();

// Google Benchmark's main: runs the benchmarks the command line selects;
// 1 on an argument it does not know.
int RunBenchmarks(int argc, char** argv);

// Waits until a frame the program has drawn and swapped itself is
// finished, as a player's display does. On a real (or virtual X) display
// the swap waits for the frame already; the offscreen driver's swap does
// not, and its frames would queue without bound (gigabytes of memory and
// times that flatter), so there GL is finished by hand. Call it after each
// frame a benchmark times, with GL available.
void FinishFrame();
// Whether frames go to a display whose swap waits for them ("x11" under
// Xvfb), rather than to the offscreen driver.
bool OnDisplay();
// The video driver in use, for the report.
std::string VideoDriver();

// A "VmRSS"-style line of /proc/self/status in MB (0 when unknown).
double StatusMb(const std::string& key);

// The machine's load averages of /proc/loadavg ("1.02 0.87 0.66").
std::string LoadAverage();

}  // namespace benchsupport
