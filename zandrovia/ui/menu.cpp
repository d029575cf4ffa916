// Zandrovia: the pause menu.
#include "zandrovia/ui/menu.h"

#include <string>

#include "kestrum-framework/contentmanager.h"
#include "kestrum-framework/taskmanager.h"
#include "kestrum-gui/guiloader.h"
#include "platform/log.h"
#include "zandrovia/constants.h"
#include "zandrovia/globals.h"
#include "zandrovia/ui/button.h"
#include "zandrovia/ui/creditbox.h"
#include "zandrovia/ui/togglebox.h"

namespace {

// Every image the menu uses is fetched by its path from the framework's content manager.
platform::ImagePtr MenuImage(const std::string& path) { return kestrum::framework::Content->GetImage(path); }

// Builds a two-frame toggle in the menu's group from an image stem. Frame 0 takes
// "gui/<stem>_normal.png" and "_mouseover.png", and frame 1 takes the "_off" versions, so "sound"
// gives frame 1 "gui/sound_normal_off.png". The toggle starts on frame 0 (on) and is not pausable,
// so it still answers while the task clock is paused.
std::shared_ptr<ToggleBox> AddToggle(const std::shared_ptr<Menu>& menu, const std::string& name,
                                     const std::string& images) {
    auto toggle = std::make_shared<ToggleBox>();
    toggle->Group(menu);
    toggle->Name = name;
    toggle->Images.DrawData(kestrum::gui::GuiState::Normal, 0)->Image = MenuImage("gui/" + images + "_normal.png");
    toggle->Images.DrawData(kestrum::gui::GuiState::Over, 0)->Image = MenuImage("gui/" + images + "_mouseover.png");
    toggle->Images.DrawData(kestrum::gui::GuiState::Normal, 1)->Image = MenuImage("gui/" + images + "_normal_off.png");
    toggle->Images.DrawData(kestrum::gui::GuiState::Over, 1)->Image = MenuImage("gui/" + images + "_mouseover_off.png");
    toggle->Frame = 0;
    toggle->Pausable = false;
    return toggle;
}

// Builds a button in the menu's group from full image paths. An empty over path leaves the Over
// state without an image of its own, which the privacy button relies on below.
std::shared_ptr<Button> AddButton(const std::shared_ptr<Menu>& menu, const std::string& name, const std::string& normal,
                                  const std::string& over) {
    auto button = std::make_shared<Button>();
    button->Group(menu);
    button->Name = name;
    button->Images.DrawData(kestrum::gui::GuiState::Normal, 0)->Image = MenuImage(normal);
    if (!over.empty()) button->Images.DrawData(kestrum::gui::GuiState::Over, 0)->Image = MenuImage(over);
    button->Pausable = false;
    return button;
}

}  // namespace

// The two toggles go into the globals SoundToggle and MusicToggle, which SoundOn and MusicOn read,
// so building another menu replaces what those functions see.
std::shared_ptr<Menu> Menu::New(kestrum::gui::GuiLayer* layer) {
    auto menu = std::make_shared<Menu>();
    if (CheatKeys) platform::Log("Menu.New()");
    kestrum::gui::CreateGroup(menu, MenuImage("gui/window.png"));
    menu->AllowedStates = {kestrum::gui::GuiState::Normal};
    menu->Layer(layer);

    SoundToggle = AddToggle(menu, "sound", "sound");
    MusicToggle = AddToggle(menu, "music", "music");
    AddButton(menu, "replay", "gui/restart_normal.png", "gui/restart_mouseover.png");
    AddButton(menu, "reset", "gui/reset_game_normal.png", "gui/reset_game_mouseover.png");
    AddButton(menu, "close", "gui/resume_normal.png", "gui/resume_mouseover.png");
    AddButton(menu, "homepage", "gui/homepage_button.png", "gui/homepage_button_mouseover.png");
    AddButton(menu, "facebook", "gui/facebook_button.png", "gui/facebook_button_mouseover.png");
    AddButton(menu, "twitter", "gui/twitter_button.png", "gui/twitter_button_mouseover.png");
    // The eye has no picture of its own under the pointer: it shows half-transparent.
    auto privacy = AddButton(menu, "privacy", "gui/eye.png", "");
    privacy->Images.DrawData(kestrum::gui::GuiState::Over, 0)->Alpha(0.5f);

    // The credit box is also kept in a global, Credits, and gets its name before Init_ runs.
    Credits = CreditBox::New(menu, 338, 430);
    Credits->Name = "credits";
    Credits->Init_();

    // The layout is applied only after every widget has its name, since the file places them by
    // name. With a null layer the widgets keep the places they were built with.
    if (layer) kestrum::gui::GuiLoader("gui/skin.txt", *layer);
    return menu;
}

// Resumes play. Setting GuiMode to GUI_MODE_PLAY makes LiveGuiRoot pick the play mode's root
// again, and the task clock is unpaused. Game::Escape_ does the same when Escape is hit while the
// clock is paused.
void ClosePauseMenu() {
    GuiMode = GUI_MODE_PLAY;
    kestrum::framework::SetTasksPaused(false);
}
