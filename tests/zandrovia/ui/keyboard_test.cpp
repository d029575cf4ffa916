// The name and e-mail keyboards, typed on with the pointer: the keys' names
// and sizes, the length limits, back, clear, ok and skip, the post of the
// score, the hint and the blinking cursor, and the texts read from and
// written to the preferences.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "zandrovia/shelltest.h"

namespace {

using shelltest::ShellTest;

class Keyboards : public ShellTest {
protected:
    // Types the keys (their names, trimmed) on the keyboard of the current mode.
    void Type(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) Click(KeyName(key));
    }
    // Maps a trimmed key name to the key's object name. The special keys listed carry a blank on
    // each side, so "space" gives " space " and "@" gives " @ ". Letters such as "q" match no
    // entry and come back unchanged.
    std::string KeyName(const std::string& key) {
        static const char* const padded[] = {" space ", " . ",     " - ", " back ", " skip ",
                                             " ok ",    " clear ", " @ ", " _ "};
        // The name keyboard's "CLEAR" has no blanks.
        if (key == "clear" && GuiMode == GUI_MODE_NAME) return key;
        for (const char* name : padded) {
            if (platform::Trim(name) == key) return name;
        }
        return key;
    }
    std::vector<std::string> Posts() {
        // Each post is a line ending in a newline, so the split leaves an empty last piece, which
        // pop_back drops.
        std::vector<std::string> posts = platform::Split(platform::LoadString(home + "posts.log"), "\n");
        posts.pop_back();
        return posts;
    }
    std::shared_ptr<platform::Pixmap> Drawn(Keyboard::Display& display) {
        // The display is drawn alone onto a fresh 1136 x 160 target, and the canvas is flushed
        // before its pixels are copied back.
        testsupport::Target target = testsupport::MakeTarget(1136, 160);
        display.Draw(*target.canvas);
        target.canvas->Flush();
        return target.canvas->CopyPixmap({0, 0, 1136, 160});
    }
    // The brightest red and green of the display's pixels.
    platform::Vec2f BrightestRedAndGreen(Keyboard::Display& display) {
        auto pixels = Drawn(display);
        // The two maxima are taken separately, so x is the largest red and y the largest green,
        // which may come from different pixels.
        platform::Vec2f most{0, 0};
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < 1136; ++x) {
                const platform::Color c = pixels->GetPixel(x, y);
                most = {std::max(most.x, c.r), std::max(most.y, c.g)};
            }
        }
        return most;
    }
    // The rightmost column holding a drawn pixel of the display.
    int RightEdge(Keyboard::Display& display) {
        auto pixels = Drawn(display);
        // The scan runs from the rightmost column leftward, so the first hit is the edge. Only
        // green above 0.2 counts, since both the text and the hint are green; a blank display
        // gives -1.
        for (int x = 1135; x >= 0; --x) {
            for (int y = 0; y < 160; ++y) {
                if (pixels->GetPixel(x, y).g > 0.2f) return x;
            }
        }
        return -1;
    }
};

class KeyboardsWithSavedNames : public Keyboards {
protected:
    // The preferences text is set in the constructor, so it is in place before gtest calls the
    // fixture's SetUp.
    KeyboardsWithSavedNames() { prefsText = "levelIndex=4\nplayer=ZED\nemail=Z@Q.ORG"; }
};

}  // namespace

TEST_F(Keyboards, KeysAreNamedByTheirLayoutTextAndNeverSmallerThanTheirImages) {
    auto keyboard = NameEntry;
    ASSERT_EQ(keyboard->Members.Length(), 4);
    const std::vector<int> keysPerRow = {10, 9, 7, 7};
    float width = 0;
    for (int r = 0; r < 4; ++r) {
        auto row = std::dynamic_pointer_cast<kestrum::gui::GuiGroup>(keyboard->Members[r]);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->Members.Length(), keysPerRow[static_cast<std::size_t>(r)]);
        // Rows stand 72 apart, a 64-unit key plus an 8-unit gap.
        EXPECT_FLOAT_EQ(row->Y(), static_cast<float>(r * 72));
        EXPECT_FLOAT_EQ(row->X(), keyboard->Width() / 2);
        // The handle (0.5, 0) centres each row on half the keyboard's width and hangs it down from
        // its Y.
        EXPECT_EQ(row->Handle, (platform::Vec2f{0.5f, 0}));
        width = std::max(width, row->Width());
        float x = 0;
        for (const auto& member : row->Members) {
            auto key = std::dynamic_pointer_cast<Keyboard::Key>(member);
            ASSERT_TRUE(key);
            EXPECT_GE(key->Width(), 64);
            EXPECT_GE(key->Height(), 64);
            EXPECT_GE(key->Width(), key->Caption.Width() + 32);
            EXPECT_FLOAT_EQ(key->X(), x);
            // Each key starts at the previous key's X plus its width plus 8, truncated to a whole
            // number; a 64-wide key puts the next one at 72.
            x += static_cast<float>(static_cast<int>(key->Width() + 8));
            EXPECT_EQ(key->Images.Borders, std::vector<int>{16});
            EXPECT_TRUE(key->Images.DrawData(kestrum::gui::GuiState::Down, 0)->Image);
        }
    }
    // Extents are taken in whole units.
    EXPECT_NEAR(keyboard->Width(), width, 1);
    auto q = std::dynamic_pointer_cast<Keyboard::Key>(keyboard->GetObject("q"));
    ASSERT_TRUE(q);
    // A key is named by its lower-case layout text while its caption shows upper case.
    EXPECT_EQ(q->Text(), "Q");
    EXPECT_FLOAT_EQ(q->Width(), 64);
    auto space = std::dynamic_pointer_cast<Keyboard::Key>(keyboard->GetObject(" space "));
    ASSERT_TRUE(space);
    EXPECT_EQ(space->Text(), " SPACE ");
    // The space key is exactly its caption's width plus 32, which is the lower bound the loop
    // above checks.
    EXPECT_FLOAT_EQ(space->Width(), space->Caption.Width() + 32);
    EXPECT_TRUE(keyboard->GetObject("clear"));
    EXPECT_TRUE(EmailEntry->GetObject(" clear "));
    EXPECT_TRUE(EmailEntry->GetObject(" @ "));
    // The e-mail keyboard has an @ key and a padded " clear ", but no space key.
    EXPECT_FALSE(EmailEntry->GetObject(" space "));
}

TEST_F(Keyboards, NameIsTypedUpToTwelveCharactersAndEditedWithBackAndClear) {
    GuiMode = GUI_MODE_NAME;
    EmailDisplay->Text("KEPT@X");
    // Back on an empty name does nothing, so the text becomes "Q .-".
    Type({"back", "q", "space", ".", "-"});
    EXPECT_EQ(NameDisplay->Text(), "Q .-");
    // "Q .-" already holds 4 of the 12 characters, so only a to h fit, and i and j are dropped.
    Type({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    EXPECT_EQ(NameDisplay->Text(), "Q .-ABCDEFGH");
    EXPECT_EQ(NameDisplay->Length(), MaxNameLength);
    // Back removes the H, leaving 11 characters. The first space makes 12 and the second is
    // dropped.
    Type({"back", "space", "space"});
    EXPECT_EQ(NameDisplay->Text(), "Q .-ABCDEFG ");
    // The name keyboard's clear empties the e-mail display as well.
    Type({"clear"});
    EXPECT_EQ(NameDisplay->Text(), "");
    EXPECT_EQ(EmailDisplay->Text(), "");
    Type({"back"});
    EXPECT_EQ(NameDisplay->Text(), "");
    // Ok and skip never type.
    Type({"z"});
    NameEntry->OnKeyHit("ok");
    NameEntry->OnKeyHit("skip");
    EXPECT_EQ(NameDisplay->Text(), "Z");
}

TEST_F(Keyboards, EmailTakesTwentyFourCharactersAndClearKeepsTheName) {
    GuiMode = GUI_MODE_EMAIL;
    NameDisplay->Text("ANNA");
    Type({"a", "@", "b", ".", "c", "_", "d", "-"});
    EXPECT_EQ(EmailDisplay->Text(), "A@B.C_D-");
    // Eight typed characters plus twenty x's would make 28, but the text stops at MaxEmailLength.
    for (int i = 0; i < 20; ++i) Type({"x"});
    EXPECT_EQ(EmailDisplay->Length(), MaxEmailLength);
    Type({"back"});
    EXPECT_EQ(EmailDisplay->Length(), MaxEmailLength - 1);
    Type({"clear"});
    EXPECT_EQ(EmailDisplay->Text(), "");
    EXPECT_EQ(NameDisplay->Text(), "ANNA");
}

TEST_F(Keyboards, NameOkNeedsANameAndSkipGoesToGameOver) {
    // The keyboards are entered one state past STATE_GAME_OVER, and skip moves the state on by
    // one.
    gameState = STATE_GAME_OVER + 1;
    GuiMode = GUI_MODE_NAME;
    NameDisplay->Text("");
    Type({"ok"});
    EXPECT_EQ(GuiMode, GUI_MODE_NAME);
    // A lone space counts as a name. Ok then moves on to the e-mail keyboard and leaves gameState
    // unchanged.
    Type({"space", "ok"});
    EXPECT_EQ(GuiMode, GUI_MODE_EMAIL);
    EXPECT_EQ(gameState, STATE_GAME_OVER + 1);

    GuiMode = GUI_MODE_NAME;
    Type({"skip"});
    EXPECT_EQ(GuiMode, GUI_MODE_PLAY);
    EXPECT_EQ(gameState, STATE_GAME_OVER + 2);
    // Skip starts no download run.
    EXPECT_EQ(DownloaderRuns(), 0);
}

TEST_F(Keyboards, EmailOkPostsTheScoreWhenThereIsOneAndANameAndTheSwitchIsOn) {
    const struct {
        int score;
        const char* name;
        bool enabled;
        bool posts;
    } cases[] = {{6000, "ANNA", true, true},
                 {1, "A", true, true},
                 {0, "ANNA", true, false},
                 {6000, "", true, false},
                 {6000, "ANNA", false, false}};
    // The locale and the level are fixed so that each expected ScoreRecord is the same on every
    // run.
    SystemLocale = "de_DE.UTF-8";
    levelIndex = 6;
    for (const auto& c : cases) {
        // The log is removed before each case, so a missing file means nothing was posted.
        std::filesystem::remove(home + "posts.log");
        Score = c.score;
        HALL_OF_FAME_ENABLED = c.enabled;
        NameDisplay->Text(c.name);
        EmailDisplay->Text("");
        gameState = STATE_GAME_OVER + 1;
        GuiMode = GUI_MODE_EMAIL;
        Type({"ok"});
        EXPECT_EQ(GuiMode, GUI_MODE_PLAY);
        EXPECT_EQ(gameState, STATE_GAME_OVER + 2);
        ASSERT_TRUE(FinishScoreService());
        const std::vector<std::string> posts =
            platform::TryLoadString(home + "posts.log") ? Posts() : std::vector<std::string>{};
        // A post needs a score above zero, a non-empty name and the switch on. A score of 1 with
        // the one-letter name "A" is enough.
        ASSERT_EQ(posts.size(), c.posts ? 1u : 0u) << c.score << " " << c.name << " " << c.enabled;
        if (!c.posts) continue;
        // An empty e-mail is posted too.
        EXPECT_EQ(posts[0], ScoreRecord(c.score, c.name, "", 6, "125", "de_DE.UTF-8"));
    }
}

TEST_F(KeyboardsWithSavedNames, TextsComeFromThePreferencesAndGoBackToThem) {
    EXPECT_EQ(NameDisplay->Text(), "ZED");
    EXPECT_EQ(EmailDisplay->Text(), "Z@Q.ORG");
    GuiMode = GUI_MODE_NAME;
    Type({"back", "n"});
    GuiMode = GUI_MODE_EMAIL;
    Type({"clear"});
    levelIndex = 4;
    SaveState();
    kestrum::framework::Config saved;
    // The preferences are read back from the file SaveState wrote under home.
    saved.Parse(platform::LoadString(home + ".zandrovia.pref.dat"));
    EXPECT_EQ(saved.ReadString("player", "?"), "ZEN");
    // An emptied e-mail is saved empty, not left at its old value.
    EXPECT_TRUE(saved.HasKey("email"));
    EXPECT_EQ(saved.ReadString("email", "?"), "");
    EXPECT_EQ(saved.ReadInt("levelIndex", 0), 4);
}

TEST_F(KeyboardsWithSavedNames, ALongerSavedNameIsShownWholeAndTakesNoMore) {
    // Setting the text directly keeps all 16 characters, past MaxNameLength, and typing adds
    // nothing while the length is at or over the limit.
    NameDisplay->Text("ABCDEFGHIJKLMNOP");
    GuiMode = GUI_MODE_NAME;
    Type({"x"});
    EXPECT_EQ(NameDisplay->Text(), "ABCDEFGHIJKLMNOP");
    // Five backs bring 16 characters down to 11, so one more fits: ABCDEFGHIJK plus X.
    Type({"back", "back", "back", "back", "back"});
    Type({"x"});
    EXPECT_EQ(NameDisplay->Text(), "ABCDEFGHIJKX");
}

TEST_F(Keyboards, EmptyTextShowsTheHintAndTheCursorBlinksEveryTwentyOneDraws) {
    // The hint: half-transparent light green, no cursor.
    NameDisplay->Text("");
    // The hint reaches past x 568, the centre of the 1136-wide target.
    EXPECT_GT(RightEdge(*NameDisplay), 568);
    const platform::Vec2f hint = BrightestRedAndGreen(*NameDisplay);
    EXPECT_NEAR(hint.x, 0.25f, 0.05f);
    EXPECT_NEAR(hint.y, 0.5f, 0.05f);
    EXPECT_EQ(NameDisplay->Text(), "");
    // A typed letter is drawn in the display's own green instead.
    NameDisplay->Text("Q");
    const platform::Vec2f text = BrightestRedAndGreen(*NameDisplay);
    EXPECT_LT(text.x, 0.05f);
    EXPECT_GT(text.y, 0.95f);

    // The cursor shows for 21 draws, then hides for 21.
    auto display = std::make_shared<Keyboard::Display>(MaxNameLength, "enter_name");
    display->Font(NameDisplay->Font());
    display->Text("AB");
    std::vector<std::string> cursors;
    testsupport::Target target = testsupport::MakeTarget(64, 64);
    // CursorText is recorded before each draw, so entry n is what draw n shows: 21 underscores,
    // then 21 empty texts, then an underscore again at entry 42.
    for (int draw = 0; draw < 43; ++draw) {
        cursors.push_back(display->CursorText);
        display->Draw(*target.canvas);
    }
    for (int draw = 0; draw < 21; ++draw) EXPECT_EQ(cursors[static_cast<std::size_t>(draw)], "_") << draw;
    for (int draw = 21; draw < 42; ++draw) EXPECT_EQ(cursors[static_cast<std::size_t>(draw)], "") << draw;
    EXPECT_EQ(cursors[42], "_");
    EXPECT_EQ(display->Text(), "AB");
}

TEST_F(Keyboards, CursorIsDrawnOnlyWhileThereIsRoomForMore) {
    const struct {
        const char* text;
        bool cursor;
    } cases[] = {{"ABCDEFGHIJK", true}, {"ABCDEFGHIJKL", false}};
    for (const auto& c : cases) {
        NameDisplay->Text(c.text);
        // CursorText is set by hand so the blink phase does not decide the result.
        NameDisplay->CursorText = "_";
        const int shown = RightEdge(*NameDisplay);
        NameDisplay->CursorText = "";
        const int hidden = RightEdge(*NameDisplay);
        EXPECT_EQ(shown > hidden, c.cursor) << c.text << " " << shown << " " << hidden;
    }
}
