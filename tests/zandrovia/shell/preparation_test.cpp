// Pictures made ready ahead of their first draw: frames queued for upload
// or released (KeepFrames), and the bosses' frames queued for the levels
// that have a boss and released after them.
#include "zandrovia/shell/preparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "kestrum-framework/gfx.h"
#include "platform/image.h"
#include "support/testsupport.h"
#include "zandrovia/driver/gamedriver.h"
#include "zandrovia/globals.h"
#include "zandrovia/levels.h"
#include "zandrovia/shell/loader.h"
#include "zandrovia/shell/spriteatlas.h"

namespace {

using kestrum::scenegraph::ImageArray;

constexpr platform::Color NoTint{0, 0, 0, 0};
constexpr platform::Color White{1, 1, 1, 1};

// The image drawn at its handle in the middle of a target of its size, over blue.
std::shared_ptr<platform::Pixmap> Drawn(const platform::Image& image) {
    auto target = testsupport::MakeTarget(image.Width(), image.Height(), {0.1f, 0.2f, 0.6f, 1});
    target.canvas->DrawImage(image, image.Handle().x * static_cast<float>(image.Width()),
                             image.Handle().y * static_cast<float>(image.Height()));
    target.canvas->Flush();
    return target.canvas->CopyPixmap({0, 0, image.Width(), image.Height()});
}

bool Same(const platform::Pixmap& a, const platform::Pixmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && std::equal(a.Data(), a.Data() + a.Bytes(), b.Data());
}

// Whether the frame draws as its file does (as a white silhouette for a ghost frame).
bool DrawsAsItsFile(const platform::Image& frame, const std::string& path, bool ghost) {
    auto pixels = platform::Pixmap::Load(path);
    if (!pixels) return false;
    const int flags = frame.GetTexture()->Flags();
    const platform::ImagePtr file = ghost ? kestrum::framework::MaskImage(std::move(pixels), White, flags)
                                          : std::make_shared<platform::Image>(std::move(pixels), flags);
    file->Handle(frame.Handle());
    return Same(*Drawn(frame), *Drawn(*file));
}

// Every frame there is ready to draw.
bool Ready(const ImageArray& frames) {
    return frames && std::all_of(frames->begin(), frames->end(), [](const platform::ImagePtr& frame) {
               return !frame || frame->GetTexture()->Ready();
           });
}

// No frame there holds GPU memory or pixels.
bool Released(const ImageArray& frames) {
    return frames && std::none_of(frames->begin(), frames->end(), [](const platform::ImagePtr& frame) {
               return frame && (frame->GetTexture()->Uploaded() || frame->GetTexture()->GetPixmap());
           });
}

// A 40 × 30 frame of partial coverage in colours that differ from frame to frame.
void WriteFrame(const std::string& path, int frame) {
    platform::Pixmap pixmap(40, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const auto alpha = (x / 4 + y / 3) % 3 == 0 ? 0u : static_cast<std::uint32_t>(x * 9 + y * 5) % 256;
            pixmap.SetPixelARGB(x, y, alpha << 24 | static_cast<std::uint32_t>(frame * 90) << 16 | 0x30c0u);
        }
    }
    ASSERT_TRUE(pixmap.Save(path));
}

}  // namespace

TEST(KeepFrames, QueuesTheFramesOrReleasesThemUntilTheyAreNeededAgain) {
    testsupport::App();
    const std::string path = testsupport::TempDir() + "frame.png";
    WriteFrame(AnimationFramePath(path, 0), 0);
    WriteFrame(AnimationFramePath(path, 2), 2);
    testing::internal::CaptureStdout();
    const ImageArray frames = LazyAnimation(path, 3, NoTint, platform::TextureFlags::Filter);
    const ImageArray ghosts = LazyAnimation(path, 3, White, platform::TextureFlags::Filter);
    testing::internal::GetCapturedStdout();  // frame 1 is missing
    ASSERT_TRUE(frames && ghosts);
    ASSERT_FALSE((*frames)[1]);

    const std::size_t before = PendingUploads.Size();
    KeepFrames(frames, true);
    KeepFrames(ghosts, true);
    KeepFrames(frames, true);
    KeepFrames(nullptr, true);
    KeepFrames(nullptr, false);
    EXPECT_EQ(PendingUploads.Size(), before + 4) << "each frame once, the missing one not";
    EXPECT_TRUE(PendingUploads.Run(LONG_MAX));
    EXPECT_TRUE(Ready(frames));
    EXPECT_TRUE(Ready(ghosts));
    EXPECT_TRUE(DrawsAsItsFile(*(*frames)[2], AnimationFramePath(path, 2), false));
    EXPECT_TRUE(DrawsAsItsFile(*(*ghosts)[2], AnimationFramePath(path, 2), true));

    // Released: no GPU memory, no pixels; the flash set is left as it is.
    KeepFrames(frames, false);
    EXPECT_TRUE(Released(frames));
    EXPECT_TRUE(Ready(ghosts));
    EXPECT_TRUE(PendingUploads.Empty());
    // Needed again, a frame is made again from its file where it is drawn.
    EXPECT_TRUE(DrawsAsItsFile(*(*frames)[0], AnimationFramePath(path, 0), false));
    EXPECT_TRUE((*frames)[0]->GetTexture()->Ready());

    // Released while still queued (one of them decoded already), they are
    // taken out and keep nothing.
    KeepFrames(frames, false);
    KeepFrames(frames, true);
    EXPECT_EQ(PendingUploads.Size(), 2u);
    EXPECT_FALSE(PendingUploads.Run(1000));
    KeepFrames(frames, false);
    EXPECT_TRUE(PendingUploads.Empty());
    EXPECT_TRUE(Released(frames));
}

// The game's own boss frames: queued by the level scripts that have the
// boss, uploaded as the queue is worked through, released by the next
// level without it and queued again by a later level with it.
TEST(BossFrames, QueuedForTheLevelsWithTheBossAndReleasedAfterThem) {
    gamedriver::GameDriver game;
    const std::string assets = testsupport::AssetsDir();
    const struct {
        int level;
        bool spider, saucer;
    } levels[] = {
        {1, false, false}, {5, true, false}, {6, false, false}, {20, true, true}, {0, false, false}, {10, true, false},
    };
    for (const auto& c : levels) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        game.Reset();
        levelIndex = c.level;
        Levels[static_cast<std::size_t>(c.level)]();
        EXPECT_TRUE(PendingUploads.Run(LONG_MAX));
        const struct {
            const ImageArray& frames;
            const ImageArray& ghosts;
            bool kept;
            const char* folder;
        } bosses[] = {
            {SpiderFrames, SpiderGhostFrames, c.spider, "sprites/spider/"},
            {SaucerFrames, SaucerGhostFrames, c.saucer, "sprites/saucer/"},
        };
        for (const auto& boss : bosses) {
            SCOPED_TRACE(boss.folder);
            ASSERT_TRUE(boss.frames && boss.ghosts);
            EXPECT_EQ(Ready(boss.frames), boss.kept);
            EXPECT_EQ(Ready(boss.ghosts), boss.kept);
            EXPECT_EQ(Released(boss.frames), !boss.kept);
            EXPECT_EQ(Released(boss.ghosts), !boss.kept);
            if (!boss.kept) continue;
            const std::string file = AnimationFramePath(assets + boss.folder + "frame.png", 3);
            EXPECT_TRUE(DrawsAsItsFile(*(*boss.frames)[3], file, false));
            EXPECT_TRUE(DrawsAsItsFile(*(*boss.ghosts)[3], file, true));
        }
    }
}
