// Zandrovia: animations packed onto shared atlas pages.
#include "zandrovia/shell/spriteatlas.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "kestrum-framework/gfx.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

// A tint equal to this, with all four channels 0, means no silhouette: LoadFrame_ then places the
// frame's own pixels.
constexpr platform::Color NoTint{0, 0, 0, 0};
// Slot index for an animation without a flash set. FirstSlot_ returns it, and Flash passes it on
// for every frame.
constexpr std::size_t NoSlot = std::numeric_limits<std::size_t>::max();

}  // namespace

std::string AnimationFramePath(const std::string& path, int index) {
    char number[16];
    // %04d pads to four digits, so index 7 gives "0007" and frame.png becomes frame0007.png. The
    // 16-byte buffer holds any int.
    std::snprintf(number, sizeof number, "%04d", index);
    // Only the extension's dot takes the number: a dot in a folder name
    // (a hidden folder, a versioned install path) must stay as it is.
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // With no dot in the file name, the number goes at the end: data/frame gives data/frame0000,
    // and data.v2/frame gives data.v2/frame0000 because that dot lies before the last slash.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + number;
    return path.substr(0, dot) + number + path.substr(dot);
}

platform::Vec2i PngSize(const std::string& diskPath) {
    // The signature, then the first chunk, which must be the header: its
    // length, "IHDR", the width and the height as big-endian numbers.
    unsigned char head[24];
    // Only the first 24 bytes are read. A missing or unreadable file gives (0, 0), the same as a
    // file that is no PNG.
    std::FILE* file = std::fopen(diskPath.c_str(), "rb");
    if (!file) return {0, 0};
    const std::size_t read = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A short file, a wrong signature, or a first chunk other than IHDR gives (0, 0). The chunk
    // length in bytes 8 to 11 is not checked.
    if (read != sizeof head || std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        return {0, 0};
    }
    const auto number = [&](int at) {
        // The four bytes combine most significant first: 00 00 01 40 gives 0x140, which is 320.
        const std::uint32_t value = (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
                                    (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
        // PNG allows at most 2^31 - 1; anything above is no picture of ours.
        return value > 0x7FFFFFFFu ? 0 : static_cast<int>(value);
    };
    return {number(16), number(20)};
}

// flashTints_ gets one empty entry per animation. This depends on animations_ being declared, and
// so initialised, before flashTints_.
SpriteAtlas::SpriteAtlas(std::vector<Animation> animations, int flags)
    : animations_(std::move(animations)), flags_(flags), flashTints_(animations_.size()) {}

void SpriteAtlas::Prepare() {
    // The layout is built only once. A builder_ that already exists makes later calls from Frames,
    // Flash and Pages return at once.
    if (builder_) return;
    std::vector<platform::Vec2i> sizes;
    for (std::size_t index = 0; index < animations_.size(); ++index) {
        // Slots are numbered in order: each animation's Count frames, then Count more if it has
        // Flash. Two animations of 3 frames, the first with Flash, get slots 0-2, flash slots 3-5,
        // then 6-8, so firstSlots_ holds 0 and 6.
        const std::size_t first = sizes.size();
        firstSlots_.push_back(first);
        for (int i = 0; i < animations_[index].Count; ++i) {
            // Sizes are pushed in the same order as the slots, so sizes[k] is the size of slot k.
            sizes.push_back(PngSize(platform::RealPath(FramePath_(index, i))));
        }
        // The flash frames have the sizes of the frames they are copied from.
        if (animations_[index].Flash) {
            // end is fixed before the loop, so only this animation's frames are duplicated, never
            // the copies just pushed.
            for (std::size_t i = first, end = sizes.size(); i < end; ++i) sizes.push_back(sizes[i]);
        }
    }
    builder_ = std::make_unique<kestrum::framework::AtlasBuilder>(sizes, flags_);
}

const std::vector<kestrum::framework::AtlasBuilder::ImagePtr>& SpriteAtlas::Pages() {
    Prepare();
    // Pages prepares first, so the pages exist even before any frame is loaded.
    return builder_->Pages();
}

std::string SpriteAtlas::FramePath_(std::size_t index, int i) const {
    const Animation& animation = animations_[index];
    // A Single animation gives the same file for every i.
    return animation.Single ? animation.Path : AnimationFramePath(animation.Path, i);
}

std::size_t SpriteAtlas::FirstSlot_(std::size_t index, bool flash) const {
    if (!flash) return firstSlots_[index];
    if (!animations_[index].Flash) return NoSlot;
    // Flash slots follow the animation's normal frames directly, as Prepare laid them out.
    return firstSlots_[index] + static_cast<std::size_t>(animations_[index].Count);
}

platform::ImagePtr SpriteAtlas::LoadFrame_(const std::string& framePath, std::size_t slot, platform::Color tint) {
    platform::PixmapPtr pixels = platform::Pixmap::Load(platform::RealPath(framePath));
    if (!pixels) {
        platform::LogImageNotFound(framePath);
        return nullptr;
    }
    // Only an exact (0, 0, 0, 0) skips the mask. Any tint with a channel set makes a silhouette.
    const bool tinted = !(tint == NoTint);
    platform::ImagePtr frame =
        tinted ? builder_->PlaceMasked(slot, *pixels, {0, 0, pixels->Width(), pixels->Height()}, tint)
               : builder_->Place(slot, *pixels);
    // When the builder gives no image for the slot, the frame becomes a texture of its own, always
    // with FilterMipmap rather than flags_.
    if (!frame) {
        frame = tinted ? kestrum::framework::MaskImage(std::move(pixels), tint, platform::TextureFlags::FilterMipmap)
                       : std::make_shared<platform::Image>(std::move(pixels), platform::TextureFlags::FilterMipmap,
                                                           nullptr);
    }
    // Handle at the centre, for atlas frames and standalone frames alike.
    frame->Handle({0.5f, 0.5f});
    return frame;
}

kestrum::scenegraph::ImageArray SpriteAtlas::Frames(std::size_t index, platform::Color tint) {
    // An out-of-range index returns null before anything is prepared.
    if (index >= animations_.size()) return nullptr;
    Prepare();
    const Animation& animation = animations_[index];
    if (animation.Count <= 0) return nullptr;
    // One entry per frame. A frame that fails to load stays null in its place, so the array always
    // keeps Count entries.
    auto frames = std::make_shared<std::vector<platform::ImagePtr>>(static_cast<std::size_t>(animation.Count));
    const std::size_t first = FirstSlot_(index, false);
    for (std::size_t i = 0; i < frames->size(); ++i) {
        (*frames)[i] = LoadFrame_(FramePath_(index, static_cast<int>(i)), first + i, tint);
    }
    return frames;
}

kestrum::scenegraph::ImageArray SpriteAtlas::Flash(std::size_t index, const kestrum::scenegraph::ImageArray& frames,
                                                   platform::Color tint) {
    if (index >= animations_.size()) return nullptr;
    Prepare();
    const Animation& animation = animations_[index];
    if (animation.Count <= 0) return nullptr;
    const auto count = static_cast<std::size_t>(animation.Count);
    // The tint is recorded before any frame is placed, so Seal rebuilds this animation's flash
    // slots in it. A second call replaces the tint.
    flashTints_[index] = tint;
    // A null array or one of another length is ignored entirely, and every flash frame then comes
    // from its file.
    const bool matching = frames && frames->size() == count;
    auto flash = std::make_shared<std::vector<platform::ImagePtr>>(count);
    const std::size_t first = FirstSlot_(index, true);
    for (std::size_t i = 0; i < count; ++i) {
        // Without a flash set, every frame gets NoSlot.
        const std::size_t slot = first == NoSlot ? NoSlot : first + i;
        const platform::ImagePtr& normal = matching ? (*frames)[i] : nullptr;
        const platform::Texture* texture = normal ? normal->GetTexture().get() : nullptr;
        const platform::PixmapPtr pixels = texture ? texture->GetPixmap() : nullptr;
        // rect is the frame's sub-rectangle of its texture's pixmap; for an atlas frame, that is
        // its place on the page.
        const platform::Recti rect = normal ? normal->Rect() : platform::Recti{};
        // The copy needs the texture's pixels still in memory and a non-empty rect inside them.
        // Otherwise the frame is decoded from its file.
        if (!pixels || rect.Width() <= 0 || rect.Height() <= 0 || rect.min.x < 0 || rect.min.y < 0 ||
            rect.max.x > pixels->Width() || rect.max.y > pixels->Height()) {
            (*flash)[i] = LoadFrame_(FramePath_(index, static_cast<int>(i)), slot, tint);
            continue;
        }
        // The frame's pixels are masked straight from its current texture, with no file decode.
        platform::ImagePtr frame = builder_->PlaceMasked(slot, *pixels, rect, tint);
        if (!frame) {
            // No slot for it: a silhouette of its own, from a copy of the frame's pixels.
            auto copy = std::make_shared<platform::Pixmap>(rect.Width(), rect.Height());
            for (int y = 0; y < rect.Height(); ++y) {
                // Rows are copied at 4 bytes per pixel. Row y of the copy starts at y*w*4, and its
                // source at ((min.y+y)*sourceWidth + min.x)*4. For a rect at (20, 5) on a 256-wide
                // pixmap, row 0 starts at byte (5*256+20)*4 = 5200.
                std::memcpy(
                    copy->Data() + static_cast<std::size_t>(y) * rect.Width() * 4,
                    pixels->Data() + (static_cast<std::size_t>(rect.min.y + y) * pixels->Width() + rect.min.x) * 4,
                    static_cast<std::size_t>(rect.Width()) * 4);
            }
            frame = kestrum::framework::MaskImage(std::move(copy), tint, platform::TextureFlags::FilterMipmap);
        }
        frame->Handle({0.5f, 0.5f});
        (*flash)[i] = std::move(frame);
    }
    return flash;
}

void SpriteAtlas::Seal() {
    // Without Prepare there are no pages to give a source.
    if (!builder_) return;
    // What each page holds: the files of its frames, where they go, and the
    // tint of the flash frames among them.
    struct Frame {
        std::string path;
        platform::Recti slot;
        std::optional<platform::Color> tint;
    };
    const auto& pages = builder_->Pages();
    std::vector<std::vector<Frame>> contents(pages.size());
    // Slots the builder put on no page (PageOf below 0) are skipped.
    const auto add = [&](std::size_t slot, const std::string& path, std::optional<platform::Color> tint) {
        const int page = builder_->PageOf(slot);
        if (page >= 0) contents[static_cast<std::size_t>(page)].push_back({path, builder_->SlotRect(slot), tint});
    };
    for (std::size_t index = 0; index < animations_.size(); ++index) {
        for (int i = 0; i < animations_[index].Count; ++i) {
            const std::string path = platform::RealPath(FramePath_(index, i));
            // Each normal frame is recorded untinted. Its flash copy reuses the same file with the
            // stored tint, because flash frames are masked copies of the normal ones.
            add(FirstSlot_(index, false) + static_cast<std::size_t>(i), path, std::nullopt);
            const std::size_t flash = FirstSlot_(index, true);
            // Flash slots are added only once Flash has stored a tint for the animation. Until
            // then they are not redrawn when the page is rebuilt.
            if (flash != NoSlot && flashTints_[index])
                add(flash + static_cast<std::size_t>(i), path, flashTints_[index]);
        }
    }
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const std::shared_ptr<platform::Texture>& texture = pages[page]->GetTexture();
        // Width, height and the frame list are captured by value or moved in, so the source owns
        // everything it needs and reads nothing from the atlas when called.
        const int width = texture->Width(), height = texture->Height();
        texture->SetSource([width, height, frames = std::move(contents[page])] {
            auto pixels = std::make_shared<platform::Pixmap>(width, height);
            for (const Frame& frame : frames) {
                const platform::PixmapPtr file = platform::Pixmap::Load(frame.path);
                // A file that did not fit its slot never went onto the page.
                if (!file || file->Width() != frame.slot.Width() || file->Height() != frame.slot.Height()) continue;
                const platform::Recti whole{0, 0, file->Width(), file->Height()};
                // Tinted entries are masked again into a silhouette; the others are copied
                // unchanged.
                if (frame.tint) {
                    kestrum::framework::AtlasBuilder::CopyMasked(*pixels, frame.slot.min, *file, whole, *frame.tint);
                } else {
                    kestrum::framework::AtlasBuilder::Copy(*pixels, frame.slot.min, *file, whole);
                }
            }
            return pixels;
        });
    }
}
