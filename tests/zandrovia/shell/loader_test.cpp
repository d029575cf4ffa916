// The loader's asset loaders: numbered frame paths, missing frames (plain
// and tinted), the white silhouettes of the hit-flash frames and particle
// files.
#include "zandrovia/shell/loader.h"
#include "zandrovia/shell/spriteatlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/files.h"
#include "platform/image.h"
#include "support/testsupport.h"
#include "zandrovia/effects/pooledemitter.h"

namespace {

// A 4 × 4 frame: transparent except an opaque red pixel and a faint one.
void WriteFrame(const std::string& path) {
    // Only two pixels get any alpha: (1,1) fully opaque and (2,3) faint; the tinted-frame test
    // below expects exactly these two positions to be covered.
    platform::Pixmap pixmap(4, 4);
    pixmap.SetPixelARGB(1, 1, 0xFFFF0000u);
    pixmap.SetPixelARGB(2, 3, 0x10203040u);
    // A failed ASSERT here returns only from WriteFrame, not from the calling test, which then
    // goes on and finds the frame missing.
    ASSERT_TRUE(pixmap.Save(path));
}

}  // namespace

// The index is padded to four digits and put before the last extension, so 19 gives frame0019.png.
// A dot in a folder name (game.v2) is not taken for the extension, and a path with no extension
// gets the number at its end.
TEST(LoadAnimation, FramePathsTakeTheNumberBeforeTheExtension) {
    const struct {
        const char* path;
        int index;
        const char* framePath;
    } cases[] = {
        {"asset::sprites/cargo/frame.png", 0, "asset::sprites/cargo/frame0000.png"},
        {"asset::sprites/cargo/frame.png", 19, "asset::sprites/cargo/frame0019.png"},
        {"asset::sprites/spider/frame.png", 65, "asset::sprites/spider/frame0065.png"},
        {"/home/u/.local/game.v2/frame.png", 7, "/home/u/.local/game.v2/frame0007.png"},
        {"frames/frame", 3, "frames/frame0003"},
    };
    for (const auto& c : cases) EXPECT_EQ(AnimationFramePath(c.path, c.index), c.framePath);
}

// Frames 0 and 2 exist and 1 does not, so a three-frame load must keep a null slot at index 1
// rather than shorten the array. Both the untinted and the white-tinted paths must behave alike.
TEST(LoadAnimation, MissingFrameIsReportedAndLoadingGoesOn) {
    const std::string dir = testsupport::TempDir();
    WriteFrame(dir + "frame0000.png");
    WriteFrame(dir + "frame0002.png");
    for (const platform::Color tint : {platform::Color{0, 0, 0, 0}, platform::Color{1, 1, 1, 1}}) {
        testing::internal::CaptureStdout();
        // A tint of alpha 0 keeps the stored colours; the white tint of alpha 1 makes silhouettes,
        // as the later tests check.
        const auto frames = LoadAnimation(dir + "frame.png", 3, tint);
        const std::string output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(frames);
        ASSERT_EQ(frames->size(), 3u);
        EXPECT_TRUE((*frames)[0]);
        EXPECT_FALSE((*frames)[1]);
        EXPECT_TRUE((*frames)[2]);
        // Only the missing frame is printed, once, with its full numbered path.
        EXPECT_EQ(output, "Image not found: " + dir + "frame0001.png\n") << "tint alpha " << tint.a;
        // Loaded frames get a centred handle: half the width and half the height.
        EXPECT_EQ((*frames)[2]->Handle(), (platform::Vec2f{0.5f, 0.5f}));
    }
    // A count of zero gives no array at all, not an empty one.
    EXPECT_FALSE(LoadAnimation(dir + "frame.png", 0, {0, 0, 0, 0}));
}

TEST(LoadAnimation, ManyFramesKeepTheirOrderAndMissingOnesAreReportedInOrder) {
    // Enough frames that they are decoded on several threads: each frame is
    // told apart by its width, and the misses must still print in frame order.
    const std::string dir = testsupport::TempDir();
    // Misses at the first and last index, a pair of neighbours (7, 8) and one more (31) cover the
    // edges of any split of the work.
    constexpr int count = 40;
    const auto missing = [](int i) { return i == 0 || i == 7 || i == 8 || i == 31 || i == count - 1; };
    std::string expected;
    for (int i = 0; i < count; ++i) {
        const std::string path = AnimationFramePath(dir + "frame.png", i);
        if (missing(i)) {
            expected += "Image not found: " + path + "\n";
            continue;
        }
        // Frame i is i + 1 pixels wide, so its width names it. Its one green pixel sits in the
        // last column of the lower row: frame 5 is 6 × 2 with green at (5,1).
        platform::Pixmap pixmap(i + 1, 2);
        pixmap.SetPixelARGB(i, 1, 0xFF00FF00u);
        ASSERT_TRUE(pixmap.Save(path));
    }
    for (const platform::Color tint : {platform::Color{0, 0, 0, 0}, platform::Color{1, 1, 1, 1}}) {
        testing::internal::CaptureStdout();
        const auto frames = LoadAnimation(dir + "frame.png", count, tint);
        // The whole output must equal the misses joined in index order, so messages from frames
        // decoded out of order must still print in frame order.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expected) << "tint alpha " << tint.a;
        ASSERT_TRUE(frames);
        ASSERT_EQ(frames->size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const platform::ImagePtr& frame = (*frames)[static_cast<std::size_t>(i)];
            ASSERT_EQ(static_cast<bool>(frame), !missing(i)) << i;
            if (!frame) continue;
            EXPECT_EQ(frame->Width(), i + 1);
            const auto pixels = frame->GetTexture()->GetPixmap();
            ASSERT_TRUE(pixels);
            // The white tint turns the opaque green pixel opaque white; with no tint it stays
            // green.
            EXPECT_EQ(pixels->GetPixelARGB(i, 1), tint.a > 0 ? 0xFFFFFFFFu : 0xFF00FF00u) << i;
        }
    }
}

// Under the white tint every pixel with any coverage becomes opaque white, the faint one at (2,3)
// as well, and every other pixel becomes 0, fully transparent.
TEST(LoadAnimation, TintedFramesAreSilhouettesOfTheTint) {
    const std::string dir = testsupport::TempDir();
    WriteFrame(dir + "frame0000.png");
    const auto frames = LoadAnimation(dir + "frame.png", 1, {1, 1, 1, 1});
    ASSERT_TRUE(frames && (*frames)[0]);
    const auto pixels = (*frames)[0]->GetTexture()->GetPixmap();
    ASSERT_TRUE(pixels);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool covered = (x == 1 && y == 1) || (x == 2 && y == 3);
            EXPECT_EQ(pixels->GetPixelARGB(x, y), covered ? 0xFFFFFFFFu : 0u) << x << "," << y;
        }
    }
}

// A frame measured now and decoded when first needed draws as the same
// frame loaded at once, for every tint: a white silhouette, held in one
// channel of coverage, lights the pixels that the RGBA white one lights, at
// full size and scaled down through its mipmaps.
TEST(LazyAnimation, FramesDrawAsTheLoadedOnesAndWhiteSilhouettesTakeOneChannel) {
    // Called before any target or texture is made, as each drawing test here does.
    testsupport::App();
    const std::string dir = testsupport::TempDir();
    platform::Pixmap picture(37, 23);
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
            // Every pixel where (x + y) % 5 is 0 is empty; the others get varied alpha, such as
            // (1,1) with (29 + 13) % 256 = 42, and red grows with x. This mixes empty, faint and
            // strong coverage for the comparison.
            const auto alpha = (x + y) % 5 == 0 ? 0u : static_cast<std::uint32_t>(x * 29 + y * 13) % 256;
            picture.SetPixelARGB(x, y, alpha << 24 | static_cast<std::uint32_t>(x * 7) << 16 | 0x40a0u);
        }
    }
    ASSERT_TRUE(picture.Save(dir + "frame0000.png"));
    // Draws a frame centred at (20,13) on a 40 × 26 blue target at a uniform scale and returns its
    // pixels, so two frames can be compared byte for byte.
    const auto drawn = [](const platform::Image& frame, float scale) {
        auto target = testsupport::MakeTarget(40, 26, {0.1f, 0.2f, 0.6f, 1});
        target.canvas->DrawImage(frame, 20, 13, 0, scale, scale);
        target.canvas->Flush();
        return target.canvas->CopyPixmap({0, 0, 40, 26});
    };
    // The white tint is stored in one coverage channel; no tint and a tint that is not white keep
    // all four channels.
    const struct {
        platform::Color tint;
        int channels;
    } cases[] = {
        {{0, 0, 0, 0}, platform::Pixmap::Rgba},
        {{1, 1, 1, 1}, platform::Pixmap::Alpha},
        {{1, 0.5f, 0, 0.75f}, platform::Pixmap::Rgba},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("tint alpha " + std::to_string(c.tint.a) + ", green " + std::to_string(c.tint.g));
        const auto loaded = LoadAnimation(dir + "frame.png", 1, c.tint);
        const auto lazy = LazyAnimation(dir + "frame.png", 1, c.tint, platform::TextureFlags::FilterMipmap);
        ASSERT_TRUE(loaded && (*loaded)[0]);
        ASSERT_TRUE(lazy && (*lazy)[0]);
        const platform::Image& frame = *(*lazy)[0];
        EXPECT_EQ(frame.Width(), 37);
        // Measuring gives the width without decoding: there are no pixels until Pixels() asks for
        // them.
        EXPECT_FALSE(frame.GetTexture()->GetPixmap()) << "not decoded before it is needed";
        const auto pixels = frame.GetTexture()->Pixels();
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->Channels(), c.channels);
        // Below full size the mipmap filter samples smaller levels, so the lazy and loaded frames
        // must also match at each of these levels.
        for (const float scale : {1.0f, 0.5f, 0.3f}) {
            const auto one = drawn(frame, scale);
            const auto other = drawn(*(*loaded)[0], scale);
            EXPECT_TRUE(std::equal(one->Data(), one->Data() + one->Bytes(), other->Data())) << "scale " << scale;
        }
    }

    // The white silhouettes side by side: loaded above, measured and decoded later below.
    auto target = testsupport::MakeTarget(220, 200, {0.1f, 0.2f, 0.6f, 1});
    const auto loaded = LoadAnimation(dir + "frame.png", 1, {1, 1, 1, 1});
    const auto lazy = LazyAnimation(dir + "frame.png", 1, {1, 1, 1, 1}, platform::TextureFlags::FilterMipmap);
    // The loaded silhouette is drawn in the row at y 50 and the lazy one in the row at y 150, each
    // at 4×, 1× and 0.5×, so the two can be compared by eye in the saved picture.
    for (const auto& [frames, y] : {std::pair{loaded, 50.0f}, std::pair{lazy, 150.0f}}) {
        target.canvas->DrawImage(*(*frames)[0], 80, y, 0, 4, 4);
        target.canvas->DrawImage(*(*frames)[0], 180, y);
        target.canvas->DrawImage(*(*frames)[0], 205, y, 0, 0.5f, 0.5f);
    }
    target.canvas->Flush();
    const std::string path = testsupport::ScreenshotDir() + "lazyanimation-white-silhouettes.png";
    EXPECT_TRUE(target.canvas->CopyPixmap({0, 0, 220, 200})->Save(path)) << path;
}

TEST(LoadImage, CentresTheHandleOrReportsTheMissingFile) {
    const std::string dir = testsupport::TempDir();
    WriteFrame(dir + "one.png");
    // A single image gets a centred handle, just as animation frames do.
    const platform::ImagePtr image = LoadImage(dir + "one.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Handle(), (platform::Vec2f{0.5f, 0.5f}));

    testing::internal::CaptureStdout();
    // A missing file gives null and one line of output naming the path.
    EXPECT_FALSE(LoadImage(dir + "two.png"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Image not found: " + dir + "two.png\n");
}

TEST(LoadEmitter, ReadsTheEffectOrReportsTheMissingFile) {
    const std::string dir = testsupport::TempDir();
    // Two blocks separated by a blank line; the loaded effect holds one cache per block, two here.
    ASSERT_TRUE(platform::SaveString("particles=4\n\nparticles=2", dir + "burst.txt"));
    testing::internal::CaptureStdout();
    const auto burst = LoadEmitter(dir + "burst.txt");
    // A missing file still gives an effect, with one cache of defaults, after printing its path.
    const auto missing = LoadEmitter(dir + "missing.txt");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Particle file not found: " + dir + "missing.txt\n");
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->Caches.size(), 2u);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Caches.size(), 1u) << "an effect of defaults, which emits nothing";
}
