// Rendering through the canvas, checked by reading pixels back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "platform/canvas.h"
#include "platform/renderer.h"
#include "support/testsupport.h"

namespace {

using platform::Color;
using platform::Image;
using platform::Pixmap;
namespace BlendMode = platform::BlendMode;

// Compares one pixel of a target with a colour within testsupport::Near's default tolerance. On
// failure it prints the coordinates and the pixel as read. The target and coordinates appear more
// than once in the expansion, so pass plain expressions without side effects.
#define EXPECT_PIXEL(target, x, y, color)                       \
    EXPECT_TRUE(testsupport::Near((target).Pixel(x, y), color)) \
        << "at (" << (x) << ", " << (y) << "): " << testsupport::Describe((target).Pixel(x, y))

// An image of solid colours, nearest-filtered so pixel checks are exact.
std::shared_ptr<Image> SolidImage(int width, int height, Color color, int flags = 0) {
    // The flags go straight to the Image. The default 0 is the case that
    // TextureFlagsChooseTheFiltering shows staying sharp when stretched.
    auto pixmap = std::make_shared<Pixmap>(width, height);
    pixmap->Clear(color);
    return std::make_shared<Image>(pixmap, flags);
}

// 8 × 4: the left half red, the right half blue.
std::shared_ptr<Image> TwoToneImage() {
    auto pixmap = std::make_shared<Pixmap>(8, 4);
    for (int y = 0; y < 4; ++y) {
        // Columns 0..3 are red and columns 4..7 are blue, so the colour at any probe shows which
        // half of the texture landed there.
        for (int x = 0; x < 8; ++x) pixmap->SetPixel(x, y, x < 4 ? Color(1, 0, 0) : Color(0, 0, 1));
    }
    return std::make_shared<Image>(pixmap, 0);
}

// Its alpha is 1, so every blend mode that keeps or adds destination alpha reads back fully opaque
// over it.
const Color background{0.2f, 0.4f, 0.8f, 1};

TEST(Canvas, BlendModesOverKnownBackground) {
    struct Case {
        int mode;
        Color expected;
    };
    // Source (1, 0.5, 0) at alpha 0.5, premultiplied (0.5, 0.25, 0, 0.5), over the background.
    const Case cases[] = {
        {BlendMode::Opaque, {1, 0.5f, 0, 0.5f}},
        {BlendMode::Alpha, {0.6f, 0.45f, 0.4f, 1}},
        {BlendMode::Additive, {0.7f, 0.65f, 0.8f, 1}},
        {BlendMode::Multiply, {0.2f, 0.3f, 0.4f, 1}},
    };
    // Worked for Alpha: the premultiplied source plus the background times (1 - 0.5) gives (0.5 +
    // 0.1, 0.25 + 0.2, 0 + 0.4, 0.5 + 0.5). Multiply matches the background times (source + 1 -
    // alpha), e.g. green 0.4 × (0.25 + 0.5) = 0.3. Opaque writes the premultiplied source
    // unchanged, and the read-back divides it by its alpha again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A fresh target for each case, so one mode's result never becomes the next one's
        // background.
        auto target = testsupport::MakeTarget(8, 8, background);
        target.canvas->BlendMode(c.mode);
        target.canvas->Color({1, 0.5f, 0, 0.5f});
        target.canvas->DrawRect(2, 2, 4, 4);
        EXPECT_PIXEL(target, 3, 3, c.expected);
        // (0, 0) lies outside the 4 × 4 rectangle at (2, 2), so it must still hold the background.
        EXPECT_PIXEL(target, 0, 0, background);
    }
}

// A glow over an opaque picture: the colour is added as Additive adds it,
// the target's alpha stays as it was, and the quad joins the batch of
// alpha-blended drawing from its texture.
TEST(Canvas, AdditiveKeepingAlphaAddsTheColourAndBatchesWithAlpha) {
    const Color source{1, 0.5f, 0, 0.5f};
    auto opaque = testsupport::MakeTarget(8, 8, background);
    opaque.canvas->BlendMode(BlendMode::AdditiveKeepAlpha);
    opaque.canvas->Color(source);
    opaque.canvas->DrawRect(2, 2, 4, 4);
    // The premultiplied source is added to the background: (0.2 + 0.5, 0.4 + 0.25, 0.8 + 0), with
    // alpha left at 1.
    EXPECT_PIXEL(opaque, 3, 3, Color(0.7f, 0.65f, 0.8f, 1));

    // Over nothing it adds no coverage (Additive would add alpha 0.5).
    auto clear = testsupport::MakeTarget(8, 8, Color::None());
    clear.canvas->BlendMode(BlendMode::AdditiveKeepAlpha);
    clear.canvas->Color(source);
    clear.canvas->DrawRect(2, 2, 4, 4);
    // Only the top byte of the packed pixel is checked, which is the alpha in the ARGB layout that
    // SetPixelARGB builds elsewhere here.
    EXPECT_EQ(clear.Pixel(3, 3) >> 24, 0u);

    auto target = testsupport::MakeTarget(16, 8, Color::Black());
    auto& canvas = *target.canvas;
    const auto grey = SolidImage(4, 4, Color(0.25f, 0.25f, 0.25f));
    // Flushing and then resetting first means DrawCalls counts only the three quads below.
    canvas.Flush();
    canvas.ResetDrawCalls();
    canvas.DrawImage(*grey, 2, 2);
    canvas.BlendMode(BlendMode::AdditiveKeepAlpha);
    // It overlaps the first quad at x 3..5 and reaches x 6 on its own, which the probes below
    // separate.
    canvas.DrawImage(*grey, 3, 2);
    canvas.BlendMode(BlendMode::Alpha);
    canvas.DrawImage(*grey, 10, 2);
    canvas.Flush();
    // One call for all three quads: switching between AdditiveKeepAlpha and Alpha while keeping
    // one texture does not end the batch.
    EXPECT_EQ(canvas.DrawCalls(), 1);
    EXPECT_PIXEL(target, 2, 2, Color(0.25f, 0.25f, 0.25f, 1));
    // 0.25 from the alpha-drawn grey plus 0.25 added by the glow.
    EXPECT_PIXEL(target, 3, 2, Color(0.5f, 0.5f, 0.5f, 1));     // both quads
    EXPECT_PIXEL(target, 6, 2, Color(0.25f, 0.25f, 0.25f, 1));  // the glow alone, over black
    EXPECT_PIXEL(target, 10, 2, Color(0.25f, 0.25f, 0.25f, 1));
}

TEST(Canvas, ImagesAreUploadedPremultiplied) {
    auto target = testsupport::MakeTarget(4, 4, {0, 0, 1, 1});
    // Uploaded premultiplied, the half-transparent red becomes (0.5, 0, 0, 0.5). Over opaque blue
    // this gives (0.5, 0, 0 + 1 × 0.5, 1). A straight upload blended the same way would give red 1
    // instead.
    auto image = SolidImage(4, 4, {1, 0, 0, 0.5f});
    target.canvas->DrawImage(*image, 0, 0);
    EXPECT_PIXEL(target, 1, 1, Color(0.5f, 0, 0.5f, 1));
}

TEST(Canvas, ImageWithHandleRotationAndScale) {
    auto target = testsupport::MakeTarget(32, 32, Color::Black());
    auto image = TwoToneImage();
    image->Handle({0.5f, 0.5f});
    // A quarter turn counter-clockwise at twice the size: the right (blue)
    // half now points up, 16 × 8 stands as 8 wide and 16 tall about (16, 16).
    target.canvas->DrawImage(*image, 16, 16, std::numbers::pi_v<float> / 2, 2, 2);
    EXPECT_PIXEL(target, 16, 9, Color(0, 0, 1));
    EXPECT_PIXEL(target, 14, 14, Color(0, 0, 1));
    EXPECT_PIXEL(target, 16, 22, Color(1, 0, 0));
    EXPECT_PIXEL(target, 18, 17, Color(1, 0, 0));
    EXPECT_PIXEL(target, 11, 16, Color::Black());
    EXPECT_PIXEL(target, 20, 16, Color::Black());
    EXPECT_PIXEL(target, 16, 7, Color::Black());
    EXPECT_PIXEL(target, 16, 24, Color::Black());
}

TEST(Canvas, ImageScaleAndTintMultiplyTheCanvasOnes) {
    auto target = testsupport::MakeTarget(16, 16, Color::Black());
    auto image = SolidImage(2, 2, Color::White());
    // The image's own scale (2, 1) multiplies the draw's (2, 2), so the 2 × 2 image covers 8 × 4
    // pixels: x 0..7 and y 0..3.
    image->Scale({2, 1});
    image->Color({1, 0.5f, 1, 1});
    target.canvas->Color({0.5f, 1, 1, 1});
    target.canvas->DrawImage(*image, 0, 0, 0, 2, 2);
    // The tints multiply channel by channel: (1 × 0.5, 0.5 × 1, 1 × 1).
    EXPECT_PIXEL(target, 7, 3, Color(0.5f, 0.5f, 1, 1));
    EXPECT_PIXEL(target, 8, 3, Color::Black());
    EXPECT_PIXEL(target, 7, 4, Color::Black());
}

TEST(Canvas, SubImageDrawsOnlyItsPartOfTheTexture) {
    auto target = testsupport::MakeTarget(16, 8, Color::Black());
    auto image = TwoToneImage();
    // The rectangle gives left, top, right and bottom, so {4, 0, 8, 4} is 4 × 4: the blue half of
    // the texture, which the sub-image shares.
    Image right(*image, {4, 0, 8, 4});
    EXPECT_EQ(right.Width(), 4);
    EXPECT_EQ(right.GetTexture(), image->GetTexture());
    target.canvas->DrawImage(right, 0, 0);
    EXPECT_PIXEL(target, 0, 0, Color(0, 0, 1));
    EXPECT_PIXEL(target, 3, 3, Color(0, 0, 1));
    EXPECT_PIXEL(target, 4, 0, Color::Black());
    // A part of the sub-image stretched over a rectangle: its left half is still blue.
    target.canvas->DrawRect(8, 0, 8, 8, right, 0, 0, 2, 4);
    EXPECT_PIXEL(target, 15, 7, Color(0, 0, 1));
}

TEST(Canvas, RectanglesLinesPointsAndEllipses) {
    auto target = testsupport::MakeTarget(64, 32, Color::Black());
    auto& canvas = *target.canvas;
    // It covers x 2..5 and y 2..4, in the default white colour.
    canvas.DrawRect(2, 2, 4, 3);
    // At y 10.5 the line runs through the centres of row 10, so exactly that row lights, from x 0
    // to 19.
    canvas.DrawLine(0, 10.5f, 20, 10.5f);
    canvas.DrawLine(30.5f, 0, 30.5f, 20);
    canvas.DrawPoint(25, 25);
    // Its bounding box is x 40..59 and y 0..9, centred on (50, 5). The probes at (41, 1) and (58,
    // 8) are inside the box but outside the ellipse.
    canvas.DrawOval(40, 0, 20, 10);
    const struct {
        int x, y;
        bool lit;
    } probes[] = {
        {2, 2, true},   {5, 4, true},    {6, 2, false},   {2, 5, false},                     // rectangle
        {0, 10, true},  {19, 10, true},  {10, 9, false},  {10, 11, false}, {21, 10, false},  // horizontal line
        {30, 0, true},  {30, 19, true},  {29, 5, false},  {31, 5, false},                    // vertical line
        {25, 25, true}, {26, 25, false}, {25, 26, false}, {24, 24, false},                   // point
        {50, 5, true},  {41, 5, true},   {58, 5, true},   {50, 1, true},   {50, 8, true},    // ellipse
        {41, 1, false}, {58, 8, false},  {61, 5, false},  {50, 11, false},
    };
    for (const auto& p : probes) {
        EXPECT_PIXEL(target, p.x, p.y, p.lit ? Color::White() : Color::Black());
    }
}

TEST(Canvas, MatrixStackTransformsDrawing) {
    auto target = testsupport::MakeTarget(32, 32, Color::Black());
    auto& canvas = *target.canvas;
    canvas.PushMatrix();
    canvas.Translate(10, 10);
    // Translate and then scale, so the local (0, 0)..(2, 2) maps to 10 + 2 × 0 .. 10 + 2 × 2.
    // Pixels 10..13 light and 14 stays dark.
    canvas.Scale(2, 2);
    canvas.DrawRect(0, 0, 2, 2);  // covers 10..14
    canvas.PopMatrix();
    // After the pop the identity applies again, so this 1 × 1 rectangle lands on pixel (0, 0).
    canvas.DrawRect(0, 0, 1, 1);
    EXPECT_PIXEL(target, 13, 13, Color::White());
    EXPECT_PIXEL(target, 14, 14, Color::Black());
    EXPECT_PIXEL(target, 0, 0, Color::White());
    EXPECT_PIXEL(target, 1, 1, Color::Black());
    canvas.PopMatrix();  // more pops than pushes leave the matrix alone
    // The matrix still compares equal to a default-constructed AffineMat3f.
    EXPECT_EQ(canvas.Matrix(), platform::AffineMat3f{});
}

TEST(Canvas, ViewportScissorAndClear) {
    auto target = testsupport::MakeTarget(32, 32, Color::Black());
    auto& canvas = *target.canvas;
    // The rectangle is left, top, right, bottom: a 20 × 20 viewport whose origin is target pixel
    // (10, 4).
    canvas.Viewport({10, 4, 30, 24});
    canvas.DrawRect(0, 0, 2, 2);
    EXPECT_PIXEL(target, 0, 0, Color(1, 1, 1));  // read back in viewport coordinates
    // With the whole target as viewport again, reads use target coordinates. The 2 × 2 rectangle
    // sits at 10..11, so (12, 4) is dark.
    canvas.Viewport({0, 0, 32, 32});
    EXPECT_PIXEL(target, 10, 4, Color::White());
    EXPECT_PIXEL(target, 0, 0, Color::Black());
    EXPECT_PIXEL(target, 12, 4, Color::Black());

    canvas.Viewport({10, 4, 30, 24});
    // The scissor is in viewport coordinates and covers target pixels 11..12 by 5..6. The red
    // rectangle and the green clear both stay inside it, and the later clear covers the red.
    canvas.Scissor({1, 1, 3, 3});
    canvas.Color({1, 0, 0, 1});
    canvas.DrawRect(0, 0, 20, 20);
    canvas.Clear({0, 1, 0, 1});
    canvas.Scissor({});
    canvas.Viewport({0, 0, 32, 32});
    EXPECT_PIXEL(target, 11, 5, Color(0, 1, 0));
    EXPECT_PIXEL(target, 12, 6, Color(0, 1, 0));
    // (13, 7) is just outside the scissor. (20, 20) shows the 20 × 20 red rectangle left no trace
    // past it.
    EXPECT_PIXEL(target, 13, 7, Color::Black());
    EXPECT_PIXEL(target, 10, 4, Color::White());
    EXPECT_PIXEL(target, 20, 20, Color::Black());
}

TEST(Canvas, RenderTargetIsReadBackTopDownAndDrawsUpright) {
    auto first = testsupport::MakeTarget(8, 8, Color::Black());
    first.canvas->Color({1, 0, 0, 1});
    // Red fills rows 0..3 and green fills rows 4..7.
    first.canvas->DrawRect(0, 0, 8, 4);
    first.canvas->Color({0, 1, 0, 1});
    first.canvas->DrawRect(0, 4, 8, 4);
    const auto pixmap = first.canvas->CopyPixmap({0, 0, 8, 8});
    ASSERT_EQ(pixmap->Width(), 8);
    // Row 0 of the copy is red, the top row as drawn, so the read-back is not flipped.
    EXPECT_TRUE(testsupport::Near(pixmap->GetPixelARGB(0, 0), Color(1, 0, 0)));
    EXPECT_TRUE(testsupport::Near(pixmap->GetPixelARGB(7, 7), Color(0, 1, 0)));

    auto second = testsupport::MakeTarget(16, 16, Color::Black());
    // Drawn at (4, 4), red covers rows 4..7 and green covers rows 8..11, the same way up as drawn.
    second.canvas->DrawImage(*first.image, 4, 4);
    EXPECT_PIXEL(second, 5, 5, Color(1, 0, 0));
    EXPECT_PIXEL(second, 5, 10, Color(0, 1, 0));
    EXPECT_PIXEL(second, 3, 3, Color::Black());
}

TEST(Canvas, RenderTargetReadBackUndoesPremultiplication) {
    auto target = testsupport::MakeTarget(4, 4, Color::None());
    target.canvas->Color({1, 0.5f, 0, 0.5f});
    target.canvas->DrawRect(0, 0, 4, 4);
    // Alpha blending over a clear target stores (0.5, 0.25, 0, 0.5). The read-back divides the
    // colour by alpha to return the straight colour.
    EXPECT_PIXEL(target, 1, 1, Color(1, 0.5f, 0, 0.5f));
}

TEST(Canvas, MipmappedRenderTargetShowsWhatWasDrawnWhenScaledDown) {
    testsupport::App();
    auto image = std::make_shared<Image>(64, 64, platform::TextureFlags::FilterMipmap);
    platform::Canvas canvas(image);
    canvas.Clear({0, 1, 0, 1});
    // Flushed here, the clear reaches the image before another canvas samples it.
    canvas.Flush();
    auto target = testsupport::MakeTarget(16, 16, Color::Black());
    // At 1/8 scale the 64 × 64 image covers 8 × 8 pixels, so sampling reads its smaller levels.
    // Green there means those levels hold what was drawn.
    target.canvas->DrawImage(*image, 0, 0, 0, 0.125f, 0.125f);
    EXPECT_PIXEL(target, 4, 4, Color(0, 1, 0));
}

// A loaded image brings all of its smaller levels: scaled far down (and at
// sizes that halve to odd numbers) it shows the mean of its pixels.
TEST(Canvas, MipmappedImageShowsTheMeanOfItsPixelsWhenScaledDown) {
    // 7 × 5 halves to 3 × 2 and then to 1 × 1, which exercises odd sizes.
    for (const auto& [width, height] : {std::pair{16, 16}, std::pair{24, 10}, std::pair{7, 5}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        auto pixmap = std::make_shared<Pixmap>(width, height);
        for (int y = 0; y < height; ++y) {
            // A checkerboard whose exact mean is (0.5, 0, 0.5) when the count is even. For 7 × 5
            // there are 18 blue pixels and 17 red, so red averages 17/35, about 0.49.
            for (int x = 0; x < width; ++x) pixmap->SetPixel(x, y, (x + y) % 2 ? Color(1, 0, 0) : Color(0, 0, 1));
        }
        const Image image(pixmap, platform::TextureFlags::FilterMipmap);
        auto target = testsupport::MakeTarget(8, 8, Color::White());
        // Each size is scaled to draw as 4 × 4, so (1, 1) lies inside it.
        target.canvas->DrawImage(image, 0, 0, 0, 4.0f / float(width), 4.0f / float(height));
        const std::uint32_t pixel = target.Pixel(1, 1);
        // A tolerance of 40, wider than the default, allows for the uneven mean and for filtering
        // across levels.
        EXPECT_TRUE(testsupport::Near(pixel, Color(0.5f, 0, 0.5f), 40)) << testsupport::Describe(pixel);
    }
}

TEST(Canvas, OneDrawCallPerRunOfTextureAndBlendMode) {
    auto target = testsupport::MakeTarget(64, 64, Color::Black());
    auto& canvas = *target.canvas;
    auto a = SolidImage(4, 4, Color::White());
    auto b = SolidImage(4, 4, Color(1, 0, 0));
    // partOfA shares a's texture, so drawing the two alternately keeps one batch.
    Image partOfA(*a, {0, 0, 2, 2});
    canvas.Flush();
    canvas.ResetDrawCalls();
    // One hundred alternating draws still give one call, because the texture and the blend mode
    // never change.
    for (int k = 0; k < 100; ++k) canvas.DrawImage(k % 2 ? *a : partOfA, float(k % 60), float(k / 2));
    canvas.Flush();
    EXPECT_EQ(canvas.DrawCalls(), 1);

    canvas.ResetDrawCalls();
    canvas.DrawImage(*a, 0, 0);
    canvas.DrawImage(*b, 0, 0);  // texture change
    canvas.DrawImage(*b, 4, 0);
    canvas.BlendMode(BlendMode::Additive);  // blend change
    canvas.DrawImage(*b, 8, 0);
    canvas.DrawRect(0, 0, 1, 1);  // the white texture
    canvas.DrawLine(0, 0, 5, 5);
    canvas.DrawOval(0, 0, 5, 5);
    canvas.Flush();
    // The four runs are a; b twice; b under Additive; and the rectangle, line and oval, which
    // share the white texture.
    EXPECT_EQ(canvas.DrawCalls(), 4);
}

TEST(Canvas, BatchLargerThanItsCapacityDrawsEveryQuad) {
    auto target = testsupport::MakeTarget(8, 8, Color::Black());
    auto& canvas = *target.canvas;
    canvas.ResetDrawCalls();
    // MaxQuads quads fill one batch exactly, and the one more forces a second draw call.
    const int quads = platform::Renderer::MaxQuads + 1;
    for (int k = 0; k < quads - 1; ++k) canvas.DrawPoint(0, 0);
    canvas.DrawPoint(7, 7);  // the one quad past the full batch
    canvas.Flush();
    EXPECT_EQ(canvas.DrawCalls(), 2);
    // The overflow quad is the one at (7, 7), so its white pixel shows it was drawn and not
    // dropped.
    EXPECT_PIXEL(target, 7, 7, Color::White());
}

TEST(Canvas, DrawingOrderHoldsAcrossCanvases) {
    // Drawing image into a target and then the target elsewhere must use the
    // target's new contents, and pending quads of one canvas go out before another's.
    auto source = testsupport::MakeTarget(4, 4, Color(1, 0, 0));
    auto destination = testsupport::MakeTarget(4, 4, Color::Black());
    // This quad is still pending when the source is cleared on the next line. The red at (0, 0)
    // shows it was drawn from the source's old contents.
    destination.canvas->DrawImage(*source.image, 0, 0);
    source.canvas->Clear({0, 1, 0, 1});
    destination.canvas->DrawImage(*source.image, 2, 0);
    EXPECT_PIXEL(destination, 0, 0, Color(1, 0, 0));
    // This second image starts at x 2, so its columns 2..3 fall on the target, and column 3 shows
    // the source's new green.
    EXPECT_PIXEL(destination, 3, 0, Color(0, 1, 0));
}

TEST(Canvas, DiscardedImageIsUploadedAgainWhenDrawn) {
    auto target = testsupport::MakeTarget(4, 4, Color::Black());
    auto image = SolidImage(4, 4, Color(0, 0, 1));
    target.canvas->DrawImage(*image, 0, 0);
    target.canvas->Flush();
    EXPECT_TRUE(image->GetTexture()->Uploaded());
    image->Discard();
    EXPECT_FALSE(image->GetTexture()->Uploaded());
    // Cleared to black, so the blue probed below can only come from drawing the discarded image
    // again.
    target.canvas->Clear(Color::Black());
    target.canvas->DrawImage(*image, 0, 0);
    EXPECT_PIXEL(target, 2, 2, Color(0, 0, 1));
}

// A picture from a file keeps no copy of its pixels once uploaded: reading
// them makes them again from the file, straight as the file has them (never
// the premultiplied ones the upload made in place, not even half way
// through), and once discarded it draws the same again. A picture without a
// file keeps its own pixels.
TEST(Canvas, PicturesFromFilesKeepNoPixelsOnceUploadedAndMakeThemAgain) {
    const std::string path = testsupport::TempDir() + "picture.png";
    Pixmap file(37, 23);
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
            // Each pixel gets its own alpha and a red that grows with x. A premultiplied copy
            // therefore differs from the straight one at most pixels, and the byte comparisons
            // catch it.
            const auto alpha = static_cast<std::uint32_t>(x * 11 + y * 5) % 256;
            file.SetPixelARGB(
                x, y,
                alpha << 24 | static_cast<std::uint32_t>(x * 6) << 16 | (0x8040u + static_cast<std::uint32_t>(y)));
        }
    }
    ASSERT_TRUE(file.Save(path));
    // The pixels as the file decoder returns them are the yardstick for every comparison below.
    const auto straight = Pixmap::Load(path);
    ASSERT_TRUE(straight);
    // Equal means the same size, four channels and every byte identical to the straight pixels.
    const auto same = [&](const std::shared_ptr<Pixmap>& pixels) {
        return pixels && pixels->Width() == 37 && pixels->Height() == 23 && pixels->Channels() == Pixmap::Rgba &&
               std::equal(pixels->Data(), pixels->Data() + pixels->Bytes(), straight->Data());
    };
    const auto draw = [](const Image& image) {
        auto target = testsupport::MakeTarget(37, 23, Color(0, 0, 1));
        target.canvas->DrawImage(image, 0, 0);
        target.canvas->Flush();
        return target.canvas->CopyPixmap({0, 0, 37, 23});
    };
    // The expected picture comes from an Image of a private copy of the straight pixels, drawn
    // over the same blue.
    const auto expected = draw(Image(std::make_shared<Pixmap>(*straight)));
    const struct {
        const char* name;
        std::shared_ptr<Image> image;
        bool fromFile;
    } cases[] = {
        {"loaded", Image::Load(path), true},
        {"loaded later", Image::LoadLater(path), true},
        {"of a pixmap", std::make_shared<Image>(std::make_shared<Pixmap>(*straight)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.image);
        platform::Texture& texture = *c.image->GetTexture();
        // Half way: the texture made and a band or two of rows sent.
        for (int k = 0; k < 3; ++k) texture.Upload(1);
        ASSERT_TRUE(texture.Uploaded());
        ASSERT_FALSE(texture.Ready());
        EXPECT_TRUE(same(texture.Pixels()));

        const auto first = draw(*c.image);
        EXPECT_TRUE(std::equal(first->Data(), first->Data() + first->Bytes(), expected->Data()));
        // Once drawn, only the file-backed images have given up their pixmap. The one made from a
        // pixmap keeps it.
        EXPECT_EQ(texture.GetPixmap() == nullptr, c.fromFile);
        EXPECT_TRUE(same(texture.Pixels()));
        EXPECT_TRUE(same(texture.Pixels())) << "made again at every read";

        c.image->Discard();
        // Discarding drops the upload, yet the next draw must produce the same picture byte for
        // byte.
        EXPECT_FALSE(texture.Uploaded());
        EXPECT_EQ(texture.GetPixmap() == nullptr, c.fromFile);
        const auto again = draw(*c.image);
        EXPECT_TRUE(std::equal(again->Data(), again->Data() + again->Bytes(), expected->Data()));
        EXPECT_TRUE(same(texture.Pixels()));
    }
}

TEST(Canvas, LightingMultipliesDiffuseByAmbientAndLights) {
    auto target = testsupport::MakeTarget(32, 16, Color(0, 0, 1));
    auto& canvas = *target.canvas;
    auto light = SolidImage(8, 8, Color(0.25f, 0.25f, 0.25f));
    canvas.AmbientLight({0.5f, 0.5f, 0.5f, 1});
    canvas.BeginLighting();
    EXPECT_TRUE(canvas.Lighting());
    // The white rectangle covers x 0..23, so x 24..31 is left undrawn for the check at (28, 4).
    canvas.DrawRect(0, 0, 24, 16);
    canvas.AddLight(*light, 16, 0);
    canvas.EndLighting();
    EXPECT_FALSE(canvas.Lighting());
    // White diffuse times ambient 0.5 gives 0.5.
    EXPECT_PIXEL(target, 4, 4, Color(0.5f, 0.5f, 0.5f));      // ambient only
    // The light covers x 16..23 and y 0..7, so here diffuse × (0.5 + 0.25) gives 0.75.
    EXPECT_PIXEL(target, 20, 4, Color(0.75f, 0.75f, 0.75f));  // ambient + light
    EXPECT_PIXEL(target, 28, 4, Color(0, 0, 1));              // nothing drawn: target unchanged
    // A light outside the pass does nothing.
    canvas.AddLight(*light, 0, 0);
    // Still the value from the pass: the light added after EndLighting changed nothing.
    EXPECT_PIXEL(target, 4, 4, Color(0.5f, 0.5f, 0.5f));
}

TEST(Canvas, TextIsDrawnWithinItsMeasuredBox) {
    // The test needs this system font file and stops at the assertion where it is missing.
    auto font = platform::Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20);
    ASSERT_TRUE(font);
    auto target = testsupport::MakeTarget(128, 64, Color::Black());
    auto& canvas = *target.canvas;
    canvas.Font(font);
    // Right-aligned and vertically centred on (100, 32).
    canvas.DrawText("Hä", 100, 32, 1, 0.5f);
    const auto pixels = canvas.CopyPixmap({0, 0, 128, 64});
    const float left = 100 - font->TextWidth("Hä");
    const float top = 32 - font->Height() / 2;
    int lit = 0, outside = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Pixels with all colour channels zero are the black background and are not counted.
            if ((pixels->GetPixelARGB(x, y) & 0xffffff) == 0) continue;
            ++lit;
            // One pixel of slack on each side allows for antialiased edges reaching past the
            // measured box.
            if (x < left - 1 || x > 101 || y < top - 1 || y > top + font->Height() + 1) ++outside;
        }
    }
    EXPECT_GT(lit, 40);
    EXPECT_EQ(outside, 0);
    // The stem of the H stands at the left edge of the box.
    int stem = 0;
    // In the column two pixels inside the box's left edge, count the rows whose green byte is over
    // 200.
    for (int y = 0; y < 64; ++y) stem += (pixels->GetPixelARGB(int(left) + 2, y) >> 8 & 0xff) > 200;
    EXPECT_GE(stem, 10);
}

// Glyphs come from an atlas of one channel, their coverage, which draws as
// white of that coverage: over blue every pixel of the text is as much red
// and green as it is covered, and stays fully blue.
TEST(Canvas, GlyphsDrawAsWhiteOfTheirCoverage) {
    auto font = platform::Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 40);
    ASSERT_TRUE(font);
    const auto& atlas = font->Atlas()->GetTexture();
    ASSERT_TRUE(atlas->GetPixmap());
    EXPECT_EQ(atlas->GetPixmap()->Channels(), Pixmap::Alpha);
    auto target = testsupport::MakeTarget(64, 64, Color(0, 0, 1));
    target.canvas->Font(font);
    target.canvas->DrawText("H", 8, 8);
    target.canvas->Flush();
    const auto pixels = target.canvas->CopyPixmap({0, 0, 64, 64});
    int full = 0, partial = 0, wrong = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const std::uint32_t argb = pixels->GetPixelARGB(x, y);
            const int red = argb >> 16 & 0xff, green = argb >> 8 & 0xff, blue = argb & 0xff;
            // White of coverage c is premultiplied (c, c, c, c). Over blue this gives (c, c, c + 1
            // × (1 - c)), so red equals green and blue stays full wherever there is text.
            wrong += std::abs(red - green) > 2 || blue < 253;
            full += red > 252;
            // Values strictly between 20 and 235 count as edge pixels, away from both 0 and full
            // coverage.
            partial += red > 20 && red < 235;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(full, 100);
    EXPECT_GT(partial, 0) << "edges of partial coverage";
    // The atlas keeps its one channel once uploaded.
    EXPECT_TRUE(atlas->Ready());
    ASSERT_TRUE(atlas->GetPixmap());
    EXPECT_EQ(atlas->GetPixmap()->Channels(), Pixmap::Alpha);
}

TEST(Canvas, ImageKeepsItsPixelsWhenTheCallerDiscardsThePixmap) {
    auto target = testsupport::MakeTarget(4, 4, Color::Black());
    auto pixmap = std::make_shared<Pixmap>(4, 4);
    pixmap->Clear({0, 1, 0, 1});
    Image image(pixmap, 0);
    // The image was made while the pixmap was green. The green read later shows that this clear
    // and the discard did not reach it.
    pixmap->Clear({1, 0, 0, 1});
    pixmap->Discard();
    target.canvas->DrawImage(image, 0, 0);
    EXPECT_PIXEL(target, 2, 2, Color(0, 1, 0));
}

TEST(Canvas, SubImageTargetDrawsIntoItsOwnPart) {
    auto whole = testsupport::MakeTarget(16, 16, Color::Black());
    // The part is 8 × 8 at (8, 4) of the whole target. The canvas's origin and clears are confined
    // to it.
    auto part = std::make_shared<Image>(*whole.image, platform::Recti{8, 4, 16, 12});
    platform::Canvas canvas(part);
    EXPECT_EQ(canvas.Width(), 8);
    canvas.Clear({0, 0, 1, 1});
    canvas.DrawRect(0, 0, 2, 2);
    EXPECT_TRUE(testsupport::Near(canvas.CopyPixmap({0, 0, 1, 1})->GetPixelARGB(0, 0), Color::White()));
    // The 2 × 2 white rectangle at the part's origin lands at whole-target pixels 8..9 by 4..5.
    // The rest of the part holds the blue clear.
    EXPECT_PIXEL(whole, 8, 4, Color::White());
    EXPECT_PIXEL(whole, 10, 6, Color(0, 0, 1));
    EXPECT_PIXEL(whole, 7, 4, Color::Black());
    // The bottom edge 12 is exclusive, so row 12 is outside the part.
    EXPECT_PIXEL(whole, 10, 12, Color::Black());
}

TEST(Canvas, CopyPixmapHasTheRequestedSizeEvenPastTheEdge) {
    auto target = testsupport::MakeTarget(4, 4, Color(1, 0, 0));
    // {2, -1, 6, 3} is 4 × 4 and reaches one row above and two columns past the 4 × 4 target.
    // Those pixels read as 0, alpha included.
    const auto pixmap = target.canvas->CopyPixmap({2, -1, 6, 3});
    ASSERT_EQ(pixmap->Width(), 4);
    ASSERT_EQ(pixmap->Height(), 4);
    EXPECT_EQ(pixmap->GetPixelARGB(0, 0), 0u);  // above the target
    EXPECT_TRUE(testsupport::Near(pixmap->GetPixelARGB(1, 1), Color(1, 0, 0)));
    EXPECT_TRUE(testsupport::Near(pixmap->GetPixelARGB(1, 3), Color(1, 0, 0)));
    EXPECT_EQ(pixmap->GetPixelARGB(2, 1), 0u);  // right of the target
}

TEST(Canvas, TextureFlagsChooseTheFiltering) {
    // Black | white stretched eight times: linear filtering blends at the seam,
    // nearest (and the dynamic flag, which filters neither) keeps it sharp.
    const struct {
        int flags;
        bool blended;
    } cases[] = {
        {platform::TextureFlags::Filter | platform::TextureFlags::ClampS, true},
        {platform::TextureFlags::FilterMipmap | platform::TextureFlags::ClampS, true},
        {0, false},
        {platform::TextureFlags::Dynamic | platform::TextureFlags::Filter, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        auto pixmap = std::make_shared<Pixmap>(2, 1);
        pixmap->SetPixel(0, 0, Color::Black());
        pixmap->SetPixel(1, 0, Color::White());
        Image image(pixmap, c.flags);
        auto target = testsupport::MakeTarget(16, 1, Color(1, 0, 0));
        // Stretched eight times, texel 0 covers x 0..7 and texel 1 covers x 8..15. Under linear
        // filtering, pixel 6 samples texel coordinate 6.5 / 8 = 0.8125, which is about 31% white,
        // and pixel 9 samples about 69% white.
        target.canvas->DrawImage(image, 0, 0, 0, 8, 1);
        const std::uint32_t left = target.Pixel(6, 0), right = target.Pixel(9, 0);
        EXPECT_EQ(testsupport::Near(left, Color::Black(), 10), !c.blended) << testsupport::Describe(left);
        EXPECT_EQ(testsupport::Near(right, Color::White(), 10), !c.blended) << testsupport::Describe(right);
        // At both ends the stretched image stays fully black and fully white in every case.
        EXPECT_PIXEL(target, 0, 0, Color::Black());
        EXPECT_PIXEL(target, 15, 0, Color::White());
    }
}

TEST(Canvas, BumpImagesAreShadedByTheDirectionOfTheLight) {
    const std::string dir = testsupport::TempDir();
    Pixmap diffuse(8, 16);
    diffuse.Clear(Color::White());
    Pixmap normal(8, 16);
    normal.Clear({1, 0.5f, 0.5f, 1});  // every pixel faces right
    ASSERT_TRUE(diffuse.Save(dir + "diffuse.png") && normal.Save(dir + "normal.png"));
    auto bump = Image::LoadBump(dir + "diffuse.png", dir + "normal.png", "", 1, false, nullptr, 0);
    ASSERT_TRUE(bump);
    auto plain = SolidImage(8, 16, Color::White());
    // With its handle at the centre and drawn at (16, 8), the 64 × 16 light spans x -16..47 and
    // the full height, so it reaches all three images.
    auto light = SolidImage(64, 16, Color::White());
    light->Handle({0.5f, 0.5f});
    light->LightDepth(1);

    auto target = testsupport::MakeTarget(48, 16, Color(0, 0, 1));
    auto& canvas = *target.canvas;
    // With black ambient, any light on the diffuse comes only from the light's contribution.
    canvas.AmbientLight(Color::Black());
    canvas.BeginLighting();
    canvas.DrawImage(*bump, 0, 0);    // light on its right: lit
    canvas.DrawImage(*bump, 24, 0);   // light on its left: turned away
    canvas.DrawImage(*plain, 40, 0);  // no normals: lit whole
    canvas.AddLight(*light, 16, 8);
    canvas.EndLighting();
    // A tolerance of 8 here, where the other two images are checked at the default.
    EXPECT_TRUE(testsupport::Near(target.Pixel(4, 8), Color::White(), 8)) << testsupport::Describe(target.Pixel(4, 8));
    EXPECT_PIXEL(target, 28, 8, Color::Black());
    EXPECT_PIXEL(target, 44, 8, Color::White());
    // Nothing is drawn at x 16..23, so the blue target shows through unchanged.
    EXPECT_PIXEL(target, 16, 8, Color(0, 0, 1));

    // Without bump images the same pass batches its lights in one draw call.
    canvas.ResetDrawCalls();
    canvas.BeginLighting();
    canvas.DrawImage(*plain, 40, 0);
    canvas.AddLight(*light, 16, 8);
    canvas.AddLight(*light, 20, 8);
    canvas.EndLighting();
    canvas.Flush();
    // The two lights share one call. The test counts four calls in all.
    EXPECT_EQ(canvas.DrawCalls(), 4);  // diffuse, lights, light × diffuse, composition
    EXPECT_PIXEL(target, 44, 8, Color::White());
}

}  // namespace
