// The hall of fame while the score service holds its reply, stalls or
// floods, played through the running Game screen (the headless game
// driver): the menu opens at once with the box's title, frames keep coming
// while the download waits, the list fills when the reply comes, the post
// after the name entry does not hold the game either, and a download the
// player no longer waits for (the menu closed, a new game) is ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrum-framework/taskmanager.h"
#include "kestrum-gui/guilabel.h"
#include "kestrum-gui/guilayer.h"
#include "platform/files.h"
#include "platform/input.h"
#include "zandrovia/constants.h"
#include "zandrovia/driver/gamedriver.h"
#include "zandrovia/globals.h"
#include "zandrovia/shell/scoreservice.h"
#include "zandrovia/ui/button.h"
#include "zandrovia/ui/creditbox.h"
#include "zandrovia/ui/emailkeyboard.h"
#include "zandrovia/ui/namekeyboard.h"
// The local score service is a Python program run with the system's wget: Linux only.
#ifndef _WIN32
#include <unistd.h>

#include "zandrovia/localscoreservice.h"

namespace {

using gamedriver::GameDriver;
using Clock = std::chrono::steady_clock;

// The downloaders running now.
std::vector<int> Downloaders() { return testsupport::ChildProcesses(::getpid(), "wget"); }

// The Game screen with a score service of the mode the test chooses; the
// state it changes is put back afterwards.
class HallOfFameWait : public ::testing::Test {
protected:
    void SetUp() override {
        savedUrl = ScoreServiceUrl;
        savedBounds = ScoreServiceBounds;
        NameDisplay->Text("");
        EmailDisplay->Text("");
    }
    void TearDown() override {
        StopScoreService();
        ScoreServiceUrl = savedUrl;
        ScoreServiceBounds = savedBounds;
        kestrum::framework::SetTasksPaused(false);
        GuiMode = GUI_MODE_PLAY;
        gameState = STATE_PLAY;
    }

    void Serve(const std::string& mode, int delayMs = 1000) {
        service.emplace(mode, R"([[9000,"NINA"],[4000,"OTTO"]])", delayMs);
        ScoreServiceUrl = service->Url();
    }

    // A picture of the screen with the hall of fame at the top of the box,
    // in ZANDROVIA_SCREENSHOTS (else a temporary folder); the box's scroll
    // is put back.
    void Picture(const std::string& name) {
        const char* dir = std::getenv("ZANDROVIA_SCREENSHOTS");
        const std::string folder = dir && *dir ? std::string(dir) + "/" : testsupport::TempDir();
        const float scroll = Credits->ScrollY;
        Credits->ScrollY = CreditLabel("HALL OF FAME")->Y() - 40;
        EXPECT_TRUE(game.Screenshot(folder + name));
        Credits->ScrollY = scroll;
    }
    std::shared_ptr<kestrum::gui::GuiLabel> CreditLabel(const std::string& text) {
        for (const auto& member : Credits->Members) {
            auto label = std::dynamic_pointer_cast<kestrum::gui::GuiLabel>(member);
            if (label && label->Text() == text) return label;
        }
        return nullptr;
    }
    // The names in the home folder, sorted.
    static std::vector<std::string> HomeFiles() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(GameDriver::HomeDir())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    bool Title() { return CreditLabel("HALL OF FAME") != nullptr; }
    bool Rows() { return CreditLabel("NINA") != nullptr; }

    // Frames until the condition holds or the time has passed; the frames run.
    int FramesUntil(const std::function<bool()>& done, std::chrono::milliseconds most) {
        const auto end = Clock::now() + most;
        int frames = 0;
        while (!done() && Clock::now() < end) {
            game.Frame();
            ++frames;
        }
        return frames;
    }

    void Type(kestrum::gui::GuiGroup& keyboard, const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            auto widget = keyboard.GetObject(key);
            ASSERT_TRUE(widget) << key;
            game.Click(*widget);
        }
    }

    std::optional<testsupport::LocalScoreService> service;
    GameDriver game;
    std::string savedUrl;
    ScoreServiceLimits savedBounds;
};

}  // namespace

TEST_F(HallOfFameWait, TheMenuOpensAtOnceAndTheListFillsWhenTheReplyComes) {
    Serve("hold");
    game.Frame();
    game.Click(*PauseButton);
    ASSERT_EQ(GuiMode, GUI_MODE_PAUSE);
    EXPECT_TRUE(kestrum::framework::TasksPaused());
    // The box is there with its title; the list is still on its way.
    EXPECT_TRUE(Title());
    EXPECT_FALSE(Rows());
    Picture("hall-of-fame-waiting.png");
    // However long the reply takes, the frames go on.
    for (int frame = 0; frame < 10; ++frame) {
        game.Frame();
        ASSERT_TRUE(HiscoresLoading());
    }
    EXPECT_FALSE(Rows());
    EXPECT_EQ(Downloaders().size(), 1u);

    service->Release();
    float scroll = Credits->ScrollY;
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (!Rows() && Clock::now() < end) {
        scroll = Credits->ScrollY;
        game.Frame();
    }
    ASSERT_TRUE(Rows());
    EXPECT_EQ(service->Gets(), 1);
    // Filled where the column stood: the scroll goes on, it does not start again.
    EXPECT_FLOAT_EQ(Credits->ScrollY, scroll + 0.5f);
    EXPECT_LT(CreditLabel("HOW TO PLAY")->Y(), CreditLabel("HALL OF FAME")->Y());
    EXPECT_LT(CreditLabel("HALL OF FAME")->Y(), CreditLabel("NINA")->Y());
    EXPECT_TRUE(Downloaders().empty());
    Picture("hall-of-fame-filled.png");
}

TEST_F(HallOfFameWait, FramesKeepComingWhileTheServiceStallsOrFloods) {
    const struct {
        const char* mode;
        int delayMs;
    } cases[] = {{"stall", 0}, {"flood", 4000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // What the home folder holds already (the preferences that earlier play saved).
        const std::vector<std::string> before = HomeFiles();
        Serve(c.mode, c.delayMs);
        // The downloader's own time-out comes too late: the game's bound
        // (stall) or the reply cap (flood) ends it.
        ScoreServiceBounds.TimeoutSeconds = 60;
        ScoreServiceBounds.KillAfterMs = 6000;
        GuiMode = GUI_MODE_PLAY;
        kestrum::framework::SetTasksPaused(false);
        game.Frame();
        game.Click(*PauseButton);
        ASSERT_EQ(GuiMode, GUI_MODE_PAUSE);
        EXPECT_TRUE(Title());
        EXPECT_EQ(Downloaders().size(), 1u);
        // Frames keep coming while the download waits (a few: the machine
        // may be slow, but not a frame per second).
        const int frames = FramesUntil([] { return !HiscoresLoading(); }, std::chrono::seconds(30));
        EXPECT_GE(frames, 4);
        // Then the downloader is gone, and the box keeps its title with no list.
        EXPECT_TRUE(Downloaders().empty());
        EXPECT_TRUE(Title());
        EXPECT_FALSE(Rows());
        EXPECT_EQ(GuiMode, GUI_MODE_PAUSE);
        // Neither the game nor the downloader left a file in the home folder.
        EXPECT_EQ(HomeFiles(), before);
    }
}

// A download is for the menu that is open: closing the menu or starting a
// new game ends it at once, and the menu opened again downloads anew.
TEST_F(HallOfFameWait, ClosingTheMenuOrANewGameEndsTheDownloadAndReopeningFetchesAnew) {
    Serve("hold");
    game.Frame();
    game.Click(*PauseButton);
    ASSERT_EQ(GuiMode, GUI_MODE_PAUSE);
    EXPECT_EQ(Downloaders().size(), 1u);
    game.Key(platform::Key::Escape);
    EXPECT_EQ(GuiMode, GUI_MODE_PLAY);
    game.Frame();
    EXPECT_TRUE(Downloaders().empty());
    EXPECT_EQ(game.Terminations(), 0);

    // Opened again, the new download fills the list when the reply comes,
    // and there is never more than one downloader.
    game.Click(*PauseButton);
    EXPECT_TRUE(Title());
    game.Frame(5);
    EXPECT_EQ(Downloaders().size(), 1u);
    service->Release();
    std::size_t most = 0;
    FramesUntil(
        [&] {
            most = std::max(most, Downloaders().size());
            return Rows();
        },
        std::chrono::seconds(30));
    EXPECT_TRUE(Rows());
    EXPECT_LE(most, 1u);
    EXPECT_EQ(service->Gets(), 2);

    // "replay" while a download waits: the new game ends it.
    service->Release(false);
    game.Key(platform::Key::Escape);
    game.Click(*PauseButton);
    ASSERT_EQ(Downloaders().size(), 1u);
    game.Click(*GuiRoots[GUI_MODE_PAUSE]->GetObject("replay"));
    EXPECT_EQ(GuiMode, GUI_MODE_PLAY);
    EXPECT_TRUE(Downloaders().empty());
}

TEST_F(HallOfFameWait, TheEmailKeyboardsOkPostsWithoutHoldingTheGame) {
    Serve("hold");
    Score = 7000;
    gameState = STATE_GAME_OVER + 1;
    GuiMode = GUI_MODE_NAME;
    game.Frame();
    Type(*NameEntry, {"a", "c", "e", " ok "});
    Type(*EmailEntry, {"x", " ok "});
    // "GAME OVER" shows at once; the post is still on its way.
    EXPECT_EQ(GuiMode, GUI_MODE_PLAY);
    EXPECT_EQ(gameState, STATE_GAME_OVER + 3);
    game.Frame(10);
    EXPECT_TRUE(service->Posts().empty());
    EXPECT_TRUE(ScoreServiceBusy());
    service->Release();
    FramesUntil([this] { return !service->Posts().empty(); }, std::chrono::seconds(30));
    ASSERT_EQ(service->Posts().size(), 1u);
    EXPECT_NE(service->Posts()[0].find(R"("name":"ACE","email":"X")"), std::string::npos) << service->Posts()[0];
}

#endif
