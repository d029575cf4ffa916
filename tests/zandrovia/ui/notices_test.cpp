// Notices: preferences that cannot be read, a save that fails and a missing
// sound device each put their text in the window, once, at the foot of the
// view and in the game's language, one after the other, while play goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kestrum-framework/taskmanager.h"
#include "kestrum-gui/guilayer.h"
#include "kestrum-scenegraph/layer.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "support/testsupport.h"
#include "zandrovia/constants.h"
#include "zandrovia/driver/gamedriver.h"
#include "zandrovia/effects/textmessage.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/localization/localization.h"
#include "zandrovia/ui/dialog.h"
#include "zandrovia/ui/notices.h"

namespace {

using gamedriver::GameDriver;
using kestrum::scenegraph::LayerObjectPtr;

// The text at the foot of the view: the visible lines of the messages
// there, joined as the notice's text was broken into them.
std::string Foot() {
    std::string text;
    ForEachObject(FrontLayer.get(), [&](const LayerObjectPtr& object) {
        const auto message = std::dynamic_pointer_cast<TextMessage>(object);
        if (!message || message->Y() < ViewHeight() * 0.8f || message->Alpha() <= 0) return;
        if (kestrum::framework::TaskTime() <= message->Time) return;  // not drawn yet
        text += (text.empty() ? "" : " ") + message->Main->Text;
    });
    return text;
}

// The localization in another language while the object lives; then in
// the game's language again.
class OtherLanguage {
public:
    explicit OtherLanguage(const std::string& language) {
        morvane::locale::LocInstance->Load("asset::translation.json", language);
    }
    ~OtherLanguage() { morvane::locale::LocInstance->Load("asset::translation.json", Language); }
    OtherLanguage(const OtherLanguage&) = delete;
    OtherLanguage& operator=(const OtherLanguage&) = delete;
};

// Runs frames until the foot shows a text other than the one it shows now,
// or for 15 seconds of play (more than a notice lasts); the text.
std::string NextFoot(GameDriver& game) {
    const std::string now = Foot();
    for (int frame = 0; frame < 900; ++frame) {
        game.Frame();
        if (Foot() != now) return Foot();
    }
    return now;
}

// Play held on the Game screen and drawn now and then.
class Notices : public testing::Test {
protected:
    Notices() {
        game.HoldPlay = true;
        game.DrawEvery = 30;
        game.StartPlay();
    }
    // Saves and loads go to the folder (the profile folder is unset) until the test ends.
    void Home(const std::string& home) {
        home_.emplace("HOME", home);
        profile_.emplace("USERPROFILE", std::nullopt);
    }

    GameDriver game;

private:
    std::optional<testsupport::ScopedEnv> home_;
    std::optional<testsupport::ScopedEnv> profile_;
};

}  // namespace

TEST_F(Notices, PreferencesThatCannotBeReadAreToldInTheGamesLanguage) {
    game.BuildGround();
    const OtherLanguage german("de");
    // The file's place is taken by a folder.
    Home(testsupport::TempDir());
    std::filesystem::create_directory(PrefsPath());
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadPrefsText(), "");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Preferences cannot be read"), std::string::npos);

    EXPECT_EQ(NextFoot(game),
              "Dein gespeicherter Fortschritt kann nicht gelesen werden. Er bleibt erhalten, aber dieses Spiel "
              "beginnt von vorn und wird nicht gespeichert.");
    EXPECT_FALSE(kestrum::framework::TasksPaused()) << "play stopped for the notice";
    EXPECT_TRUE(game.Screenshot(testsupport::ScreenshotDir() + "notice-de.png"));
    EXPECT_EQ(NextFoot(game), "") << "the notice stays";
}

// A save that fails is told at the first failure only; a notice that comes
// while another shows waits for it.
TEST_F(Notices, AFailedSaveIsToldOnceAndANoticeWaitsForTheOneBefore) {
    Home(testsupport::TempDir() + "no/such/folder/");
    testing::internal::CaptureStdout();
    SaveState();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Preferences cannot be saved"), std::string::npos);
    PostNotice(NoticeNoSound);

    EXPECT_EQ(NextFoot(game), morvane::locale::Localize(NoticePrefsUnsaved));
    SaveState();
    EXPECT_EQ(NextFoot(game), "");
    EXPECT_EQ(NextFoot(game), morvane::locale::Localize(NoticeNoSound));
    EXPECT_EQ(NextFoot(game), "");
    SaveState();
    EXPECT_EQ(NextFoot(game), "") << "a second failed save was told again";
    EXPECT_EQ(GameDriver::State().state, STATE_PLAY);
}

// "Yes" in the reset dialog saves, and the next frame starts a new game,
// which clears play away: a notice of that save's failure comes back with
// the new game instead of being lost under it.
TEST_F(Notices, ANoticePostedAsANewGameClearsPlayIsShownInTheNewGame) {
    Home(testsupport::TempDir() + "no/such/folder/");
    GuiMode = GUI_MODE_PAUSE;
    kestrum::framework::SetTasksPaused(true);
    OpenResetDialog();
    game.Frame();
    const auto dialog = std::dynamic_pointer_cast<Dialog>(GuiRoots[GUI_MODE_PAUSE]->Modal);
    ASSERT_TRUE(dialog);
    testing::internal::CaptureStdout();
    game.Click(*dialog->LeftButton);
    game.Frame(3);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Preferences cannot be saved"), std::string::npos);
    EXPECT_EQ(GuiMode, GUI_MODE_PLAY);

    EXPECT_EQ(NextFoot(game), morvane::locale::Localize(NoticePrefsUnsaved));
    game.Frame(30);
    EXPECT_TRUE(game.Screenshot(testsupport::ScreenshotDir() + "notice-after-reset.png"));
    EXPECT_EQ(NextFoot(game), "");
}

// The sound device opens beside play; an opening that finds none is told
// in the window as well as on the console.
TEST_F(Notices, ASoundDeviceThatCannotBeOpenedIsTold) {
    platform::AudioDevice& audio = platform::AudioDevice::Instance();
    audio.Close();
    audio.SetOpener([] { return std::pair<void*, void*>{nullptr, nullptr}; });
    testing::internal::CaptureStdout();
    audio.OpenLater();
    const std::string shown = NextFoot(game);
    audio.SetOpener({});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No audio device: sound is off\n");
    EXPECT_EQ(shown, morvane::locale::Localize(NoticeNoSound));
    EXPECT_EQ(NextFoot(game), "");
    EXPECT_EQ(NextFoot(game), "") << "told twice";
    // The sound of the tests after this one.
    EXPECT_TRUE(audio.Open());
}
