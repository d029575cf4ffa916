// Atlas builder. Depends on the platform's images.
#include "kestrum-framework/atlasbuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kestrum::framework::atlasbuilder {

namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

AtlasBuilder::AtlasBuilder(const std::vector<platform::Vec2i>& sizes, int flags, int maxSide, int maxLevel)
    : slots_(sizes.size()) {
    // The clamp keeps Spacing between 1 and 1024, so the shift in Spacing cannot overflow.
    maxLevel = std::clamp(maxLevel, 0, 10);
    const int grid = Spacing(maxLevel);
    // When the driver reports no size, the builder falls back to LargestPage.
    if (maxSide <= 0) maxSide = platform::Texture::MaxSize();
    if (maxSide <= 0) maxSide = LargestPage;
    // Pages are whole grid cells, so every mipmap level kept halves them exactly.
    maxSide = std::min(maxSide, LargestPage) / grid * grid;

    // A picture's cell: its size rounded up to the grid, and the gutter after it.
    const auto cell = [grid](int side) { return (side + grid - 1) / grid * grid + grid; };
    std::vector<std::size_t> order;
    std::int64_t area = 0;
    int widest = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const platform::Vec2i size = sizes[i];
        // The gutter before the first cell of a row or column counts too.
        if (size.x <= 0 || size.y <= 0 || size.x > maxSide - 2 * grid || size.y > maxSide - 2 * grid) continue;
        order.push_back(i);
        // The sum of cell areas is kept in 64 bits. With a grid of 8, a 10 × 5 picture has a cell
        // of 24 × 16, which adds 384.
        area += std::int64_t{cell(size.x)} * cell(size.y);
        widest = std::max(widest, cell(size.x));
    }
    // With no usable size, pages_ stays empty and every slot keeps page -1. PageOf then gives -1
    // and Place gives null.
    if (order.empty()) return;
    // The tallest first, so each shelf wastes little above its lower pictures.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (cell(sizes[a].y) != cell(sizes[b].y)) return cell(sizes[a].y) > cell(sizes[b].y);
        return cell(sizes[a].x) > cell(sizes[b].x);
    });
    // About square pages: a long thin page would mostly be one shelf's waste.
    const int square = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area))));
    // For an area of 384 and a grid of 8: square = 20, which rounds up to 24, plus a gutter is 32.
    // The clamp then gives clamp(32, 8 + 24, maxSide) = 32. A side that passed the filter has a
    // cell of at most maxSide - grid, so the lower bound never exceeds maxSide.
    const int width = std::clamp((square + grid - 1) / grid * grid + grid, grid + widest, maxSide);

    std::vector<platform::Vec2i> pageSizes;
    // A page of -1 means no page is open yet, so the first picture opens one.
    int page = -1;
    int x = 0, y = 0, shelf = 0;
    for (const std::size_t i : order) {
        const int w = cell(sizes[i].x), h = cell(sizes[i].y);
        // A full row starts a new shelf at x = grid, below the tallest cell of the row just ended.
        if (page >= 0 && x + w > width) {
            x = grid;
            y += shelf;
            shelf = 0;
        }
        // Slots start at (grid, grid), so each page keeps a top and left gutter. A new page opens
        // when the shelf would pass maxSide.
        if (page < 0 || y + h > maxSide) {
            pageSizes.push_back({grid, grid});
            ++page;
            x = y = grid;
            shelf = 0;
        }
        // The slot is the picture's exact size. The rounding and the gutter of its cell stay
        // transparent.
        slots_[i] = {page, platform::Recti(x, y, x + sizes[i].x, y + sizes[i].y)};
        x += w;
        shelf = std::max(shelf, h);
        // The used size grows to the far edge of each cell, gutter included. Every coordinate is a
        // multiple of the grid, so each page side is a whole number of cells.
        platform::Vec2i& used = pageSizes.back();
        used.x = std::max(used.x, x);
        used.y = std::max(used.y, y + h);
    }
    for (const platform::Vec2i size : pageSizes) {
        auto image = std::make_shared<platform::Image>(std::make_shared<platform::Pixmap>(size.x, size.y), flags);
        // Each page keeps only the mipmap levels whose texels the gutter separates.
        image->GetTexture()->MaxMipLevel(maxLevel);
        pages_.push_back(std::move(image));
    }
}

int AtlasBuilder::PageOf(std::size_t i) const { return i < slots_.size() ? slots_[i].page : -1; }

platform::Recti AtlasBuilder::SlotRect(std::size_t i) const {
    // This goes through PageOf, so slots_ is read only for an i in range that got a slot.
    return PageOf(i) >= 0 ? slots_[i].rect : platform::Recti{};
}

platform::Pixmap* AtlasBuilder::Target_(std::size_t i, int width, int height) const {
    const int page = PageOf(i);
    // A size other than the slot's gives null, so a copy never writes past the slot into a
    // neighbour's gutter.
    if (page < 0 || slots_[i].rect.Width() != width || slots_[i].rect.Height() != height) return nullptr;
    return pages_[static_cast<std::size_t>(page)]->GetTexture()->GetPixmap().get();
}

AtlasBuilder::ImagePtr AtlasBuilder::Finish_(std::size_t i) const {
    // Finish_ runs only after Target_ succeeded, so this page index comes from the layout and is
    // valid.
    const ImagePtr& page = pages_[static_cast<std::size_t>(slots_[i].page)];
    // A page drawn already holds its old pixels on the GPU.
    if (page->GetTexture()->Uploaded()) page->GetTexture()->Update();
    return std::make_shared<platform::Image>(*page, slots_[i].rect);
}

void AtlasBuilder::Copy(platform::Pixmap& target, platform::Vec2i at, const platform::Pixmap& source,
                        platform::Recti from) {
    // Pixels are 4 bytes each, so a rectangle 10 wide copies 40 bytes per row.
    const auto row = static_cast<std::size_t>(from.Width()) * 4;
    for (int y = 0; y < from.Height(); ++y) {
        // For example, a target 32 wide written at (8, 16) starts at byte (16 × 32 + 8) × 4 =
        // 2080.
        std::memcpy(target.Data() + (static_cast<std::size_t>(at.y + y) * target.Width() + at.x) * 4,
                    source.Data() + (static_cast<std::size_t>(from.min.y + y) * source.Width() + from.min.x) * 4, row);
    }
}

void AtlasBuilder::CopyMasked(platform::Pixmap& target, platform::Vec2i at, const platform::Pixmap& source,
                              platform::Recti from, platform::Color tint) {
    const std::uint8_t rgba[4] = {ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    for (int y = 0; y < from.Height(); ++y) {
        const std::uint8_t* in =
            source.Data() + (static_cast<std::size_t>(from.min.y + y) * source.Width() + from.min.x) * 4;
        std::uint8_t* out = target.Data() + (static_cast<std::size_t>(at.y + y) * target.Width() + at.x) * 4;
        // Each pixel whose alpha is not 0 gets the four tint bytes; any other pixel is copied
        // unchanged.
        for (int x = 0; x < from.Width(); ++x, in += 4, out += 4) std::memcpy(out, in[3] != 0 ? rgba : in, 4);
    }
}

AtlasBuilder::ImagePtr AtlasBuilder::Place(std::size_t i, const platform::Pixmap& pixels) {
    platform::Pixmap* target = Target_(i, pixels.Width(), pixels.Height());
    if (!target) return nullptr;
    Copy(*target, slots_[i].rect.min, pixels, {0, 0, pixels.Width(), pixels.Height()});
    return Finish_(i);
}

AtlasBuilder::ImagePtr AtlasBuilder::PlaceMasked(std::size_t i, const platform::Pixmap& source, platform::Recti from,
                                                 platform::Color tint) {
    // CopyMasked reads source unchecked, so the rectangle is tested here first, before the size
    // check on the slot.
    if (from.min.x < 0 || from.min.y < 0 || from.max.x > source.Width() || from.max.y > source.Height()) return nullptr;
    platform::Pixmap* target = Target_(i, from.Width(), from.Height());
    if (!target) return nullptr;
    CopyMasked(*target, slots_[i].rect.min, source, from, tint);
    return Finish_(i);
}

}  // namespace kestrum::framework::atlasbuilder
