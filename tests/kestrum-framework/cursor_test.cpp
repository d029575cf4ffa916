/*
 * Exercises the text-editing Cursor: typed characters, editing and arrow keys, Shift selection,
 * multi-line movement, character-counting prefixes, and, with a loaded font, mouse placement,
 * caret drawing and blinking. Each test builds a fresh Cursor and sets its caret with the setter
 * form of Position. It then passes synthetic KeyEvents with the current text to HandleText or
 * HandleKey and checks both the returned string and the new position. These handlers return the
 * edited text rather than changing the caller's string. Font-based tests are skipped when the font
 * file cannot be loaded.
 */
#include "kestrum-framework/cursor.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/clock.h"
#include "platform/font.h"
#include "platform/input.h"
#include "support/testsupport.h"

namespace {

using kestrum::framework::Cursor;
using platform::KeyEvent;
namespace Key = platform::Key;

const char* kMonoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Builders for the three event kinds the tests send; key-down and repeat events carry empty text,
// so only Char events bring characters to insert.
KeyEvent Down(int key, int modifiers = 0) { return {KeyEvent::KeyDown, key, modifiers, ""}; }
KeyEvent Repeat(int key, int modifiers = 0) { return {KeyEvent::KeyRepeat, key, modifiers, ""}; }
KeyEvent Char(const std::string& text) {
    // The key code is the first byte of the text, cast through unsigned char so bytes above 127
    // become codes 128..255 rather than negatives; empty text gives code 0.
    return {KeyEvent::KeyChar, text.empty() ? 0 : static_cast<unsigned char>(text[0]), 0, text};
}

// Position 2 in "xyz" lies between y and z, so inserting a gives "xyaz" and the caret moves one
// step right to 3.
TEST(Cursor, TypingInsertsAtTheCaretAndOnlyPrintableCodes) {
    Cursor cursor;
    cursor.Position(2);
    EXPECT_EQ(cursor.HandleText(Char("a"), "xyz"), "xyaz");
    EXPECT_EQ(cursor.Position(), 3);

    // Codes outside 32..126 go to HandleKey and insert nothing.
    for (int code : {31, 127, 228}) {
        // Each event carries non-empty text, so nothing is inserted because of the code alone, and
        // the caret stays at 3.
        KeyEvent event{KeyEvent::KeyChar, code, 0, "\xc3\xa4"};
        EXPECT_EQ(cursor.HandleText(event, "xyaz"), "xyaz") << code;
        EXPECT_EQ(cursor.Position(), 3) << code;
    }
    // A key-down of a printable key is not text input.
    EXPECT_EQ(cursor.HandleText(Down('q'), "xyaz"), "xyaz");
}

// Position 1 in "ae" plus three characters gives "abcde", and the caret advances by the inserted
// length, 1 + 3 = 4, landing just before e.
TEST(Cursor, SeveralCharactersInOneEventAdvanceByTheirNumber) {
    Cursor cursor;
    cursor.Position(1);
    EXPECT_EQ(cursor.HandleText(Char("bcd"), "ae"), "abcde");
    EXPECT_EQ(cursor.Position(), 4);
}

// Each case starts on "abc" at the given caret. Backspace removes the character before the caret
// and steps back; Delete removes the one after it and stays. Every move stays within 0..3. Without
// a separator, Enter, Up and Down change nothing. A starting position of 99 ends at 3, the text
// length.
TEST(Cursor, EditingKeysStayWithinTheText) {
    struct Case {
        const char* name;
        KeyEvent event;
        int position;
        const char* expectText;
        int expectPosition;
    } cases[] = {
        {"backspace at 0", Down(Key::Backspace), 0, "abc", 0},
        {"backspace", Down(Key::Backspace), 2, "ac", 1},
        {"delete at end", Down(Key::Delete), 3, "abc", 3},
        {"delete", Down(Key::Delete), 1, "ac", 1},
        {"left at 0", Down(Key::Left), 0, "abc", 0},
        {"right at end", Down(Key::Right), 3, "abc", 3},
        {"repeat left", Repeat(Key::Left), 2, "abc", 1},
        {"key-up does nothing", KeyEvent{KeyEvent::KeyUp, Key::Left, 0, ""}, 2, "abc", 2},
        {"home", Down(Key::Home), 2, "abc", 0},
        {"end", Down(Key::End), 1, "abc", 3},
        {"enter single-line", Down(Key::Enter), 1, "abc", 1},
        {"up single-line", Down(Key::Up), 1, "abc", 1},
        {"down single-line", Down(Key::Down), 1, "abc", 1},
        {"position beyond the text", Down(Key::Right), 99, "abc", 3},
    };
    for (const Case& c : cases) {
        Cursor cursor;
        cursor.Position(c.position);
        EXPECT_EQ(cursor.HandleKey(c.event, "abc"), c.expectText) << c.name;
        EXPECT_EQ(cursor.Position(), c.expectPosition) << c.name;
    }
}

// From caret 2, two Shift+Right presses keep one end at 2 and move the other to 4. Three
// Shift+Left presses bring it back to 1. SelectionRange then reports the ordered pair 1..2, and
// NormalizeSelection rewrites the array so its ends run low to high.
TEST(Cursor, LeftShiftExtendsTheSelection) {
    Cursor cursor;
    cursor.Position(2);
    cursor.HandleKey(Down(Key::Right, platform::Modifier::LeftShift), "abcdef");
    EXPECT_EQ(cursor.Selection, (std::array<int, 3>{1, 2, 3}));
    cursor.HandleKey(Down(Key::Right, platform::Modifier::LeftShift), "abcdef");
    EXPECT_EQ(cursor.Selection, (std::array<int, 3>{1, 2, 4}));
    cursor.HandleKey(Down(Key::Left, platform::Modifier::LeftShift), "abcdef");
    cursor.HandleKey(Down(Key::Left, platform::Modifier::LeftShift), "abcdef");
    cursor.HandleKey(Down(Key::Left, platform::Modifier::LeftShift), "abcdef");
    EXPECT_EQ(cursor.SelectionRange(), (std::array<int, 2>{1, 2}));
    cursor.NormalizeSelection();
    EXPECT_EQ(cursor.Selection, (std::array<int, 3>{1, 1, 2}));

    // A repeat of an arrow without modifiers ends the selection.
    cursor.HandleKey(Repeat(Key::Right), "abcdef");
    EXPECT_FALSE(cursor.HasSelection());

    // The right Shift alone moves without selecting.
    Cursor right;
    right.Position(2);
    // Only LeftShift extends a selection here: with RightShift the caret moves from 2 to 3 and no
    // selection is made.
    right.HandleKey(Down(Key::Right, platform::Modifier::RightShift), "abcdef");
    EXPECT_EQ(right.Position(), 3);
    EXPECT_FALSE(right.HasSelection());

    // Pins the selection array that an F1 key-down leaves on a fresh cursor at position 0.
    Cursor f1;
    f1.HandleKey(Down(Key::F1), "abc");
    EXPECT_EQ(f1.Selection, (std::array<int, 3>{1, 0, 1}));
}

TEST(Cursor, MultiLineNavigation) {
    // Lines start at offsets 0, 3, 7 and 10, with newlines at 2, 6 and 9. Up from 5, column 2 of
    // "cde", lands on column 2 of "ab", offset 2. Down from 8, column 1 of "fg", lands on "h" at
    // column 1, offset 11. Up from 6, column 3, is clamped to the end of "ab".
    const std::string text = "ab\ncde\nfg\nh";
    struct Case {
        const char* name;
        int key;
        int from;
        int expect;
    } cases[] = {
        {"up to a shorter line", Key::Up, 5, 2},
        {"down to a shorter line", Key::Down, 5, 9},
        {"up from column 3", Key::Up, 6, 2},
        {"up on the first line stays", Key::Up, 1, 1},
        {"down on the last line stays", Key::Down, 11, 11},
        {"down onto the last line", Key::Down, 8, 11},
        {"home goes to the line start", Key::Home, 5, 3},
        {"end goes to the line end", Key::End, 4, 6},
        {"end on the last line", Key::End, 10, 11},
        {"home on the first line", Key::Home, 2, 0},
    };
    for (const Case& c : cases) {
        Cursor cursor;
        // Setting a separator turns on multi-line handling; the single-line cases above show Up,
        // Down and Enter doing nothing without it.
        cursor.Separator("\n");
        cursor.Position(c.from);
        EXPECT_EQ(cursor.HandleKey(Down(c.key), text), text) << c.name;
        EXPECT_EQ(cursor.Position(), c.expect) << c.name;
    }

    Cursor cursor;
    cursor.Separator("\n");
    cursor.Position(1);
    // With a separator, Enter inserts it at the caret, giving "a\nb", and the caret steps past it
    // to 2.
    EXPECT_EQ(cursor.HandleKey(Down(Key::Enter), "ab"), "a\nb");
    EXPECT_EQ(cursor.Position(), 2);
}

TEST(Cursor, TextBeforeCountsCharacters) {
    // TextBefore returns the prefix holding the first n characters: a count of 1 on the second
    // string keeps both leading bytes, so counts are characters, not bytes; counts past the end
    // give the whole string and negative counts give an empty one.
    EXPECT_EQ(Cursor::TextBefore("abc", 2), "ab");
    EXPECT_EQ(Cursor::TextBefore("\xc3\xa4x", 1), "\xc3\xa4");
    EXPECT_EQ(Cursor::TextBefore("abc", 9), "abc");
    EXPECT_EQ(Cursor::TextBefore("abc", -1), "");
}

class CursorWithFont : public ::testing::Test {
protected:
    void SetUp() override {
        // Loads the font at size 20 before each test; a missing file skips the test instead of
        // failing it.
        font = platform::Font::Load(kMonoFont, 20);
        if (!font) GTEST_SKIP() << "no test font at " << kMonoFont;
    }
    std::shared_ptr<platform::Font> font;
};

TEST_F(CursorWithFont, SetCursorLocationPicksLineAndCharacter) {
    // w is the width of one glyph and h one line height, so x = w + 1 falls just past the first
    // character on either line.
    const int w = static_cast<int>(font->TextWidth("a"));
    const int h = static_cast<int>(font->Height());
    Cursor cursor;
    cursor.Separator("\n");
    const std::string text = "abc\nde";
    cursor.SetCursorLocation(*font, text, w + 1, h);  // on the boundary: line 0
    EXPECT_EQ(cursor.Position(), 1);
    cursor.SetCursorLocation(*font, text, w + 1, h + 1);
    EXPECT_EQ(cursor.Position(), 5);
    cursor.SetCursorLocation(*font, text, 1000, h + 1);  // right of the end
    EXPECT_EQ(cursor.Position(), 6);
    // At x 0 the caret lands on the start of the last line, offset 4.
    cursor.SetCursorLocation(*font, text, 0, h * 10);  // below the last line
    EXPECT_EQ(cursor.Position(), 4);

    // The caret for offset 4 sits at the left edge of the second line, one font height down.
    const platform::Vec2i caret = cursor.CaretLocation(*font, text);
    EXPECT_EQ(caret, (platform::Vec2i{0, h}));
}

TEST_F(CursorWithFont, CaretIsDrawnAsWideAsASpaceAtTheEndAndBlinks) {
    testsupport::App();
    std::int64_t now = 1000;
    // The millisecond source is replaced by a variable the test advances by hand, so blink timing
    // is fixed; it is cleared again at the end of the test.
    platform::SetMillisecsSource([&] { return now; });
    auto target = testsupport::MakeTarget(100, 40);
    target.canvas->Font(font);
    Cursor cursor;
    // With a caret width of 0, a caret at the end of the text is drawn as wide as a space,
    // covering x 10 to 10 + space - 1 from the draw origin at 10.
    cursor.CaretWidth(0);
    cursor.Position(0);
    const platform::Color red{1, 0, 0, 1};
    cursor.DrawText(*target.canvas, "", 10, 5, true, platform::Color::White(), red);
    const int space = static_cast<int>(font->TextWidth(" "));
    EXPECT_TRUE(testsupport::Near(target.Pixel(10 + space - 1, 10), red))
        << testsupport::Describe(target.Pixel(10 + space - 1, 10));
    EXPECT_TRUE(testsupport::Near(target.Pixel(10 + space + 1, 10), platform::Color::Black()));
    EXPECT_FALSE(cursor.BlinkPhase());  // first draw flips the phase

    // 100 ms later the caret is not drawn at 12,10; after 500 ms more the phase has flipped back
    // to true.
    now += 100;
    target.canvas->Clear(platform::Color::Black());
    cursor.DrawText(*target.canvas, "", 10, 5, true, platform::Color::White(), red);
    EXPECT_TRUE(testsupport::Near(target.Pixel(12, 10), platform::Color::Black()));
    now += 500;
    cursor.DrawText(*target.canvas, "", 10, 5, true, platform::Color::White(), red);
    EXPECT_TRUE(cursor.BlinkPhase());
    platform::SetMillisecsSource({});
}

}  // namespace
