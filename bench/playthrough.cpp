// A whole game of every level, as a player goes through it: the program
// starts (fresh home folder, so the tutorial comes first), and each level
// is played for five seconds, then everything it schedules (waves, tanks,
// bosses) is brought into play at once and played for four more seconds,
// and the level is cleared: the real level-up sequence (banner, wait, fade
// out, the next level built, fade in) runs into the next level, 21 changes
// in all (the last from level 20 back to level 1). The ships are kept from
// wearing down. Measured: the CPU time of the main thread per frame in play
// and in each level change, the frames over 16 ms, and the resident memory
// (now and its peak) after each level.
//
// Frames are presented as a player gets them: run it under a virtual X
// display (xvfb-run, SDL_VIDEODRIVER=x11), where each swap waits for its
// frame. With the offscreen driver GL is finished after every frame instead.
//
// Goals: no frame over 16 ms of CPU through every level change; peak
// resident memory under 150 MB through the whole game (under Xvfb).
//
// With ZANDROVIA_SCREENSHOTS naming a folder, screenshots of the tutorial,
// level 14, the spider (level 5) and both bosses (level 20) are saved there
// afterwards, each level built afresh with the random numbers from their
// start, so that two builds of the program give the same pictures; with
// ZANDROVIA_COMPARE naming the folder of an earlier build's screenshots,
// each is compared with its namesake pixel by pixel (the differing pixels,
// their bounding box and the largest difference; <name>-diff.png marks them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/scoresystem.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/image.h"
#include "support/benchsupport.h"
#include "support/testsupport.h"
#include "zandrovia/constants.h"
#include "zandrovia/driver/gamedriver.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/levels.h"
#include "zandrovia/objectkind.h"
#include "zandrovia/zandrovia.h"

namespace {

using benchsupport::ThreadCpuMs;

// The slowest frames of a span of play.
struct Span {
    int frames = 0;
    int over = 0;  // frames over 16 ms of CPU
    double worst = 0;
    int worstFrame = 0;

    void Add(double cpu) {
        ++frames;
        over += cpu > 16;
        if (cpu > worst) {
            worst = cpu;
            worstFrame = frames;
        }
    }
};

struct Bosses {
    int spider = 0;
    int saucer = 0;
};

// Every ship's energy topped up (a crusher, a rocket or the beam still takes one).
void TopUpShips(Bosses& seen) {
    bool spider = false, saucer = false;
    ForEachObject(GameLayer.get(), [&](const kestrum::scenegraph::LayerObjectPtr& object) {
        switch (KindOf(object.get())) {
            case ObjectKind::Player:
                if (object->ScoreSystem) object->ScoreSystem->Energy = 1000;
                break;
            case ObjectKind::Spider: spider = spider || object->Enabled(); break;
            case ObjectKind::Saucer: saucer = saucer || object->Enabled(); break;
            default: break;
        }
    });
    seen.spider += spider;
    seen.saucer += saucer;
}

// One presented frame, its CPU time added to the span.
void TimedFrame(gamedriver::GameDriver& game, Span& span, Bosses& seen) {
    TopUpShips(seen);
    const double start = ThreadCpuMs();
    game.Frame();
    benchsupport::FinishFrame();
    span.Add(ThreadCpuMs() - start);
}

bool Playing() { return gameState < STATE_COMPLETED; }

void PlayThrough(gamedriver::GameDriver& game) {
    platform::AppInstance& app = testsupport::App();
    app.FramePacing(false);
    std::printf("video driver: %s%s; load average at the start: %s\n", benchsupport::VideoDriver().c_str(),
                benchsupport::OnDisplay() ? "" : " (frames finished with glFinish)",
                benchsupport::LoadAverage().c_str());
    std::printf("after start-up and loading: %.1f MB resident, peak %.1f MB\n",
                gamedriver::GameDriver::ResidentKb() / 1024.0, gamedriver::GameDriver::PeakResidentKb() / 1024.0);
    // A new game, as the program starts one: the tutorial.
    gameState = STATE_NEW_GAME;
    Span start;
    Bosses seen;
    for (int k = 0; k < 3; ++k) TimedFrame(game, start, seen);
    std::printf("new game: worst frame CPU %.1f ms\n", start.worst);
    Span allPlay, allChanges;
    for (int level = 0; level < LevelCount && Playing(); ++level) {
        Span play, change;
        for (int k = 0; k < 300 && Playing(); ++k) TimedFrame(game, play, seen);
        game.Skip(75000);
        for (int k = 0; k < 240 && Playing(); ++k) TimedFrame(game, play, seen);
        if (!Playing()) break;
        gameState = STATE_LEVEL_UP;
        for (int k = 0; k < 400 && Playing(); ++k) {
            TimedFrame(game, change, seen);
            if (gameState == STATE_PLAY) break;
        }
        std::printf(
            "level %2d: play worst %5.1f ms (%d over 16 ms); change to level %2d: %d frames, worst %5.1f ms "
            "(frame %d), %d over 16 ms; %.1f MB resident, peak %.1f MB\n",
            level, play.worst, play.over, levelIndex, change.frames, change.worst, change.worstFrame, change.over,
            gamedriver::GameDriver::ResidentKb() / 1024.0, gamedriver::GameDriver::PeakResidentKb() / 1024.0);
        std::fflush(stdout);
        for (const Span* span : {&play, &change}) {
            Span& all = span == &play ? allPlay : allChanges;
            all.frames += span->frames;
            all.over += span->over;
            all.worst = std::max(all.worst, span->worst);
        }
    }
    if (!Playing()) std::printf("the game ended early (state %d)\n", gameState);
    std::printf("frames with a spider in play: %d, with the saucer: %d\n", seen.spider, seen.saucer);
    std::printf("in play: %d frames, worst CPU %.1f ms, %d over 16 ms\n", allPlay.frames, allPlay.worst, allPlay.over);
    std::printf("level changes: %d frames, worst CPU %.1f ms, %d over 16 ms\n", allChanges.frames, allChanges.worst,
                allChanges.over);
    std::printf(
        "peak resident memory through the whole game: %.1f MB (now %.1f MB: %.1f MB of the program's own "
        "memory, %.1f MB of mapped files); load average at the end: %s\n",
        gamedriver::GameDriver::PeakResidentKb() / 1024.0, gamedriver::GameDriver::ResidentKb() / 1024.0,
        benchsupport::StatusMb("RssAnon"), benchsupport::StatusMb("RssFile"), benchsupport::LoadAverage().c_str());
    std::fflush(stdout);
}

// Pixel-by-pixel comparison of a screenshot with its namesake of an earlier build.
void Compare(const std::string& path, const std::string& earlier) {
    const platform::PixmapPtr now = platform::Pixmap::Load(path);
    const platform::PixmapPtr before = platform::Pixmap::Load(earlier);
    if (!now || !before || now->Width() != before->Width() || now->Height() != before->Height()) {
        std::printf("  compare: %s missing or of another size\n", earlier.c_str());
        return;
    }
    int differing = 0, visible = 0, largest = 0;
    platform::Recti box{now->Width(), now->Height(), 0, 0};
    platform::Pixmap marks(now->Width(), now->Height());
    for (int y = 0; y < now->Height(); ++y) {
        for (int x = 0; x < now->Width(); ++x) {
            const std::uint32_t a = now->GetPixelARGB(x, y), b = before->GetPixelARGB(x, y);
            // The picture dimmed, the differing pixels red on it.
            const std::uint32_t dim = (a >> 2) & 0x3f3f3fu;
            marks.SetPixelARGB(x, y, 0xff000000u | dim);
            if (a == b) continue;
            int difference = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                difference = std::max(difference, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
            }
            ++differing;
            visible += difference > 8;
            largest = std::max(largest, difference);
            box = {std::min(box.min.x, x), std::min(box.min.y, y), std::max(box.max.x, x + 1),
                   std::max(box.max.y, y + 1)};
            marks.SetPixelARGB(x, y, 0xffff0000u);
        }
    }
    if (differing == 0) {
        std::printf("  compare: identical to %s\n", earlier.c_str());
        return;
    }
    const std::string diff = path.substr(0, path.size() - 4) + "-diff.png";
    marks.Save(diff);
    std::printf(
        "  compare: %d pixels differ (%d by more than 8 of 255), largest difference %d, within (%d,%d)-(%d,%d); "
        "marked in %s\n",
        differing, visible, largest, box.min.x, box.min.y, box.max.x, box.max.y, diff.c_str());
}

// Level built afresh (with skip ms of its schedule brought forward) and
// shot after each of the frame counts: <name>-<frames>.png.
void Shoot(gamedriver::GameDriver& game, const std::string& name, int level, int skip, std::vector<int> shots) {
    const char* folder = std::getenv("ZANDROVIA_SCREENSHOTS");
    if (!folder || !*folder) return;
    game.Reset();
    levelIndex = level;
    Levels[static_cast<std::size_t>(level)]();
    if (skip > 0) game.Skip(skip);
    Bosses seen;
    Span span;
    for (int frame = 1; frame <= shots.back(); ++frame) {
        TimedFrame(game, span, seen);
        if (std::find(shots.begin(), shots.end(), frame) == shots.end()) continue;
        char file[64];
        std::snprintf(file, sizeof file, "%s-%03d.png", name.c_str(), frame);
        const std::string path = std::string(folder) + "/" + file;
        std::printf("screenshot: %s%s\n", path.c_str(), game.Screenshot(path) ? "" : " (not written)");
        if (const char* earlier = std::getenv("ZANDROVIA_COMPARE"); earlier && *earlier) {
            Compare(path, std::string(earlier) + "/" + file);
        }
        std::fflush(stdout);
    }
}

void Screenshots(gamedriver::GameDriver& game) {
    Shoot(game, "tutorial", 0, 0, {30, 150});
    Shoot(game, "level14", 14, 75000, {30, 150});
    // The spider comes down into view and is shot at (its flash frames).
    Shoot(game, "spider", 5, 75000, {150, 165, 180});
    Shoot(game, "bosses", 20, 75000, {150, 165, 180});
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::SetUpHeadless();
    {
        gamedriver::GameDriver game;
        PlayThrough(game);
        Screenshots(game);
    }
    return benchsupport::RunBenchmarks(argc, argv);
}
