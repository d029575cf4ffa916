/*
 * Keeps a text field's caret and selection over UTF-8 text that the caller owns. Each handler
 * converts the text to code points, works on indices into them, stores the caret index in
 * position_ and returns the edited text for the caller to keep. Every method clamps position_ to
 * the text it is given, so an index left over from a longer text is cut to the end. The first code
 * point of separator_ splits the text into lines; when separator_ is empty the field is one line,
 * and Enter, Up and Down do nothing. DrawText draws one line with a blinking caret, while
 * DrawText2 draws the selection, a steady caret and multi-line text, all placed by the same
 * per-glyph widths.
 */
#include "kestrum-framework/cursor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/clock.h"
#include "platform/text.h"

namespace kestrum::framework::cursor {

namespace {

// Key-down and key-repeat both count, so a held arrow or Backspace keeps acting; key-up and
// character events never match.
bool Pressed(const platform::KeyEvent& event, int key) {
    return event.key == key &&
           (event.type == platform::KeyEvent::KeyDown || event.type == platform::KeyEvent::KeyRepeat);
}

int Length(const std::u32string& text) { return static_cast<int>(text.size()); }

// Index of the last c before index end (exclusive), or -1.
int FindLastBefore(const std::u32string& text, char32_t c, int end) {
    for (int i = std::min(end, Length(text)) - 1; i >= 0; --i) {
        if (text[static_cast<std::size_t>(i)] == c) return i;
    }
    return -1;
}

// Index of the first c at or after start, or the text's length.
int FindFrom(const std::u32string& text, char32_t c, int start) {
    for (int i = std::max(start, 0); i < Length(text); ++i) {
        if (text[static_cast<std::size_t>(i)] == c) return i;
    }
    return Length(text);
}

float CharWidth(const platform::Font& font, char32_t c) { return font.TextWidth(platform::FromChar(c)); }

int TruncatedWidth(const platform::Font& font, char32_t c) { return static_cast<int>(CharWidth(font, c)); }

}  // namespace

// 0 stands for a single-line field throughout; only the first code point of separator_ is ever
// matched, however long it is.
char32_t Cursor::SeparatorChar() const {
    if (separator_.empty()) return 0;
    return platform::ToUtf32(separator_).front();
}

std::string Cursor::HandleText(const platform::KeyEvent& event, const std::string& text) {
    // Only printable character events insert text; every other event goes to HandleKey. An empty
    // event text falls back to the key code as one character.
    if (event.type != platform::KeyEvent::KeyChar || !IsPrintable(event)) return HandleKey(event, text);
    std::u32string chars = platform::ToUtf32(text);
    std::u32string typed =
        event.text.empty() ? std::u32string(1, static_cast<char32_t>(event.key)) : platform::ToUtf32(event.text);
    const int p = std::clamp(position_, 0, Length(chars));
    chars.insert(static_cast<std::size_t>(p), typed);
    // The caret moves past all inserted code points: with the caret at 2 in "abcd", typing "xy"
    // gives "abxycd" with the caret at 4.
    position_ = p + Length(typed);
    return platform::FromUtf32(chars);
}

std::string Cursor::HandleKey(const platform::KeyEvent& event, const std::string& text) {
    std::u32string chars = platform::ToUtf32(text);
    const int length = Length(chars);
    const char32_t sep = SeparatorChar();
    const bool multiLine = sep != 0;
    // Shift counts only when LeftShift is the sole modifier, so RightShift, or Shift with another
    // modifier, moves the caret without selecting.
    const bool shift = event.modifiers == platform::Modifier::LeftShift;
    int p = std::clamp(position_, 0, length);

    // Bounds of the caret's line, measured on the unchanged text. A
    // single-line field is one line from 0 to the end.
    const int lineStart = multiLine ? FindLastBefore(chars, sep, p) + 1 : 0;
    // FindFrom stops at the separator after the caret, so End lands just before it and Down steps
    // over it. Example: "ab\ncd" with the caret at 4 gives lineStart 3, lineEnd 5 and column 1.
    const int lineEnd = multiLine ? FindFrom(chars, sep, p) : length;
    const int column = p - lineStart;

    const bool isArrow = event.key == platform::Key::Left || event.key == platform::Key::Right ||
                         event.key == platform::Key::Up || event.key == platform::Key::Down;
    // An unmodified arrow event of any type but key-down drops the selection before the arrow is
    // handled.
    if (HasSelection() && event.modifiers == 0 && event.type != platform::KeyEvent::KeyDown && isArrow) {
        ClearSelection();
    }
    if (event.key == platform::Key::F1 && event.type == platform::KeyEvent::KeyDown) Selection = {1, 0, 1};

    // The anchor is taken from p before the move, so shiftStart must run first. An existing
    // selection keeps its anchor, and only Selection[2] follows the caret.
    auto shiftStart = [&] {
        if (shift && !HasSelection()) Selection = {1, p, p};
    };
    auto shiftEnd = [&] {
        if (shift) Selection[2] = p;
    };

    if (Pressed(event, platform::Key::Left)) {
        shiftStart();
        p = std::max(p - 1, 0);
        shiftEnd();
    }
    if (Pressed(event, platform::Key::Right)) {
        shiftStart();
        p = std::min(p + 1, length);
        shiftEnd();
    }
    // At index 0 Backspace changes nothing. Delete below removes the code point under the caret
    // and leaves p where it is.
    if (Pressed(event, platform::Key::Backspace) && p > 0) {
        chars.erase(static_cast<std::size_t>(p - 1), 1);
        --p;
    }
    if (Pressed(event, platform::Key::Home)) p = lineStart;
    if (Pressed(event, platform::Key::End)) p = lineEnd;
    if (Pressed(event, platform::Key::Delete) && p < Length(chars)) chars.erase(static_cast<std::size_t>(p), 1);
    if (multiLine) {
        if (Pressed(event, platform::Key::Enter)) {
            chars.insert(static_cast<std::size_t>(p), 1, sep);
            ++p;
        }
        // Up on the first line and Down on the last stay where they are.
        if (Pressed(event, platform::Key::Up) && lineStart > 0) {
            shiftStart();
            // Example: "ab\ncd" with the caret at 4 (column 1) gives prevEnd 2 and prevStart 0, so
            // p becomes 1. A shorter line caps the column at its end.
            const int prevEnd = lineStart - 1;
            const int prevStart = FindLastBefore(chars, sep, prevEnd) + 1;
            p = prevStart + std::min(column, prevEnd - prevStart);
            shiftEnd();
        }
        if (Pressed(event, platform::Key::Down) && lineEnd < length) {
            shiftStart();
            const int nextStart = lineEnd + 1;
            const int nextEnd = FindFrom(chars, sep, nextStart);
            p = nextStart + std::min(column, nextEnd - nextStart);
            shiftEnd();
        }
    }
    position_ = std::clamp(p, 0, Length(chars));
    return platform::FromUtf32(chars);
}

void Cursor::SetCursorLocation(const platform::Font& font, const std::string& text, int x, int y) {
    const std::u32string chars = platform::ToUtf32(text);
    const char32_t sep = SeparatorChar();
    std::vector<std::u32string> lines;
    if (sep == 0) {
        lines.push_back(chars);
    } else {
        std::u32string line;
        for (char32_t c : chars) {
            if (c == sep) {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        lines.push_back(line);
    }
    const float height = font.Height();
    int index = 0;
    if (height > 0) {
        while (index < static_cast<int>(lines.size()) - 1 && static_cast<float>(y) > (index + 1) * height) ++index;
    }
    int position = 0;
    for (int k = 0; k < index; ++k) position += Length(lines[static_cast<std::size_t>(k)]) + 1;
    int running = 0;
    // Moves past each glyph whose right edge, summed from truncated widths, does not pass x. With
    // widths of 8 and x 20, the sums 8 and 16 pass and 24 stops, so the caret goes before the
    // third glyph; an x below the first width gives column 0.
    for (char32_t c : lines[static_cast<std::size_t>(index)]) {
        running += TruncatedWidth(font, c);
        if (running > x) break;
        ++position;
    }
    position_ = position;
}

void Cursor::DrawText(platform::Canvas& canvas, const std::string& text, float x, float y, bool showCaret,
                      platform::Color textColor, platform::Color caretColor) {
    const auto& font = canvas.Font();
    if (font && blink_ && showCaret) {
        const std::u32string chars = platform::ToUtf32(text);
        const int p = std::clamp(position_, 0, Length(chars));
        // The width falls back from caretWidth_ to the glyph under the caret, then to a space, so
        // a caret at the end or on a zero-width glyph stays visible.
        int width = caretWidth_;
        if (width < 1) width = p < Length(chars) ? TruncatedWidth(*font, chars[static_cast<std::size_t>(p)]) : 0;
        if (width < 1) width = TruncatedWidth(*font, U' ');
        int offset = 0;
        for (int i = 0; i < p; ++i) offset += TruncatedWidth(*font, chars[static_cast<std::size_t>(i)]);
        canvas.Color(caretColor);
        canvas.DrawRect(x + static_cast<float>(offset), y, static_cast<float>(width), font->Height());
    }
    canvas.Color(textColor);
    canvas.DrawText(text, x, y, 0, 0);
    const std::int64_t now = platform::Millisecs();
    // The toggle runs only when the field is drawn. Once now passes nextBlink_, the state flips
    // and the next flip is due 500 ms later; it takes effect on the following draw.
    if (nextBlink_ < now) {
        blink_ = !blink_;
        nextBlink_ = now + 500;
    }
}

void Cursor::DrawTextField(platform::Canvas& canvas, const std::string& text, float x, float y) const {
    const auto& font = canvas.Font();
    if (!font) return;
    const char32_t sep = SeparatorChar();
    const float startX = x;
    // Glyphs are drawn one at a time, so their places sum the same untruncated widths that
    // DrawSelection uses. A separator is not drawn; it moves one line height down and back to the
    // left edge.
    for (char32_t c : platform::ToUtf32(text)) {
        if (sep != 0 && c == sep) {
            y += font->Height();
            x = startX;
            continue;
        }
        const std::string glyph = platform::FromChar(c);
        canvas.DrawText(glyph, x, y, 0, 0);
        x += font->TextWidth(glyph);
    }
}

void Cursor::DrawSelection(platform::Canvas& canvas, const std::string& text, float x, float y) const {
    const auto& font = canvas.Font();
    if (!HasSelection() || !font) return;
    const auto [from, to] = SelectionRange();
    const char32_t sep = SeparatorChar();
    const float startX = x;
    const std::u32string chars = platform::ToUtf32(text);
    for (int i = 0; i < Length(chars); ++i) {
        const char32_t c = chars[static_cast<std::size_t>(i)];
        if (sep != 0 && c == sep) {
            y += font->Height();
            x = startX;
            continue;
        }
        const float width = CharWidth(*font, c);
        if (i >= from && i < to) canvas.DrawRect(x, y, width, font->Height());
        x += width;
    }
}

void Cursor::DrawText2(platform::Canvas& canvas, const std::string& text, float x, float y, platform::Color textColor,
                       platform::Color caretColor, platform::Color selectionColor) const {
    const auto& font = canvas.Font();
    if (!font) return;
    // Selection first, then caret, then text, so the text stays on top. The caret here does not
    // blink and uses caretWidth_ as it stands.
    canvas.Color(selectionColor);
    DrawSelection(canvas, text, x, y);
    const platform::Vec2i caret = CaretLocation(*font, text);
    canvas.Color(caretColor);
    canvas.DrawRect(x + static_cast<float>(caret.x), y + static_cast<float>(caret.y), static_cast<float>(caretWidth_),
                    font->Height());
    canvas.Color(textColor);
    DrawTextField(canvas, text, x, y);
}

platform::Vec2i Cursor::CaretLocation(const platform::Font& font, const std::string& text) const {
    const std::u32string chars = platform::ToUtf32(text);
    const char32_t sep = SeparatorChar();
    const int p = std::clamp(position_, 0, Length(chars));
    int x = 0;
    int y = 0;
    for (int i = 0; i < p; ++i) {
        const char32_t c = chars[static_cast<std::size_t>(i)];
        if (sep != 0 && c == sep) {
            x = 0;
            y = static_cast<int>(static_cast<float>(y) + font.Height());
        } else {
            x = static_cast<int>(static_cast<float>(x) + CharWidth(font, c));
        }
    }
    return {x, y};
}

std::array<int, 2> Cursor::SelectionRange() const {
    return {std::min(Selection[1], Selection[2]), std::max(Selection[1], Selection[2])};
}

void Cursor::NormalizeSelection() {
    if (HasSelection() && Selection[1] > Selection[2]) std::swap(Selection[1], Selection[2]);
}

std::string Cursor::TextBefore(std::string_view text, int count) {
    const std::u32string chars = platform::ToUtf32(text);
    // Counts code points, not bytes. A negative count gives an empty string, and a count past the
    // end gives the whole text.
    const int n = std::clamp(count, 0, Length(chars));
    return platform::FromUtf32(std::u32string_view(chars).substr(0, static_cast<std::size_t>(n)));
}

}  // namespace kestrum::framework::cursor
