// What every benchmark program does before and around its measurements.
#pragma once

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

}  // namespace benchsupport
