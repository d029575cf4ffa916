// Zandrovia: the part the two on-screen keyboards share.
#include "zandrovia/ui/keyboard.h"

#include <vector>

#include "kestrum-gui/guilayer.h"
#include "platform/text.h"
#include "zandrovia/globals.h"
#include "zandrovia/localization/localization.h"

// --- Keys ---------------------------------------------------------------------

std::shared_ptr<Keyboard> Keyboard::Key::Keyboard_() const {
    // A key is a member of a row, and the row of the keyboard.
    const auto row = Group();
    // The key's group is its row and the row's group is the keyboard. The result is null when
    // there is no row or when the row does not belong to a Keyboard.
    return row ? std::dynamic_pointer_cast<Keyboard>(row->Group()) : nullptr;
}

void Keyboard::Key::OnHit() {
    // Trimming removes a padded name's blanks; for example, " back " reaches the keyboard as
    // "back".
    if (auto keyboard = Keyboard_()) keyboard->OnKeyHit(platform::Trim(Name));
}

void Keyboard::Key::OnReleased() {
    if (auto keyboard = Keyboard_()) keyboard->OnKeyReleased(platform::Trim(Name));
}

// --- Display --------------------------------------------------------------------

Keyboard::Display::Display(int maxLength, std::string hintKey) : maxLength_(maxLength), hintKey_(std::move(hintKey)) {}

// Length counts characters, not bytes, so the limit on characters holds for multi-byte text.
int Keyboard::Display::Length() const { return platform::CharCount(Text()); }

void Keyboard::Display::Draw(platform::Canvas& canvas) {
    // A display that has no font or a negative Frame draws nothing, and its blink count does not
    // advance.
    if (!Font() || Frame < 0) return;
    const std::string text = Text();
    const int length = Length();
    if (text.empty()) {
        canvas.PushMatrix();
        canvas.BlendMode(platform::BlendMode::Alpha);
        canvas.Color(Brightness({0.5f, 1, 0.5f, 0.5f}));
        canvas.Font(Font());
        // While the text is empty, the localized hint is drawn centred at the label's position in
        // half-transparent green. The label itself is still drawn, though empty and with no
        // cursor.
        canvas.DrawText(morvane::locale::Localize(hintKey_), X(), Y(), 0.5f, 0.5f);
        canvas.PopMatrix();
    }
    if (length > 0 && length < maxLength_) Texts.Text.append(CursorText);
    GuiLabel::Draw(canvas);
    Texts.Text = text;
    // The count goes from 20 to −1, so each phase of the cursor, shown or hidden, lasts 21 draws.
    if (--BlinkCount < 0) {
        BlinkCount = 20;
        if (CursorText.empty()) {
            CursorText.assign(1, '_');
        } else {
            CursorText.clear();
        }
    }
}

// --- Keyboard ---------------------------------------------------------------------

void Keyboard::Init(const std::shared_ptr<platform::Font>& font, const KeyImages& images, int border,
                    const std::string& layout, int gap) {
    auto self = std::static_pointer_cast<kestrum::gui::GuiGroup>(Self());
    // The distance between rows is the Normal image's height plus the gap; it is only the gap when
    // there is no Normal image.
    const float rowPitch = static_cast<float>(images[0] ? images[0]->Height() : 0) + static_cast<float>(gap);
    std::vector<std::shared_ptr<kestrum::gui::GuiGroup>> rows;
    int y = 0;
    for (const std::string& rowText : platform::Split(layout, "\n")) {
        auto row = kestrum::gui::GuiGroup::New(self);
        int x = 0;
        for (const std::string& text : platform::Split(rowText, ",")) {
            auto key = std::make_shared<Key>();
            key->Group(row);
            // The name keeps the layout's blanks and is only lowered in case; the caption keeps
            // the text as written.
            key->Name = platform::ToLower(text);
            for (int state = 0; state < static_cast<int>(images.size()); ++state) {
                key->Images.DrawData(state, 0)->Image = images[static_cast<std::size_t>(state)];
            }
            key->Font(font);
            key->Text(text);
            // A top-left handle makes X the key's left edge, so each key starts where the previous
            // key plus gap ended.
            key->Handle = {0, 0};
            key->Images.Borders = {border};
            // Keys only grow, never shrink. For example, a caption 40 × 30 with gap 8 needs 72 ×
            // 46, and an image larger than that keeps its own size.
            const float wide = key->Caption.Width() + 4.0f * static_cast<float>(gap);
            const float high = key->Caption.Height() + 2.0f * static_cast<float>(gap);
            if (wide > key->Width()) key->Width(wide);
            if (high > key->Height()) key->Height(high);
            key->X(static_cast<float>(x));
            key->Y(0);
            x += static_cast<int>(key->Width() + static_cast<float>(gap));
        }
        row->Y(static_cast<float>(y));
        // The row's handle is at its top centre, so placing it at half the keyboard's width
        // centres it.
        row->Handle = {0.5f, 0};
        row->Width(row->GetContentWidth());
        row->Height(row->GetContentHeight());
        y += static_cast<int>(rowPitch);
        rows.push_back(row);
    }
    Width(GetContentWidth());
    Height(GetContentHeight());
    // The rows are placed only after the keyboard's width is known from all of them.
    for (const auto& row : rows) row->X(Width() * 0.5f);
}

std::shared_ptr<Keyboard::Display> Keyboard::MakeDisplay_(const std::shared_ptr<platform::Font>& font, int x, int y,
                                                          platform::Color color, int maxLength,
                                                          const std::string& hintKey, const std::string& prefsKey) {
    auto display = std::make_shared<Display>(maxLength, hintKey);
    // The display goes into the keyboard's layer, not into the keyboard group, so the keyboard's
    // layer must be set before this call.
    display->Layer(Layer());
    display->Font(font);
    display->X(static_cast<float>(x));
    display->Y(static_cast<float>(y));
    display->Color = color;
    // Prefs->Cursor is set to 0 before and after the read. Without preferences, the display keeps
    // its current text, which also serves as the default for the read.
    if (Prefs) {
        Prefs->Cursor = 0;
        display->Text(Prefs->ReadString(prefsKey, display->Text()));
        Prefs->Cursor = 0;
    }
    return display;
}

void Keyboard::AppendCharacter_(Display& display, const std::string& character) {
    // The limit is checked before appending, so a key press never takes the text past its maximum
    // length.
    if (display.Length() < display.MaxLength()) display.Text(display.Text() + character);
}

void Keyboard::Backspace_(Display& display) {
    std::string text = display.Text();
    // Drop the continuation bytes of the last character, then its first byte.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
    display.Text(text);
}
