// The Game screen's GUI: the four roots and the pointer layer, where the HUD,
// the menu and the keyboards stand, the HUD labels' texts and fading, and
// screenshots of the pause menu and the name keyboard.
#include <gtest/gtest.h>

#include "kestrum-gui/guilabel.h"
#include "zandrovia/shelltest.h"
#include "zandrovia/ui/hudlabels.h"
#include "zandrovia/ui/menu.h"
#include "zandrovia/ui/mousepointer.h"

namespace {

using shelltest::ShellTest;
using GameGui = ShellTest;

// Returns the first object in the layer's Objects list that casts to T, in list order, or nullptr
// when none does; every caller asserts on the result before using it.
template <class T>
std::shared_ptr<T> Find(kestrum::gui::GuiLayer& layer) {
    for (const auto& object : layer.Objects) {
        if (auto found = std::dynamic_pointer_cast<T>(object)) return found;
    }
    return nullptr;
}

// Whether any pixel of the rectangle is brighter than the background.
bool AnythingDrawn(const platform::Pixmap& pixels, int x0, int y0, int x1, int y1) {
    // Both end bounds are exclusive, so an empty rectangle returns false. A pixel counts as drawn
    // when any channel exceeds 0.3, and the scan stops at the first such pixel.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const platform::Color c = pixels.GetPixel(x, y);
            if (c.r > 0.3f || c.g > 0.3f || c.b > 0.3f) return true;
        }
    }
    return false;
}

}  // namespace

// The roots are indexed by mode, so each entry of names belongs to the root with the same index.
// All four roots share a virtual size of 1136 x 640, while the pointer root is checked only for
// its height.
TEST_F(GameGui, FourNamedRootsAndThePointerLayer) {
    const char* names[] = {"", "pause mode", "name input mode", "email input mode"};
    for (int mode = 0; mode < 4; ++mode) {
        ASSERT_TRUE(GuiRoots[static_cast<std::size_t>(mode)]);
        EXPECT_EQ(GuiRoots[static_cast<std::size_t>(mode)]->Name, names[mode]);
        EXPECT_EQ(GuiRoots[static_cast<std::size_t>(mode)]->VirtualWidth(), 1136);
        EXPECT_EQ(GuiRoots[static_cast<std::size_t>(mode)]->VirtualHeight(), 640);
    }
    ASSERT_TRUE(MousePointerRoot);
    EXPECT_EQ(MousePointerRoot->VirtualHeight(), 640);
    auto pointer = Find<MousePointer>(*MousePointerRoot);
    ASSERT_TRUE(pointer);
    EXPECT_FLOAT_EQ(pointer->Alpha(), 0.75f);
    EXPECT_EQ(pointer->Width(), 48);
}

TEST_F(GameGui, HudStandsAtTheTopOfThePlayRoot) {
    ASSERT_TRUE(PauseButton);
    EXPECT_EQ(PauseButton->Layer(), GuiRoots[0].get());
    EXPECT_EQ(PauseButton->Name, "pause");
    EXPECT_TRUE(PauseButton->Pausable);
    // The button sits half its width left of x 1112 and half its height below y 24. The fade test
    // looks for its pixels in the box from 1052 to 1112 by 24 to 84.
    EXPECT_FLOAT_EQ(PauseButton->X(), 1112 - PauseButton->Width() / 2);
    EXPECT_FLOAT_EQ(PauseButton->Y(), 24 + PauseButton->Height() / 2);
    EXPECT_TRUE(PauseButton->Images.DrawData(kestrum::gui::GuiState::Down, 0)->Image);

    auto progress = Find<Progress>(*GuiRoots[GUI_MODE_PLAY]);
    auto scoreBoard = Find<ScoreBoard>(*GuiRoots[GUI_MODE_PLAY]);
    ASSERT_TRUE(progress && scoreBoard);
    // 568 is half of 1136, so the score board is centred; 142 is 1136 / 8.
    EXPECT_FLOAT_EQ(progress->X(), 142);
    EXPECT_FLOAT_EQ(scoreBoard->X(), 568);
    ASSERT_TRUE(progress->Font());
    EXPECT_FLOAT_EQ(progress->Font()->Size(), 32);
    EXPECT_FLOAT_EQ(progress->Y(), progress->Height() / 2 + 16);
    EXPECT_FLOAT_EQ(scoreBoard->Y(), scoreBoard->Height() / 2 + 16);

    auto menu = GuiRoots[GUI_MODE_PAUSE]->GetObject("menu");
    ASSERT_TRUE(std::dynamic_pointer_cast<Menu>(menu));
    // The menu stands at (568, 320), the centre of the 1136 x 640 root.
    EXPECT_FLOAT_EQ(menu->X(), 568);
    EXPECT_FLOAT_EQ(menu->Y(), 320);
}

TEST_F(GameGui, KeyboardsAreCentredWithTheirDisplaysAbove) {
    const struct {
        kestrum::gui::GuiObject* keyboard;
        kestrum::gui::GuiLabel* display;
        int root;
        float fontSize;
    } cases[] = {{NameEntry.get(), NameDisplay.get(), 2, 64}, {EmailEntry.get(), EmailDisplay.get(), 3, 32}};
    for (const auto& c : cases) {
        ASSERT_TRUE(c.keyboard && c.display);
        EXPECT_EQ(c.keyboard->Layer(), GuiRoots[static_cast<std::size_t>(c.root)].get());
        EXPECT_FLOAT_EQ(c.keyboard->X(), 568);
        EXPECT_FLOAT_EQ(c.keyboard->Y(), 320);
        // The display is a widget of the layer, not of the keyboard.
        EXPECT_FALSE(c.display->Group());
        EXPECT_EQ(c.display->Layer(), c.keyboard->Layer());
        EXPECT_FLOAT_EQ(c.display->X(), 568);
        // The display stands at y 80, above its keyboard at y 320, on the same horizontal centre.
        EXPECT_FLOAT_EQ(c.display->Y(), 80);
        EXPECT_FLOAT_EQ(c.display->Font()->Size(), c.fontSize);
        EXPECT_EQ(c.display->Color, (platform::Color{0, 1, 0, 1}));
    }
}

TEST_F(GameGui, HudLabelsShowTheFiguresAndFadeWithTheScreen) {
    const struct {
        int score;
        int attackers;
        const char* scoreText;
        const char* attackersText;
    } cases[] = {{0, 0, "00000000", "0"}, {1234, 17, "00001234", "17"}, {123456789, 3, "23456789", "3"}};
    auto progress = Find<Progress>(*GuiRoots[GUI_MODE_PLAY]);
    auto scoreBoard = Find<ScoreBoard>(*GuiRoots[GUI_MODE_PLAY]);
    for (const auto& c : cases) {
        Score = c.score;
        AttackersLeft = c.attackers;
        // A frame is run so the labels take their texts from Score and AttackersLeft before the
        // texts are read.
        Frame(10, 600, false);
        EXPECT_EQ(scoreBoard->Text(), c.scoreText);
        EXPECT_EQ(progress->Text(), c.attackersText);
    }

    Score = 88888888;
    Frame(10, 600, false);
    // The band from 400 to 736 by 16 to 70 covers the score board around x 568. At a fade of 0
    // nothing may show there, while the pause button must still show.
    for (const float fade : {1.0f, 0.5f, 0.0f}) {
        Fade = fade;
        // The shot's name carries the fade as a percentage, for example hud-fade50 for 0.5.
        const auto pixels =
            Screenshot({GuiRoots[GUI_MODE_PLAY].get()}, "hud-fade" + std::to_string(static_cast<int>(fade * 100)));
        EXPECT_FLOAT_EQ(scoreBoard->Alpha(), fade);
        EXPECT_FLOAT_EQ(progress->Alpha(), fade);
        EXPECT_EQ(AnythingDrawn(*pixels, 400, 16, 736, 70), fade > 0) << fade;
        // The pause button does not fade.
        EXPECT_TRUE(AnythingDrawn(*pixels, 1052, 24, 1112, 84));
    }
}

TEST_F(GameGui, ScreenshotsOfThePauseMenuAndTheNameKeyboard) {
    // The menu as the pause button opens it during play.
    Click(*PauseButton);
    ASSERT_EQ(GuiMode, GUI_MODE_PAUSE);
    // The frames run with the pointer held at (700, 300), and the pointer root is drawn over the
    // menu in the shot.
    for (int i = 0; i < 200; ++i) Frame(700, 300, false);
    const auto menu = Screenshot({GuiRoots[GUI_MODE_PAUSE].get(), MousePointerRoot.get()}, "pause-menu");
    // The window, the credits box and the resume button are drawn.
    EXPECT_TRUE(AnythingDrawn(*menu, 158, 80, 978, 90));
    EXPECT_TRUE(AnythingDrawn(*menu, 200, 200, 500, 500));
    EXPECT_TRUE(AnythingDrawn(*menu, 750, 200, 850, 240));

    // The mode is switched to the name root directly rather than through the menu, with tasks set
    // running again first.
    kestrum::framework::SetTasksPaused(false);
    GuiMode = GUI_MODE_NAME;
    NameDisplay->Text("COMMANDER");
    Frame(600, 400, false);
    const auto keyboard = Screenshot({GuiRoots[GUI_MODE_NAME].get(), MousePointerRoot.get()}, "name-keyboard");
    // The first band surrounds the display at y 80 that holds COMMANDER; the second covers the
    // keys.
    EXPECT_TRUE(AnythingDrawn(*keyboard, 300, 50, 836, 110));
    EXPECT_TRUE(AnythingDrawn(*keyboard, 200, 200, 936, 500));
}
