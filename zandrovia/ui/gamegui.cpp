// Zandrovia: the GUI of the Game screen.
#include "zandrovia/ui/gamegui.h"

#include <memory>

#include "kestrum-framework/contentmanager.h"
#include "kestrum-gui/gui.h"
#include "kestrum-gui/guilayer.h"
#include "platform/image.h"
#include "platform/log.h"
#include "zandrovia/constants.h"
#include "zandrovia/globals.h"
#include "zandrovia/shell/scoreservice.h"
#include "zandrovia/ui/button.h"
#include "zandrovia/ui/creditbox.h"
#include "zandrovia/ui/emailkeyboard.h"
#include "zandrovia/ui/hudlabels.h"
#include "zandrovia/ui/menu.h"
#include "zandrovia/ui/mousepointer.h"
#include "zandrovia/ui/namekeyboard.h"
#include "zandrovia/zandrovia.h"

// Blanks around a key's text stay in its caption and make the key wider; the key's name is trimmed
// when it reaches the keyboard, so " SPACE " reaches it as "space".
const std::string NameKeyboardLayout =
    "Q,W,E,R,T,Y,U,I,O,P\nA,S,D,F,G,H,J,K,L\nZ,X,C,V,B,N,M\nCLEAR, SPACE , . , - , BACK , SKIP , OK ";
const std::string EmailKeyboardLayout =
    "Q,W,E,R,T,Y,U,I,O,P\nA,S,D,F,G,H,J,K,L\nZ,X,C,V,B,N,M\n CLEAR , @ , . , - , _ , BACK , OK ";

namespace {

std::shared_ptr<kestrum::gui::GuiLayer> NewLayer(platform::Window* window, const std::string& name) {
    // With a window, the layer is built on that window; otherwise it is built on ViewSize.
    auto layer =
        window ? std::make_shared<kestrum::gui::GuiLayer>(window) : std::make_shared<kestrum::gui::GuiLayer>(ViewSize);
    layer->Name = name;
    return layer;
}

}  // namespace

void BuildGameGui(platform::Window* window) {
    for (std::size_t mode = 0; mode < GuiRoots.size(); ++mode) {
        // The names are taken by mode index, and the play root's name is empty.
        static const char* const names[] = {"", "pause mode", "name input mode", "email input mode"};
        GuiRoots[mode] = NewLayer(window, names[mode]);
        GuiRoots[mode]->SetVirtualWidth(ViewSize.x);
    }
    // Editor mode is turned on for the pause root only.
    if (GuiEditor) GuiRoots[GUI_MODE_PAUSE]->EditorMode = true;

    kestrum::gui::GuiLayer* play = GuiRoots[GUI_MODE_PLAY].get();
    const auto width = static_cast<float>(play->VirtualWidth());
    PauseButton = std::make_shared<Button>();
    PauseButton->Layer(play);
    PauseButton->Name = "pause";
    PauseButton->Images.DrawData(kestrum::gui::GuiState::Normal, 0)->Image =
        kestrum::framework::Content->GetImage("gui/pause_idle.png");
    PauseButton->Images.DrawData(kestrum::gui::GuiState::Down, 0)->Image =
        kestrum::framework::Content->GetImage("gui/pause_down.png");
    // The pause button is placed by its centre, 24 units in from the top and right edges. For
    // example, with width 1024 and a button 64 wide, X = 1024 − 32 − 24 = 968.
    PauseButton->X(width - PauseButton->Width() * 0.5f - 24);
    PauseButton->Y(PauseButton->Height() * 0.5f + 24);
    PauseButton->Pausable = true;

    // The enemies-left figure sits an eighth of the way across and the score sits in the middle,
    // both 16 units down from the top.
    auto progress = Progress::New(play);
    progress->X(width * 0.125f);
    progress->Y(progress->Height() * 0.5f + 16);
    auto scoreBoard = ScoreBoard::New(play);
    scoreBoard->X(width * 0.5f);
    scoreBoard->Y(scoreBoard->Height() * 0.5f + 16);

    kestrum::gui::GuiLayer* pause = GuiRoots[GUI_MODE_PAUSE].get();
    auto menu = Menu::New(pause);
    menu->Name = "menu";
    menu->X(static_cast<float>(pause->VirtualWidth()) * 0.5f);
    menu->Y(static_cast<float>(pause->VirtualHeight()) * 0.5f);

    // The key images bypass the content cache.
    KeyImages keys{};
    keys[kestrum::gui::GuiState::Normal] = platform::Image::Load("asset::gui/key_idle.png");
    keys[kestrum::gui::GuiState::Down] = platform::Image::Load("asset::gui/key_down.png");
    const auto keyFont = kestrum::gui::GuiContent->GetFont(TextFont, 32);
    const platform::Color green{0, 1, 0, 1};

    kestrum::gui::GuiLayer* nameRoot = GuiRoots[GUI_MODE_NAME].get();
    // Each keyboard gets its layer and place before InitNameDisplay, because MakeDisplay_ puts the
    // display in the keyboard's layer.
    NameEntry = NameKeyboard::New(keyFont, keys, 16, NameKeyboardLayout, 8);
    NameEntry->Layer(nameRoot);
    NameEntry->X(static_cast<float>(nameRoot->VirtualWidth()) * 0.5f);
    NameEntry->Y(static_cast<float>(nameRoot->VirtualHeight()) * 0.5f);
    // The name display uses the size-64 font, centred across and an eighth of the way down. The
    // e-mail display below it uses the size-32 key font at the same place.
    NameEntry->InitNameDisplay(kestrum::gui::GuiContent->GetFont(TextFont, 64),
                               static_cast<int>(static_cast<float>(nameRoot->VirtualWidth()) * 0.5f),
                               static_cast<int>(static_cast<float>(nameRoot->VirtualHeight()) * 0.125f), green);

    kestrum::gui::GuiLayer* emailRoot = GuiRoots[GUI_MODE_EMAIL].get();
    EmailEntry = EmailKeyboard::New(keyFont, keys, 16, EmailKeyboardLayout, 8);
    EmailEntry->Layer(emailRoot);
    EmailEntry->X(static_cast<float>(emailRoot->VirtualWidth()) * 0.5f);
    EmailEntry->Y(static_cast<float>(emailRoot->VirtualHeight()) * 0.5f);
    EmailEntry->InitNameDisplay(keyFont, static_cast<int>(static_cast<float>(emailRoot->VirtualWidth()) * 0.5f),
                                static_cast<int>(static_cast<float>(emailRoot->VirtualHeight()) * 0.125f), green);

    // The mouse-pointer layer has no name and gets a virtual height, where the four roots get a
    // virtual width.
    MousePointerRoot = NewLayer(window, "");
    MousePointerRoot->SetVirtualHeight(ViewSize.y);
    MousePointer::New();
}

void Game::InitGui_() {
    // The entry is logged only when cheat keys are on.
    if (CheatKeys) platform::Log("InitGui_()");
    BuildGameGui(Manager());
}

void Game::FetchHiscores_() { FetchHiscores(ScoreServiceUrl); }

void Game::InitCredits_() {
    // Nothing is rebuilt while there is no credit box.
    if (Credits) Credits->Init_();
}
