// The sprite atlas: frame sizes read from PNG headers, animations and their
// flash sets sharing pages with their pixels intact, and the frames that get
// no slot (a file missing or changed after the layout) still loading.
#include "zandrovia/shell/spriteatlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/image.h"
#include "support/testsupport.h"
#include "zandrovia/shell/loader.h"

namespace {

// The pixel (x, y) of a frame, read from its texture's pixels through its rectangle.
std::uint32_t FramePixel(const platform::Image& frame, int x, int y) {
    // The frame's rectangle gives its place on the shared texture, so (x, y) is offset by the
    // rectangle's corner. A texture without a pixmap gives 0xDEADBEEF, which is none of the values
    // these tests expect: 0, opaque white, or a Mark with alpha 0xFF.
    const auto& pixels = frame.GetTexture()->GetPixmap();
    return pixels ? pixels->GetPixelARGB(frame.Rect().min.x + x, frame.Rect().min.y + y) : 0xDEADBEEFu;
}

// Frame i of an animation: (i + 2) × 3 pixels, transparent but for a pixel
// whose colour names the frame and the animation.
std::uint32_t Mark(int animation, int i) { return 0xFF000000u | static_cast<std::uint32_t>(animation << 16 | i); }

// Frame i is (i + 2) × 3 with its one mark at (i + 1, 2), the bottom-right pixel. For example,
// frame 0 is 2 × 3 with its mark at (1, 2), and frame 3 is 5 × 3 with its mark at (4, 2).
void WriteAnimation(const std::string& path, int animation, int count) {
    for (int i = 0; i < count; ++i) {
        platform::Pixmap pixmap(i + 2, 3);
        pixmap.SetPixelARGB(i + 1, 2, Mark(animation, i));
        ASSERT_TRUE(pixmap.Save(AnimationFramePath(path, i)));
    }
}

}  // namespace

TEST(SpriteAtlas, PngSizeReadsTheHeaderOrGivesNothing) {
    const std::string dir = testsupport::TempDir();
    ASSERT_TRUE(platform::Pixmap(7, 3).Save(dir + "seven.png"));
    const std::string png = platform::LoadString(dir + "seven.png");
    // A PNG header needs 24 bytes: the 8-byte signature, the chunk length, "IHDR", the width at
    // offset 16 and the height at offset 20. Cutting at 20 drops the height, so the size is {0,
    // 0}.
    ASSERT_TRUE(platform::SaveString(png.substr(0, 20), dir + "cut.png"));
    ASSERT_TRUE(platform::SaveString("not a picture at all, but long enough", dir + "text.png"));
    std::string huge = png.substr(0, 24);
    // Setting the top bit of the width's first byte puts it past PNG's 2^31 − 1 limit. Only the
    // width is refused, so the expected size is {0, 3}.
    huge[16] = '\x80';  // a width beyond what PNG allows
    ASSERT_TRUE(platform::SaveString(huge, dir + "huge.png"));
    const struct {
        const char* file;
        platform::Vec2i size;
    } cases[] = {
        {"seven.png", {7, 3}}, {"cut.png", {0, 0}}, {"text.png", {0, 0}}, {"huge.png", {0, 3}}, {"missing.png", {0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(PngSize(dir + c.file), c.size) << c.file;
}

TEST(SpriteAtlas, AnimationsAndTheirFlashSetsShareAPageAndKeepTheirPixels) {
    const std::string first = testsupport::TempDir() + "frame.png";
    const std::string second = testsupport::TempDir() + "frame.png";
    WriteAnimation(first, 1, 5);
    WriteAnimation(second, 2, 3);
    // The third member asks for flash slots on the page. Animation 0 has them and animation 1 does
    // not, which the bFlash check below relies on.
    SpriteAtlas atlas({{first, 5, true}, {second, 3, false}});
    ASSERT_EQ(atlas.Pages().size(), 1u);
    const auto a = atlas.Frames(0, {0, 0, 0, 0});
    const auto b = atlas.Frames(1, {0, 0, 0, 0});
    const auto flash = atlas.Flash(0, a, {1, 1, 1, 1});
    ASSERT_TRUE(a && b && flash);
    ASSERT_EQ(a->size(), 5u);
    ASSERT_EQ(b->size(), 3u);
    ASSERT_EQ(flash->size(), 5u);
    const auto& page = atlas.Pages()[0]->GetTexture();
    const struct {
        const kestrum::scenegraph::ImageArray& set;
        int animation;
        bool white;
    } sets[] = {{a, 1, false}, {b, 2, false}, {flash, 1, true}};
    // Each set is checked pixel by pixel against what WriteAnimation drew, so a frame placed at
    // the wrong rectangle or an edge bleeding in fails here.
    for (const auto& [set, animation, white] : sets) {
        for (int i = 0; i < static_cast<int>(set->size()); ++i) {
            SCOPED_TRACE("animation " + std::to_string(animation) + (white ? " flash" : "") + " frame " +
                         std::to_string(i));
            const auto& frame = (*set)[static_cast<std::size_t>(i)];
            ASSERT_TRUE(frame);
            // Normal frames and flash frames of both animations sit on the one page.
            EXPECT_EQ(frame->GetTexture(), page);
            EXPECT_EQ(frame->Width(), i + 2);
            EXPECT_EQ(frame->Height(), 3);
            EXPECT_EQ(frame->Handle(), (platform::Vec2f{0.5f, 0.5f}));
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < i + 2; ++x) {
                    const bool marked = x == i + 1 && y == 2;
                    // A flash frame keeps transparent pixels at 0 and turns the mark opaque white.
                    // For example, flash frame 2 of animation 1 has white at (3, 2), while the
                    // plain frame has Mark(1, 2) = 0xFF010002 there.
                    const std::uint32_t expected = !marked ? 0u : white ? 0xFFFFFFFFu : Mark(animation, i);
                    ASSERT_EQ(FramePixel(*frame, x, y), expected) << x << "," << y;
                }
            }
        }
    }
    // Each slot is used once: no two frames share a rectangle.
    std::vector<platform::Recti> rects;
    // This compares each rectangle with every earlier one across all 13 frames: 5 + 3 + 5 flash.
    for (const auto& set : {a, b, flash}) {
        for (const auto& frame : *set) {
            for (const auto& other : rects) EXPECT_FALSE(other == frame->Rect());
            rects.push_back(frame->Rect());
        }
    }
    // Without flash slots the flash set is made all the same, from the frames' pixels.
    const auto bFlash = atlas.Flash(1, b, {1, 1, 1, 1});
    ASSERT_TRUE(bFlash && (*bFlash)[2]);
    EXPECT_EQ(FramePixel(*(*bFlash)[2], 3, 2), 0xFFFFFFFFu);
    // Only two animations were given, so index 2 yields an empty result.
    EXPECT_FALSE(atlas.Frames(2, {0, 0, 0, 0})) << "no such animation";
}

TEST(SpriteAtlas, FramesWithoutASlotStillLoadAndMissingOnesAreReportedInOrder) {
    const std::string dir = testsupport::TempDir();
    const std::string path = dir + "frame.png";
    WriteAnimation(path, 3, 4);
    ASSERT_TRUE(platform::DeleteFile(AnimationFramePath(path, 1)));
    ASSERT_TRUE(platform::DeleteFile(AnimationFramePath(path, 2)));
    // Frames 1 and 2 are absent when Prepare lays out the slots, so neither gets one.
    SpriteAtlas atlas({{path, 4, true}});
    atlas.Prepare();
    // After the layout frame 1 comes back and frame 3 grows: neither fits a slot.
    platform::Pixmap one(3, 3);
    one.SetPixelARGB(2, 2, Mark(3, 1));
    ASSERT_TRUE(one.Save(AnimationFramePath(path, 1)));
    // Frame 3 was 5 × 3 at layout and is now 9 × 9, too large for its slot.
    platform::Pixmap three(9, 9);
    three.SetPixelARGB(4, 2, Mark(3, 3));
    ASSERT_TRUE(three.Save(AnimationFramePath(path, 3)));

    testing::internal::CaptureStdout();
    const auto frames = atlas.Frames(0, {0, 0, 0, 0});
    const auto flash = atlas.Flash(0, frames, {1, 1, 1, 1});
    const std::string missing = "Image not found: " + AnimationFramePath(path, 2) + "\n";
    // Frame 2 is still missing, so it is reported by Frames and again by Flash, in that order.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), missing + missing) << "once for the frame, once for its flash";
    ASSERT_TRUE(frames && flash);
    const auto& page = atlas.Pages()[0]->GetTexture();
    EXPECT_EQ((*frames)[0]->GetTexture(), page);
    EXPECT_EQ((*flash)[0]->GetTexture(), page);
    EXPECT_FALSE((*frames)[2]);
    EXPECT_FALSE((*flash)[2]);
    for (const std::size_t i : {std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE((*frames)[i] && (*flash)[i]);
        // Frames without a slot load onto a texture of their own, off the page, but keep the
        // centred handle.
        EXPECT_NE((*frames)[i]->GetTexture(), page);
        EXPECT_EQ((*frames)[i]->Handle(), (platform::Vec2f{0.5f, 0.5f}));
        EXPECT_EQ((*flash)[i]->Handle(), (platform::Vec2f{0.5f, 0.5f}));
    }
    EXPECT_EQ((*frames)[1]->Width(), 3);
    EXPECT_EQ(FramePixel(*(*frames)[1], 2, 2), Mark(3, 1));
    EXPECT_EQ(FramePixel(*(*flash)[1], 2, 2), 0xFFFFFFFFu);
    EXPECT_EQ((*frames)[3]->Width(), 9);
    EXPECT_EQ(FramePixel(*(*frames)[3], 4, 2), Mark(3, 3));
    EXPECT_EQ(FramePixel(*(*flash)[3], 4, 2), 0xFFFFFFFFu);
    // The pixel below the mark stays transparent in the flash, so only drawn pixels turn white.
    EXPECT_EQ(FramePixel(*(*flash)[3], 4, 3), 0u);

    // Frames that do not match the count: every flash frame comes from its file.
    const auto fromFiles = atlas.Flash(0, nullptr, {1, 1, 1, 1});
    ASSERT_TRUE(fromFiles && (*fromFiles)[0]);
    EXPECT_EQ(FramePixel(*(*fromFiles)[0], 1, 2), 0xFFFFFFFFu);
}

TEST(SpriteAtlas, SinglePicturesLoadFromTheirOwnPathOntoThePage) {
    const std::string dir = testsupport::TempDir();
    WriteAnimation(dir + "frame.png", 4, 2);
    platform::Pixmap foot(5, 3);
    foot.SetPixelARGB(4, 2, Mark(5, 0));
    ASSERT_TRUE(foot.Save(dir + "foot.png"));
    SpriteAtlas atlas(
        {{dir + "frame.png", 2, false}, {dir + "foot.png", 1, false, true}, {dir + "gone.png", 1, false, true}});
    const auto frames = atlas.Frames(0, {0, 0, 0, 0});
    const auto single = atlas.Frames(1, {0, 0, 0, 0});
    ASSERT_TRUE(frames && single);
    ASSERT_EQ(single->size(), 1u);
    ASSERT_TRUE(single->front());
    // The single picture shares the page with the animation's frames.
    EXPECT_EQ(single->front()->GetTexture(), (*frames)[0]->GetTexture());
    EXPECT_EQ(single->front()->Width(), 5);
    EXPECT_EQ(FramePixel(*single->front(), 4, 2), Mark(5, 0));

    testing::internal::CaptureStdout();
    const auto gone = atlas.Frames(2, {0, 0, 0, 0});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Image not found: " + dir + "gone.png\n");
    ASSERT_TRUE(gone);
    // A missing single picture still gives a one-entry list, whose entry is empty, after its
    // "Image not found" line.
    EXPECT_FALSE(gone->front());
}
