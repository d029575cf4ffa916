// The upload queue: textures uploaded a band of rows at a time draw exactly
// as textures uploaded whole at their first draw (every mipmap level too),
// the budget, the time limit and the order hold, Remove, a draw before a
// texture's turn, decoding on the queue's thread and a queue without a GL
// context.
#include "platform/uploadqueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/canvas.h"
#include "platform/gl.h"
#include "platform/image.h"
#include "platform/thread.h"
#include "support/testsupport.h"

namespace {

using platform::Image;
using platform::Pixmap;
using platform::Texture;
using platform::UploadQueue;
namespace TextureFlags = platform::TextureFlags;

using Clock = UploadQueue::Clock;

// A deadline no run reaches: runs with it decode on the queue's thread.
Clock::time_point Later() { return Clock::now() + std::chrono::hours(1); }

// Pixels of every kind a sprite has: transparent, opaque and partly
// covered, in colours that change from pixel to pixel so that a band sent
// to the wrong rows, or a level row made from the wrong rows, shows.
std::shared_ptr<Pixmap> Pattern(int width, int height, int channels = Pixmap::Rgba) {
    auto pixmap = std::make_shared<Pixmap>(width, height, channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t hash =
                (static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u) * 2654435761u;
            const std::uint32_t alpha = (x / 7 + y / 5) % 3 == 0 ? 0 : (x + y) % 4 == 0 ? 255 : hash >> 24;
            // A gradient that still shows when scaled down, with noise over it.
            const std::uint32_t red = static_cast<std::uint32_t>(x * 190 / width) + (hash & 0x3f);
            const std::uint32_t green = static_cast<std::uint32_t>(y * 190 / height) + (hash >> 8 & 0x3f);
            pixmap->SetPixelARGB(x, y, alpha << 24 | red << 16 | green << 8 | (hash >> 16 & 0xff));
        }
    }
    return pixmap;
}

// The pixels of a level of a texture, read back through a framebuffer: RGBA
// (a one-channel texture reads as its coverage in red).
std::vector<std::uint8_t> LevelPixels(Texture& texture, int level, int width, int height) {
    namespace gl = platform::gl;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    GLuint framebuffer = 0;
    gl::GenFramebuffers(1, &framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.GlTexture(), level);
    EXPECT_EQ(gl::CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::DeleteFramebuffers(1, &framebuffer);
    return pixels;
}

// The image drawn at the scale onto a target of its scaled size over grey.
std::shared_ptr<Pixmap> Drawn(const Image& image, float scale) {
    const int width = static_cast<int>(static_cast<float>(image.Width()) * scale + 0.5f);
    const int height = static_cast<int>(static_cast<float>(image.Height()) * scale + 0.5f);
    auto target = testsupport::MakeTarget(width, height, {0.5f, 0.5f, 0.5f, 1});
    target.canvas->DrawImage(image, 0, 0, 0, scale, scale);
    target.canvas->Flush();
    return target.canvas->CopyPixmap({0, 0, width, height});
}

// How many pixels of two pictures of one size differ.
int Differences(const Pixmap& a, const Pixmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int count = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) count += a.GetPixelARGB(x, y) != b.GetPixelARGB(x, y);
    }
    return count;
}

// Runs the queue with the budget until it is empty; the runs it took. A
// queue that is not empty after 20 seconds (or 5000 runs without a time
// limit) fails the test.
int RunUntilEmpty(UploadQueue& queue, long budget, bool timed) {
    // A decode on the queue's thread may take a while on a loaded machine.
    const auto giveUp = Clock::now() + std::chrono::seconds(20);
    int runs = 0;
    while (Clock::now() < giveUp) {
        ++runs;
        if (queue.Run(budget, timed ? Later() : Clock::time_point::max())) return runs;
        if (!timed && runs > 5000) break;
    }
    ADD_FAILURE() << "the queue is not empty after " << runs << " runs";
    return runs;
}

// The rows of every level of a texture, in pixels as Texture::Upload counts
// them (making the texture counts as many pixels as its full size has).
long RowWork(int width, int height, bool mipmapped) {
    long work = 0;
    for (;;) {
        work += static_cast<long>(width) * height;
        if (!mipmapped || (width == 1 && height == 1)) return work;
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
}

TEST(UploadQueue, SlicedUploadsDrawAsTheWholeUploadAtEveryLevel) {
    testsupport::App();
    const struct {
        int width, height, channels, flags;
        bool source;  // the pixels made by a source (premultiplied in place) rather than kept
        long budget;
        int maxLevel = -1;      // as an atlas page stops its levels
        bool reserved = false;  // its GL texture made by Reserve before the upload
    } cases[] = {
        {301, 157, Pixmap::Rgba, TextureFlags::FilterMipmap, false, 1},
        {301, 157, Pixmap::Rgba, TextureFlags::FilterMipmap, true, 999},
        {301, 157, Pixmap::Rgba, TextureFlags::Filter, true, 999},
        {157, 301, Pixmap::Rgba, TextureFlags::FilterMipmap, false, 4096},
        {301, 157, Pixmap::Rgba, TextureFlags::FilterMipmap, true, 999, 2},
        {301, 157, Pixmap::Alpha, TextureFlags::FilterMipmap, false, 999},
        {301, 157, Pixmap::Alpha, TextureFlags::FilterMipmap, true, 1},
        {157, 301, Pixmap::Alpha, TextureFlags::Filter, false, 4096},
        {301, 157, Pixmap::Alpha, TextureFlags::FilterMipmap, false, 1, 0},
        {1, 97, Pixmap::Rgba, TextureFlags::FilterMipmap, true, 1},
        {97, 1, Pixmap::Alpha, TextureFlags::FilterMipmap, false, 5},
        {301, 157, Pixmap::Rgba, TextureFlags::FilterMipmap, false, 999, 2, true},
        {301, 157, Pixmap::Rgba, TextureFlags::Filter, true, 999, -1, true},
        {157, 301, Pixmap::Alpha, TextureFlags::FilterMipmap, false, 999, -1, true},
        // Reserved as RGBA before the source made one channel: made again.
        {301, 157, Pixmap::Alpha, TextureFlags::FilterMipmap, true, 999, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " + std::to_string(c.channels) +
                     " channel(s), flags " + std::to_string(c.flags) + (c.source ? ", from a source" : "") +
                     ", budget " + std::to_string(c.budget) + ", last level " + std::to_string(c.maxLevel) +
                     (c.reserved ? ", reserved" : ""));
        const auto pixels = Pattern(c.width, c.height, c.channels);
        // Uploaded whole at its first draw.
        const Image whole(std::make_shared<Pixmap>(*pixels), c.flags);
        const auto sliced =
            c.source ? Image::FromSource(
                           c.width, c.height, [pixels] { return std::make_shared<Pixmap>(*pixels); }, c.flags)
                     : std::make_shared<Image>(std::make_shared<Pixmap>(*pixels), c.flags);
        whole.GetTexture()->MaxMipLevel(c.maxLevel);
        sliced->GetTexture()->MaxMipLevel(c.maxLevel);
        if (c.reserved) sliced->GetTexture()->Reserve();
        UploadQueue queue;
        queue.Add(sliced);
        // Runs with a deadline: a source's pixels are decoded on the queue's thread.
        const int runs = RunUntilEmpty(queue, c.budget, true);
        ASSERT_TRUE(sliced->GetTexture()->Ready());
        EXPECT_GT(runs, 3) << "uploaded in slices";

        Texture& a = *sliced->GetTexture();
        Texture& b = *whole.GetTexture();
        const bool mipmapped = (c.flags & TextureFlags::Mipmap) != 0;
        for (int level = 0, w = c.width, h = c.height;; ++level, w = std::max(w / 2, 1), h = std::max(h / 2, 1)) {
            EXPECT_TRUE(LevelPixels(a, level, w, h) == LevelPixels(b, level, w, h)) << "level " << level;
            if (!mipmapped || (w == 1 && h == 1) || level == c.maxLevel) break;
        }
        for (const float scale : {1.0f, 0.3f, 0.12f}) {
            const auto one = Drawn(*sliced, scale);
            const auto other = Drawn(whole, scale);
            EXPECT_EQ(Differences(*one, *other), 0) << "drawn at scale " << scale;
        }
    }
}

// Both drawn side by side at full size and scaled down: the sliced upload
// above, the whole one below.
TEST(UploadQueue, SlicedAndWholeUploadScreenshot) {
    testsupport::App();
    const auto pixels = Pattern(301, 157);
    const Image whole(std::make_shared<Pixmap>(*pixels), TextureFlags::FilterMipmap);
    const auto sliced = Image::FromSource(
        301, 157, [pixels] { return std::make_shared<Pixmap>(*pixels); }, TextureFlags::FilterMipmap);
    UploadQueue queue;
    queue.Add(sliced);
    RunUntilEmpty(queue, 999, true);
    auto target = testsupport::MakeTarget(420, 330, {0.5f, 0.5f, 0.5f, 1});
    target.canvas->DrawImage(*sliced, 4, 4);
    target.canvas->DrawImage(*sliced, 310, 4, 0, 0.3f, 0.3f);
    target.canvas->DrawImage(whole, 4, 168);
    target.canvas->DrawImage(whole, 310, 168, 0, 0.3f, 0.3f);
    target.canvas->Flush();
    const auto shot = target.canvas->CopyPixmap({0, 0, 420, 330});
    const std::string path = testsupport::ScreenshotDir() + "uploadqueue-sliced-and-whole.png";
    EXPECT_TRUE(shot->Save(path)) << path;
    for (int y = 0; y < 157; ++y) {
        for (int x = 0; x < 400; ++x) {
            ASSERT_EQ(shot->GetPixelARGB(x + 4, y + 4), shot->GetPixelARGB(x + 4, y + 168)) << x << ", " << y;
        }
    }
}

TEST(UploadQueue, BudgetSpreadsTheWorkOverRunsInTheOrderTexturesCame) {
    testsupport::App();
    constexpr int width = 301, height = 157;
    constexpr long budget = 2000;
    const auto first = std::make_shared<Image>(Pattern(width, height), TextureFlags::FilterMipmap);
    const auto second = std::make_shared<Image>(Pattern(width, height), TextureFlags::FilterMipmap);
    UploadQueue queue;
    queue.Add(first);
    queue.Add(second);
    EXPECT_EQ(queue.Size(), 2u);

    // A deadline already past starts no slice.
    EXPECT_FALSE(queue.Run(LONG_MAX, Clock::now() - std::chrono::seconds(1)));
    EXPECT_FALSE(first->GetTexture()->Uploaded());

    // The first slice makes the texture, and is all a small budget allows.
    EXPECT_FALSE(queue.Run(budget));
    EXPECT_TRUE(first->GetTexture()->Uploaded());
    EXPECT_FALSE(first->GetTexture()->Ready());
    EXPECT_FALSE(second->GetTexture()->Uploaded());
    int runs = 1;
    while (!queue.Run(budget) && runs < 1000) {
        ++runs;
        if (second->GetTexture()->Uploaded()) {
            EXPECT_TRUE(first->GetTexture()->Ready()) << "run " << runs;
        }
    }
    ++runs;
    EXPECT_TRUE(queue.Empty());
    EXPECT_TRUE(first->GetTexture()->Ready());
    EXPECT_TRUE(second->GetTexture()->Ready());
    // A run sends whole rows, an even number of them while the next level
    // is made from them: at most two rows past its budget, and never less
    // than the budget while work is left.
    const long rows = 2 * RowWork(width, height, true);
    EXPECT_GE(runs, rows / (budget + 2 * width));
    EXPECT_LE(runs, (rows + 2L * width * height) / budget + 3);

    // Without a time limit and budget everything is done at once.
    const auto third = std::make_shared<Image>(Pattern(width, height), TextureFlags::FilterMipmap);
    queue.Add(third);
    EXPECT_TRUE(queue.Run(LONG_MAX));
    EXPECT_TRUE(third->GetTexture()->Ready());
}

// Storage made ahead is there but not ready, waits for its pixels through
// changes to them, and is filled by the upload without being made again.
TEST(UploadQueue, ReservedStorageWaitsForThePixelsAndTheUploadFillsIt) {
    testsupport::App();
    constexpr int width = 301, height = 157;
    const auto page = std::make_shared<Image>(Pattern(width, height), TextureFlags::Filter);
    Texture& texture = *page->GetTexture();
    texture.Reserve();
    EXPECT_TRUE(texture.Uploaded());
    EXPECT_FALSE(texture.Ready());
    // Pixels changed before anything was sent keep the storage, as an atlas
    // page does while its frames are placed.
    texture.Update();
    EXPECT_TRUE(texture.Uploaded());

    // Making the texture is no work any more: a run's budget goes to rows.
    UploadQueue queue;
    queue.Add(page);
    EXPECT_FALSE(queue.Run(10L * width));
    EXPECT_FALSE(texture.Ready());
    // Pixels changed once some were sent start the upload again.
    texture.Update();
    EXPECT_FALSE(texture.Uploaded());
    EXPECT_EQ(RunUntilEmpty(queue, 10L * width, false), (height + 9) / 10 + 1);

    // A texture whose source has not made its pixels still needs them.
    const auto later = Image::FromSource(
        width, height, [] { return Pattern(width, height); }, TextureFlags::Filter);
    later->GetTexture()->Reserve();
    EXPECT_TRUE(later->GetTexture()->NeedsPixels());
    later->Discard();
    EXPECT_FALSE(later->GetTexture()->Uploaded());
    EXPECT_EQ(Differences(*Drawn(*later, 1), *Drawn(*page, 1)), 0);
}

TEST(UploadQueue, AddTakesEachTextureOnceAndRemoveTakesItOut) {
    testsupport::App();
    const auto a = std::make_shared<Image>(Pattern(40, 30), TextureFlags::FilterMipmap);
    const auto b = std::make_shared<Image>(Pattern(40, 30), TextureFlags::FilterMipmap);
    const auto target = std::make_shared<Image>(16, 16);
    UploadQueue queue;
    queue.Add(a);
    queue.Add(a->GetTexture());
    queue.Add(std::make_shared<Image>(*a, platform::Recti{0, 0, 10, 10}));  // a's texture again
    queue.Add(target);
    queue.Add(std::shared_ptr<Image>());
    queue.Add(std::shared_ptr<Texture>());
    queue.Add(b);
    EXPECT_EQ(queue.Size(), 2u);

    queue.Remove(a->GetTexture().get());
    queue.Remove(target->GetTexture().get());
    queue.Remove(nullptr);
    EXPECT_EQ(queue.Size(), 1u);
    EXPECT_TRUE(queue.Run(LONG_MAX));
    EXPECT_FALSE(a->GetTexture()->Uploaded());
    EXPECT_TRUE(b->GetTexture()->Ready());

    // Taken out half way, it is finished where it is drawn.
    queue.Add(a);
    EXPECT_FALSE(queue.Run(1000));
    EXPECT_TRUE(a->GetTexture()->Uploaded());
    queue.Remove(a->GetTexture().get());
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(Differences(*Drawn(*a, 1), *Drawn(Image(Pattern(40, 30), TextureFlags::FilterMipmap), 1)), 0);
}

TEST(UploadQueue, TextureDrawnBeforeItsTurnIsUploadedWholeThenAndDropped) {
    testsupport::App();
    const auto pixels = Pattern(301, 157);
    const Image reference(std::make_shared<Pixmap>(*pixels), TextureFlags::FilterMipmap);
    const auto expected = Drawn(reference, 1);
    const auto expectedSmall = Drawn(reference, 0.3f);
    for (const int runs : {0, 1, 3}) {
        SCOPED_TRACE(std::to_string(runs) + " run(s) before the draw");
        const auto image = Image::FromSource(
            301, 157, [pixels] { return std::make_shared<Pixmap>(*pixels); }, TextureFlags::FilterMipmap);
        const auto waiting = std::make_shared<Image>(Pattern(20, 20), TextureFlags::FilterMipmap);
        UploadQueue queue;
        queue.Add(image);
        queue.Add(waiting);
        for (int k = 0; k < runs; ++k) EXPECT_FALSE(queue.Run(3000));
        EXPECT_FALSE(image->GetTexture()->Ready());
        EXPECT_EQ(Differences(*Drawn(*image, 1), *expected), 0);
        EXPECT_EQ(Differences(*Drawn(*image, 0.3f), *expectedSmall), 0);
        EXPECT_TRUE(image->GetTexture()->Ready());
        EXPECT_EQ(image->GetTexture()->GetPixmap(), nullptr) << "a source's pixels are dropped once uploaded";
        // The next run finds it ready and goes on with the rest.
        EXPECT_TRUE(queue.Run(LONG_MAX));
        EXPECT_TRUE(waiting->GetTexture()->Ready());
    }
}

// A source that waits until the test opens its gate (or ten seconds have
// passed), and records the thread it ran on.
struct GatedSource {
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    std::atomic<int> calls{0};
    std::thread::id thread;

    Texture::Source Source(std::shared_ptr<Pixmap> pixels) {
        return [this, pixels] {
            thread = std::this_thread::get_id();
            opened.wait_for(std::chrono::seconds(10));
            if (calls++ == 0) finished.set_value();
            return std::make_shared<Pixmap>(*pixels);
        };
    }
};

TEST(UploadQueue, TimedRunsDecodeOnTheQueuesThreadAndOthersGoOnMeanwhile) {
    testsupport::App();
    const auto pixels = Pattern(64, 48);
    GatedSource source;
    const auto decoded = Image::FromSource(64, 48, source.Source(pixels), TextureFlags::FilterMipmap);
    const auto kept = std::make_shared<Image>(Pattern(30, 20), TextureFlags::FilterMipmap);
    UploadQueue queue;
    queue.Add(decoded);
    queue.Add(kept);
    // The decode is under way, and waits; the texture after it is uploaded meanwhile.
    EXPECT_FALSE(queue.Run(LONG_MAX, Later()));
    EXPECT_FALSE(decoded->GetTexture()->Uploaded());
    EXPECT_TRUE(kept->GetTexture()->Ready());
    EXPECT_EQ(queue.Size(), 1u);

    // A run without a time limit waits for the decode and uses its pixels.
    source.gate.set_value();
    EXPECT_TRUE(queue.Run(LONG_MAX));
    EXPECT_TRUE(decoded->GetTexture()->Ready());
    EXPECT_EQ(source.calls, 1);
    EXPECT_NE(source.thread, std::this_thread::get_id());
    EXPECT_EQ(Differences(*Drawn(*decoded, 1), *Drawn(Image(std::make_shared<Pixmap>(*pixels)), 1)), 0);
}

// Where the system refuses a thread, a timed run decodes one picture
// itself, and the next run uploads it: the frames wait for one decode each,
// and every picture still draws as it should.
TEST(UploadQueue, WithNoThreadToBeHadTimedRunsDecodeOnePictureEach) {
    testsupport::App();
    platform::RefuseThreads(true);
    const auto pixels = Pattern(64, 48);
    std::vector<std::thread::id> threads;
    std::vector<std::shared_ptr<Image>> images;
    for (int i = 0; i < 3; ++i) {
        images.push_back(Image::FromSource(
            64, 48,
            [&threads, pixels] {
                threads.push_back(std::this_thread::get_id());
                return std::make_shared<Pixmap>(*pixels);
            },
            TextureFlags::FilterMipmap));
    }
    UploadQueue queue;
    for (const auto& image : images) queue.Add(image);
    EXPECT_FALSE(queue.Run(LONG_MAX, Later()));
    EXPECT_EQ(threads.size(), 1u) << "one decode a run";
    EXPECT_FALSE(queue.Run(LONG_MAX, Later()));
    EXPECT_EQ(threads.size(), 2u);
    EXPECT_TRUE(images[0]->GetTexture()->Ready());
    RunUntilEmpty(queue, LONG_MAX, true);
    platform::RefuseThreads(false);
    EXPECT_EQ(threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
    const auto expected = Drawn(Image(std::make_shared<Pixmap>(*pixels)), 1);
    for (const auto& image : images) {
        EXPECT_TRUE(image->GetTexture()->Ready());
        EXPECT_EQ(Differences(*Drawn(*image, 1), *expected), 0);
    }
}

TEST(UploadQueue, RemovedWhileItsDecodeIsUnderWayTheTextureGetsNothing) {
    testsupport::App();
    GatedSource source;
    const auto removed = Image::FromSource(64, 48, source.Source(Pattern(64, 48)), TextureFlags::FilterMipmap);
    UploadQueue queue;
    queue.Add(removed);
    EXPECT_FALSE(queue.Run(LONG_MAX, Later()));
    queue.Remove(removed->GetTexture().get());
    EXPECT_TRUE(queue.Empty());
    source.gate.set_value();
    ASSERT_EQ(source.done.wait_for(std::chrono::seconds(30)), std::future_status::ready);

    // The queue goes on: the ended decode is collected, its pixels unused,
    // and the next texture's is made.
    const auto next = Image::FromSource(
        30, 20, [] { return Pattern(30, 20); }, TextureFlags::FilterMipmap);
    queue.Add(next);
    RunUntilEmpty(queue, LONG_MAX, true);
    EXPECT_TRUE(next->GetTexture()->Ready());
    EXPECT_FALSE(removed->GetTexture()->Uploaded());
    EXPECT_EQ(removed->GetTexture()->GetPixmap(), nullptr);
    EXPECT_EQ(source.calls, 1);
}

// A picture whose decode gives nothing it can use (its file damaged, or
// changed in size, after it was measured) shows nothing, as it does when
// uploaded at its draw, and holds up neither the queue nor the decoding of
// the pictures after it.
TEST(UploadQueue, FailedDecodeShowsNothingAndHoldsNothingUp) {
    testsupport::App();
    const auto transparent = Drawn(Image(std::make_shared<Pixmap>(64, 48)), 1);
    for (const auto& made : {std::shared_ptr<Pixmap>(), Pattern(10, 10)}) {
        SCOPED_TRACE(made ? "pixels of another size" : "no pixels");
        auto calls = std::make_shared<std::atomic<int>>(0);
        const auto broken = Image::FromSource(
            64, 48,
            [calls, made] {
                ++*calls;
                return made ? std::make_shared<Pixmap>(*made) : nullptr;
            },
            TextureFlags::FilterMipmap);
        const auto next = Image::FromSource(
            30, 20, [] { return Pattern(30, 20); }, TextureFlags::FilterMipmap);
        UploadQueue queue;
        queue.Add(broken);
        queue.Add(next);
        RunUntilEmpty(queue, LONG_MAX, true);
        EXPECT_TRUE(next->GetTexture()->Ready());
        EXPECT_TRUE(broken->GetTexture()->Ready());
        EXPECT_EQ(*calls, 1) << "decoded once";
        EXPECT_EQ(Differences(*Drawn(*broken, 1), *transparent), 0);
    }
}

// In a process of its own: once a test has made the GL context it stays.
TEST(UploadQueue, WithoutAGlContextTheQueueStaysUntilThereIsOne) {
    if (!testsupport::InOwnProcess()) return;
    ASSERT_FALSE(platform::gl::Available());
    const auto pixels = Pattern(64, 48);
    const auto kept = std::make_shared<Image>(std::make_shared<Pixmap>(*pixels), TextureFlags::FilterMipmap);
    const auto decoded = Image::FromSource(
        64, 48, [pixels] { return std::make_shared<Pixmap>(*pixels); }, TextureFlags::FilterMipmap);
    UploadQueue queue;
    queue.Add(kept);
    queue.Add(decoded);
    EXPECT_FALSE(queue.Run(LONG_MAX));
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(queue.Run(LONG_MAX, Later()));
    EXPECT_EQ(queue.Size(), 2u);
    EXPECT_FALSE(kept->GetTexture()->Uploaded());
    EXPECT_FALSE(decoded->GetTexture()->Uploaded());

    testsupport::App();
    EXPECT_TRUE(queue.Run(LONG_MAX));
    const auto expected = Drawn(Image(std::make_shared<Pixmap>(*pixels), TextureFlags::FilterMipmap), 1);
    EXPECT_EQ(Differences(*Drawn(*kept, 1), *expected), 0);
    EXPECT_EQ(Differences(*Drawn(*decoded, 1), *expected), 0);
}

}  // namespace
