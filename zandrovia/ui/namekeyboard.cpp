// Zandrovia: the on-screen keyboard for the player's name.
#include "zandrovia/ui/namekeyboard.h"

#include "platform/text.h"
#include "zandrovia/constants.h"
#include "zandrovia/globals.h"
#include "zandrovia/ui/emailkeyboard.h"

// Shared through the header and null until InitNameDisplay runs. OnKeyHit ignores every key until
// then, and "ok" leaves the mode unchanged.
std::shared_ptr<Keyboard::Display> NameDisplay;

std::shared_ptr<NameKeyboard> NameKeyboard::New(const std::shared_ptr<platform::Font>& font, const KeyImages& images,
                                                int border, const std::string& layout, int gap) {
    auto keyboard = std::make_shared<NameKeyboard>();
    keyboard->Init(font, images, border, layout, gap);
    return keyboard;
}

void NameKeyboard::InitNameDisplay(const std::shared_ptr<platform::Font>& font, int x, int y, platform::Color color) {
    // The display holds at most MaxNameLength (12) characters.
    NameDisplay = MakeDisplay_(font, x, y, color, MaxNameLength, "enter_name", "player");
}

void NameKeyboard::OnKeyHit(const std::string& key) {
    if (!NameDisplay) return;
    // "clear" also empties EmailDisplay when it exists, so the name and the e-mail reset together.
    if (key == "back") {
        Backspace_(*NameDisplay);
    } else if (key == "space") {
        AppendCharacter_(*NameDisplay, " ");
    } else if (key == "clear") {
        NameDisplay->Text("");
        if (EmailDisplay) EmailDisplay->Text("");
    } else if (key != "ok" && key != "skip") {
        // Keys are upper-cased before they are added, so "a" becomes "A".
        AppendCharacter_(*NameDisplay, platform::ToUpper(key));
    }
}

void NameKeyboard::OnKeyReleased(const std::string& key) {
    if (key == "ok") {
        // An empty name keeps the keyboard open. A name of one space is not empty, so it passes.
        if (NameDisplay && !NameDisplay->Text().empty()) GuiMode = GUI_MODE_EMAIL;
    } else if (key == "skip") {
        GuiMode = GUI_MODE_PLAY;
        // Returns to play mode and sets gameState to STATE_GAME_OVER + 2, skipping the e-mail
        // keyboard.
        gameState = STATE_GAME_OVER + 2;
    }
}
