// Zandrovia: every button of the game's menus and HUD.
#include "zandrovia/ui/button.h"

#include "kestrum-framework/taskmanager.h"
#include "kestrum-gui/guilayer.h"
#include "platform/system.h"
#include "zandrovia/constants.h"
#include "zandrovia/globals.h"
#include "zandrovia/shell/scoreservice.h"
#include "zandrovia/ui/creditbox.h"
#include "zandrovia/ui/dialog.h"
#include "zandrovia/ui/menu.h"
#include "zandrovia/ui/togglebox.h"

// By default the page is opened through platform::OpenUrl.
std::function<void(const std::string&)> OpenWebPage = [](const std::string& url) { platform::OpenUrl(url); };

void PlayClick() {
    if (SoundOn() && ImpactSound) ImpactSound->Play();
}

namespace {

void OpenPage(const std::string& url) {
    PlayClick();
    // The click plays even when no hook is set.
    if (OpenWebPage) OpenWebPage(url);
}

}  // namespace

void Button::OnReleased() {
    // Every release clears manualPaused, and only the pause branch sets it again.
    manualPaused = false;
    if (Name == "reset") {
        OpenResetDialog();
    } else if (Name == "replay") {
        PlayClick();
        // Replay re-enables the pause menu's close button when that menu exists, then asks for a
        // new game through gameState.
        if (GuiRoots[GUI_MODE_PAUSE]) {
            if (auto close = GuiRoots[GUI_MODE_PAUSE]->GetObject("close")) close->Enabled(true);
        }
        GuiMode = GUI_MODE_PLAY;
        gameState = STATE_NEW_GAME;
    } else if (Name == "pause") {
        // The pause button toggles: it closes the menu if tasks are already paused.
        if (kestrum::framework::TasksPaused()) {
            ClosePauseMenu();
        } else {
            // manualPaused is set before Credits->Init_ so the rebuilt box puts the how-to-play
            // text first. The hiscore fetch is started before the box is built.
            manualPaused = true;
            FetchHiscores(ScoreServiceUrl);
            GuiMode = GUI_MODE_PAUSE;
            if (Credits) Credits->Init_();
            kestrum::framework::SetTasksPaused(true);
        }
    } else if (Name == "close") {
        PlayClick();
        ClosePauseMenu();
    } else if (Name == "facebook") {
        OpenPage(SocialUrl1);
    } else if (Name == "twitter") {
        OpenPage(SocialUrl2);
    } else if (Name == "homepage") {
        OpenPage(HomepageUrl);
    } else if (Name == "privacy") {
        OpenPage(PrivacyUrl);
    }
}
