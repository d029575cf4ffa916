// Zandrovia: a modal window with centred lines of text and two buttons.
#include "zandrovia/ui/dialog.h"

#include <vector>

#include "kestrum-framework/contentmanager.h"
#include "kestrum-gui/gui.h"
#include "kestrum-gui/guilabel.h"
#include "kestrum-gui/guilayer.h"
#include "platform/text.h"
#include "zandrovia/constants.h"
#include "zandrovia/globals.h"
#include "zandrovia/localization/localization.h"

namespace {

// Builds one dialog button. Only the Normal image is set, so the button draws nothing of its own
// in other states. The caption is lifted 2 units. Pausable is cleared here, while the pause button
// in gamegui.cpp sets it.
std::shared_ptr<kestrum::gui::GuiButton> AddButton(const std::shared_ptr<Dialog>& dialog,
                                                   const std::shared_ptr<platform::Image>& image,
                                                   const std::shared_ptr<platform::Font>& font,
                                                   const std::string& text) {
    auto button = std::make_shared<kestrum::gui::GuiButton>();
    button->Group(dialog);
    button->Images.DrawData(kestrum::gui::GuiState::Normal, 0)->Image = image;
    button->Font(font);
    button->Text(text);
    button->Caption.OffsetY(-2);
    button->Pausable = false;
    return button;
}

}  // namespace

std::shared_ptr<Dialog> Dialog::New(kestrum::gui::GuiLayer* layer, const std::shared_ptr<platform::Image>& window,
                                    const std::shared_ptr<platform::Image>& buttonImage,
                                    const std::shared_ptr<platform::Font>& font, const std::string& text,
                                    std::array<int, 2> margins, const std::string& leftText,
                                    const std::string& rightText, int gap) {
    // The dialog is shared before CreateGroup so that the labels and buttons below can take it as
    // their group.
    auto dialog = std::make_shared<Dialog>();
    kestrum::gui::CreateGroup(dialog, window);
    dialog->AllowedStates = {kestrum::gui::GuiState::Normal};
    // Without a layer the dialog is not centred and keeps whatever place CreateGroup gave it.
    dialog->Layer(layer);
    if (layer) {
        dialog->X(static_cast<float>(layer->VirtualWidth()) * 0.5f);
        dialog->Y(static_cast<float>(layer->VirtualHeight()) * 0.5f);
    }

    // Width and height are read once, after CreateGroup, and every label and button below is
    // placed against them.
    const float width = dialog->Width();
    const float height = dialog->Height();
    int y = margins[0];
    for (const std::string& line : platform::Split(text, "\n")) {
        auto label = kestrum::gui::GuiLabel::New(dialog, font, line);
        // A top-left handle makes X the label's left edge, so width/2 − labelWidth/2 centres it.
        // Each line starts where the one above ended, from margins[0] down; an empty line still
        // takes its label's height.
        label->Handle = {0, 0};
        label->X(width * 0.5f - label->Width() * 0.5f);
        label->Y(static_cast<float>(y));
        y += static_cast<int>(label->Height());
    }

    const float halfGap = static_cast<float>(gap) * 0.5f;
    dialog->LeftButton = AddButton(dialog, buttonImage, font, leftText);
    const float leftWidth = dialog->LeftButton->Width();
    // The buttons are placed by their centres: half a button's height plus margins[1] above the
    // bottom edge.
    const float buttonY = height - dialog->LeftButton->Height() * 0.5f - static_cast<float>(margins[1]);
    // Both offsets use the left button's width. For example, with width 400, leftWidth 120 and gap
    // 16, the left button sits at 200 − 60 − 8 = 132 and the right at 200 + 60 + 8 = 268.
    dialog->LeftButton->X(width * 0.5f - leftWidth * 0.5f - halfGap);
    dialog->LeftButton->Y(buttonY);
    dialog->RightButton = AddButton(dialog, buttonImage, font, rightText);
    dialog->RightButton->X(width * 0.5f + leftWidth * 0.5f + halfGap);
    dialog->RightButton->Y(buttonY);
    return dialog;
}

void OpenResetDialog() {
    const std::shared_ptr<kestrum::gui::GuiLayer>& root = GuiRoots[GUI_MODE_PAUSE];
    // Nothing is built while the pause root does not exist yet.
    if (!root) return;
    using morvane::locale::Localize;
    auto dialog = Dialog::New(root.get(), kestrum::framework::Content->GetImage("gui/dialog_window.png"),
                              kestrum::framework::Content->GetImage("gui/dialog_button.png"),
                              kestrum::gui::GuiContent->GetFont(TitleFont, 32), Localize("reset_game"), {48, 48},
                              Localize("yes"), Localize("no"), 16);
    // While a button is held, its caption turns to half-transparent black; otherwise "yes" is red
    // and "no" is white.
    const platform::Color held{0, 0, 0, 0.5f};
    const std::pair<kestrum::gui::GuiButton*, platform::Color> captions[] = {{dialog->LeftButton.get(), {1, 0, 0, 1}},
                                                                             {dialog->RightButton.get(), {1, 1, 1, 1}}};
    for (const auto& [button, colour] : captions) {
        // Limiting the states to Normal and Down keeps the buttons in the two states whose caption
        // colours are set here.
        button->AllowedStates = {kestrum::gui::GuiState::Normal, kestrum::gui::GuiState::Down};
        button->Caption.DrawData(kestrum::gui::GuiState::Normal, 0)->Color = colour;
        button->Caption.DrawData(kestrum::gui::GuiState::Down, 0)->Color = held;
    }
    // The dialog becomes modal only once it is fully built.
    root->Modal = dialog;
}

void PollResetDialog() {
    const std::shared_ptr<kestrum::gui::GuiLayer>& root = GuiRoots[GUI_MODE_PAUSE];
    if (!root) return;
    // The cast returns early when there is no modal object or the modal object is not a Dialog.
    const auto dialog = std::dynamic_pointer_cast<Dialog>(root->Modal);
    if (!dialog) return;
    // On "yes", the saved level goes back to 1 before the new game starts. The state is saved at
    // once, play mode is set and the "close" button is enabled again. Control then falls through
    // to close the dialog.
    if (dialog->LeftButton && dialog->LeftButton->Released) {
        levelIndex = 1;
        SaveState();
        if (auto close = root->GetObject("close")) close->Enabled(true);
        GuiMode = GUI_MODE_PLAY;
        gameState = STATE_NEW_GAME;
    } else if (!(dialog->RightButton && dialog->RightButton->Released)) {
        return;
    }
    // The dialog is removed from its group and then cleared as the modal object, so later polls
    // return early.
    dialog->Remove();
    root->Modal = nullptr;
}
