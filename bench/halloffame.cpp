// The pause menu and a misbehaving score service. With the hall of fame of
// a reply of just under 64 KB (the reply cap) holding 8,184 entries:
// the credits box's rebuild with that reply, then the menu's frame, the
// update of the pause root alone and the whole frame of the Game screen
// (update and render submission), with the number of widgets in the box.
// With a service that never answers (a local one on the loopback address):
// the frames of the pause button's click, which starts the download, and
// the frames that follow while the download waits (wall time).
//
// Goals: the menu's frame costs no more with such a reply than with a list
// of ten (under 1 ms for the pause root's update); no frame waits for the
// download (the click's frames and the worst frame after it as long as a
// frame without a download).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "kestrum-gui/guilayer.h"
#include "support/benchsupport.h"
#include "zandrovia/constants.h"
#include "zandrovia/driver/gamedriver.h"
#include "zandrovia/globals.h"
#include "zandrovia/localscoreservice.h"
#include "zandrovia/ui/button.h"
#include "zandrovia/ui/creditbox.h"

// Befriended by CreditBox: reaches its rebuild, which opening the menu runs.
struct CreditBoxTestAccess {
    static void Init(CreditBox& box) { box.Init_(); }
};

namespace {

// A reply in the accepted form with count short entries ("99:X"), as a
// service that floods the list would send.
std::string Reply(int count) {
    std::string reply = R"({"success":true,"debugmsg":"GET ok","scores":[)";
    for (int i = 1; i <= count; ++i) reply += (i > 1 ? ",\"" : "\"") + std::to_string(99 - i % 90) + ":X\"";
    return reply + "]}";
}

// The pause menu open at the end of a game, its box rebuilt with the reply.
void OpenMenu(gamedriver::GameDriver& game, const std::string& reply) {
    game.Frame();
    GuiMode = GUI_MODE_PAUSE;
    manualPaused = false;
    Credits->HiscoreData = reply;
    CreditBoxTestAccess::Init(*Credits);
}

void BoxRebuild(benchmark::State& state) {
    gamedriver::GameDriver game;
    const std::string reply = Reply(static_cast<int>(state.range(0)));
    OpenMenu(game, reply);
    for (auto _ : state) {
        Credits->HiscoreData = reply;
        CreditBoxTestAccess::Init(*Credits);
    }
    state.counters["reply_kb"] = static_cast<double>(reply.size()) / 1024.0;
    state.counters["widgets"] = Credits->Members.Length();
}
BENCHMARK(BoxRebuild)->Arg(10)->Arg(8184)->Unit(benchmark::kMillisecond);

void PauseRootUpdate(benchmark::State& state) {
    gamedriver::GameDriver game;
    OpenMenu(game, Reply(static_cast<int>(state.range(0))));
    for (auto _ : state) GuiRoots[GUI_MODE_PAUSE]->Update();
    state.counters["widgets"] = Credits->Members.Length();
}
BENCHMARK(PauseRootUpdate)->Arg(10)->Arg(8184)->Unit(benchmark::kMicrosecond);

void MenuFrame(benchmark::State& state) {
    gamedriver::GameDriver game;
    OpenMenu(game, Reply(static_cast<int>(state.range(0))));
    for (auto _ : state) game.Frame();
    state.counters["widgets"] = Credits->Members.Length();
}
BENCHMARK(MenuFrame)->Arg(10)->Arg(8184)->Unit(benchmark::kMillisecond);

using benchsupport::Ms;

void MenuFramesWhileTheServiceStalls(benchmark::State& state) {
    testsupport::LocalScoreService service("stall");
    const std::string url = ScoreServiceUrl;
    ScoreServiceUrl = service.Url();
    gamedriver::GameDriver game;
    game.Frame();
    auto start = std::chrono::steady_clock::now();
    game.Click(*PauseButton);
    const double click = Ms(std::chrono::steady_clock::now() - start);
    double worst = 0;
    for (auto _ : state) {
        start = std::chrono::steady_clock::now();
        game.Frame();
        worst = std::max(worst, Ms(std::chrono::steady_clock::now() - start));
    }
    state.counters["click_3_frames_ms"] = click;
    state.counters["worst_frame_ms"] = worst;
    ScoreServiceUrl = url;
}
BENCHMARK(MenuFramesWhileTheServiceStalls)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchsupport::SetUpHeadless();
    return benchsupport::RunBenchmarks(argc, argv);
}
