/*
 * Exercises the draw records: ImageSet and TextSet hold a grid of shared DrawData records, which
 * DrawData(column, row) creates on demand. Each record's Apply sets the canvas transform, blend
 * mode and colour used to draw a box. Sets measure themselves from their images or text unless a
 * size is given, and a size of 0 means measure again. Tests draw into an offscreen target and read
 * back pixels or the canvas matrix.
 */
#include "kestrum-framework/drawdata.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "kestrum-framework/contentmanager.h"
#include "support/testsupport.h"

namespace fw = kestrum::framework;
using platform::Color;
using platform::Vec2f;

namespace {

std::shared_ptr<platform::Image> BlankImage(int width, int height) {
    return std::make_shared<platform::Image>(std::make_shared<platform::Pixmap>(width, height));
}

}  // namespace

// A fresh set has one empty slot; asking for slot 0,0 creates a default record (blend mode 2,
// white, zero offset, unit scale, no image), and later calls return that same pointer.
TEST(ImageSet, StartsWithOneEmptySlotAndMakesDefaultEntriesOnDemand) {
    fw::ImageSet set;
    EXPECT_EQ(set.Frames(), 1);
    EXPECT_EQ(set.Width(), 0);
    EXPECT_EQ(set.Height(), 0);
    EXPECT_TRUE(set.Borders.empty());
    EXPECT_EQ(set.Entries.Get(0, 0), nullptr);

    const auto entry = set.DrawData(0, 0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(set.Entries.Columns(), 1);
    EXPECT_EQ(set.Entries.Rows(), 1);
    EXPECT_EQ(entry->BlendMode, 2);
    EXPECT_EQ(entry->Color, Color(1, 1, 1, 1));
    EXPECT_EQ(entry->Offset, Vec2f(0, 0));
    EXPECT_EQ(entry->Scale, Vec2f(1, 1));
    EXPECT_EQ(entry->Image, nullptr);
    EXPECT_EQ(set.DrawData(0, 0), entry) << "entries are shared records";
}

TEST(ImageSet, GridGrowsToHoldTheSlotAndKeepsEveryEntryInPlace) {
    fw::ImageSet set;
    const auto normal = set.DrawData(0, 0);
    normal->Alpha(0.25f);
    normal->OffsetY(-2);

    // Requesting column 4, row 2 grows the grid to 5 × 3, and Frames then reports 3, the row
    // count.
    const auto over = set.DrawData(4, 2);
    EXPECT_EQ(set.Entries.Columns(), 5);
    EXPECT_EQ(set.Entries.Rows(), 3);
    EXPECT_EQ(set.Frames(), 3);
    EXPECT_EQ(set.DrawData(0, 0), normal);
    EXPECT_EQ(set.Entries.Get(1, 1), nullptr) << "other new slots stay empty";
    EXPECT_EQ(set.Entries.Get(4, 2), over);
    // A new entry copies nothing from its neighbours.
    EXPECT_EQ(over->Alpha(), 1);
    EXPECT_EQ(over->OffsetY(), 0);

    // Row 6 grows the grid to 7 rows, while column 1 leaves the 5 columns as they were.
    set.DrawData(1, 6);
    EXPECT_EQ(set.Entries.Columns(), 5) << "the grid never shrinks";
    EXPECT_EQ(set.Entries.Rows(), 7);
    EXPECT_EQ(set.DrawData(4, 2), over);

    // Negative indices return null and leave the grid's size unchanged.
    EXPECT_EQ(set.DrawData(-1, 0), nullptr);
    EXPECT_EQ(set.DrawData(0, -1), nullptr);
    EXPECT_EQ(set.Entries.Rows(), 7);
}

TEST(ImageSet, MeasuresItsLargestImageUnlessASizeIsSet) {
    fw::ImageSet set;
    // Width and height are taken separately from the largest images across all slots: 48 wide from
    // one image and 10 tall from the other. A nonzero size overrides them, and 0 restores
    // measuring.
    set.DrawData(0, 0)->Image = BlankImage(32, 10);
    set.DrawData(2, 1)->Image = BlankImage(48, 6);
    set.DrawData(1, 1)->ScaleX(5);  // scales do not enter the measure
    EXPECT_EQ(set.Width(), 48);
    EXPECT_EQ(set.Height(), 10);
    set.Width(20);
    set.Height(7);
    EXPECT_EQ(set.Width(), 20);
    EXPECT_EQ(set.Height(), 7);
    set.Width(0);
    set.Height(0);
    EXPECT_EQ(set.Width(), 48);
    EXPECT_EQ(set.Height(), 10);
}

TEST(TextSet, MeasuresItsTextInItsFont) {
    // A fresh placeholder cache, so the set's font is loaded from the assets folder.
    fw::NullContent = std::make_shared<fw::ContentManager>();
    // The default font is the placeholder from NullFont, so an empty text measures 0 wide and one
    // font line tall.
    fw::TextSet set;
    ASSERT_TRUE(set.Font);
    EXPECT_EQ(set.Font, fw::NullFont(nullptr));
    EXPECT_EQ(set.Text, "");
    EXPECT_EQ(set.Width(), 0);
    EXPECT_EQ(set.Height(), set.Font->Height());

    set.Text = "Play";
    EXPECT_EQ(set.Width(), set.Font->TextWidth("Play"));
    set.Width(100);
    EXPECT_EQ(set.Width(), 100);

    // With no font, a set width still holds, an unset height measures 0, and a set height is
    // returned as given.
    set.Font = nullptr;
    EXPECT_EQ(set.Width(), 100);
    EXPECT_EQ(set.Height(), 0);
    set.Width(0);
    EXPECT_EQ(set.Width(), 0);
    set.Height(12);
    EXPECT_EQ(set.Height(), 12);

    const auto caption = set.DrawData(3, 0);
    ASSERT_TRUE(caption);
    EXPECT_EQ(set.DrawData(3, 0), caption);
    EXPECT_EQ(set.Entries.Columns(), 4);
    // The shared placeholder cache is replaced again after the test.
    fw::NullContent = std::make_shared<fw::ContentManager>();
}

TEST(DrawData, ApplyPutsTheHandlePointOfTheBoxAtThePosition) {
    auto target = testsupport::MakeTarget(300, 200);
    fw::DrawData record;
    target.canvas->PushMatrix();
    // A 100 × 40 box with handle 0.5,0.5 at 200,100 spans x 150..249 and y 80..119; the probes
    // check pixels just inside and just outside each edge.
    record.Apply(*target.canvas, 200, 100, 100, 40, 0, 0.5f, 0.5f, Color::White());
    target.canvas->Color(Color(1, 0, 0, 1));
    target.canvas->DrawRect(0, 0, 100, 40);
    target.canvas->PopMatrix();

    struct Probe {
        int x, y;
        bool inside;
    };
    for (const Probe& p : {Probe{150, 80, true}, Probe{249, 119, true}, Probe{149, 100, false}, Probe{250, 100, false},
                           Probe{200, 79, false}, Probe{200, 120, false}}) {
        const auto pixel = target.Pixel(p.x, p.y);
        EXPECT_TRUE(testsupport::Near(pixel, p.inside ? Color(1, 0, 0, 1) : Color::Black()))
            << p.x << "," << p.y << " " << testsupport::Describe(pixel);
    }
}

TEST(DrawData, ApplyTurnsAboutTheHandleAndScalesAlongTheCanvasAxes) {
    auto target = testsupport::MakeTarget(8, 8);
    fw::DrawData record;
    record.Offset = {10, 5};
    record.Scale = {2, 1};
    // With handle 0,0 and a zero-size box, only the position, offset, rotation and scale shape the
    // matrix.
    record.Apply(*target.canvas, 100, 100, 0, 0, std::numbers::pi_v<float> / 2, 0, 0, Color::White());
    const platform::AffineMat3f& m = target.canvas->Matrix();
    auto near = [](Vec2f a, Vec2f b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f; };
    // The origin lands on the position moved by the offset.
    EXPECT_TRUE(near(m.Transform({0, 0}), {110, 105}));
    // A positive canvas rotation turns local x upward on the y-down screen...
    EXPECT_TRUE(near(m.Transform({1, 0}), {110, 104}));
    // ...and the scale applies after the turn: local y becomes screen x, doubled.
    EXPECT_TRUE(near(m.Transform({0, 1}), {112, 105}));
}

TEST(DrawData, ApplySetsBlendModeAndMultipliesTheColours) {
    auto target = testsupport::MakeTarget(8, 8);
    fw::ImageSet set;
    const auto entry = set.DrawData(2, 0);
    entry->BlendMode = 3;
    entry->Color = Color(0.5f, 1, 1, 1);
    entry->Alpha(0.5f);
    EXPECT_EQ(set.DrawData(0, 0)->Alpha(), 1) << "only that slot changed";
    // Apply multiplies the record's colour, after its alpha is set to 0.5, by the passed colour
    // channel by channel: 0.5 × 1, 1 × 0.5, 1 × 1 and 0.5 × 0.5 give 0.5, 0.5, 1 and 0.25.
    entry->Apply(*target.canvas, 0, 0, 8, 8, 0, 0, 0, Color(1, 0.5f, 1, 0.5f));
    EXPECT_EQ(target.canvas->BlendMode(), 3);
    EXPECT_EQ(target.canvas->Color(), Color(0.5f, 0.5f, 1, 0.25f));
}

TEST(DrawSet, OffsetMovesTheWholeSet) {
    auto target = testsupport::MakeTarget(8, 8);
    fw::TextSet set;
    set.OffsetX(3);
    set.OffsetY(-4);
    EXPECT_EQ(set.Offset, Vec2f(3, -4));
    // ApplyOffset translates the canvas by the set's offset, so point 1,1 maps to 4,-3.
    set.ApplyOffset(*target.canvas);
    EXPECT_EQ(target.canvas->Matrix().Transform({1, 1}), Vec2f(4, -3));
}
