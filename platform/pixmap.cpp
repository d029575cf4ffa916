// Pixmap: straight-alpha RGBA pixels in memory, loaded and saved through stb.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "platform/files.h"
#include "platform/image.h"
#include "platform/stbimage.h"

namespace platform {

namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void Pixmap::Free::operator()(std::uint8_t* pixels) const { std::free(pixels); }

Pixmap::Pixmap(int width, int height, int channels)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), channels_(channels == Alpha ? Alpha : Rgba) {
    Allocate_();
}

Pixmap::Pixmap(const Pixmap& other) : width_(other.width_), height_(other.height_), channels_(other.channels_) {
    Allocate_();
    if (Bytes() > 0) std::memcpy(Data(), other.Data(), Bytes());
}

Pixmap& Pixmap::operator=(const Pixmap& other) {
    if (this != &other) *this = Pixmap(other);
    return *this;
}

void Pixmap::Allocate_() {
    // calloc of 0 bytes may give null; one byte keeps Data() valid.
    pixels_.reset(static_cast<std::uint8_t*>(std::calloc(std::max<std::size_t>(Bytes(), 1), 1)));
    if (!pixels_) throw std::bad_alloc();
}

namespace {

// Whether the bytes (a whole file, or its head) are a PNG or JPEG whose
// header names a size we decode (written to width and height).
bool Measure(const std::string& bytes, int& width, int& height) {
    // PNG and JPEG only, known by their signatures (the reader is built for
    // those two alone).
    const bool png = bytes.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8));
    const bool jpeg = bytes.starts_with("\xFF\xD8\xFF");
    if (!png && !jpeg) return false;
    if (jpeg && !JpegHuffmanTablesSound(bytes)) return false;
    if (bytes.size() > std::size_t(std::numeric_limits<int>::max())) return false;
    // The size comes from the header first. No GL texture is larger than
    // 16384 pixels a side, and no picture of the game comes near 4096 x 4096.
    constexpr int kLargestSide = 16384;
    constexpr long kMostPixels = 4096L * 4096L;
    const DecodeBudget headerBudget(std::size_t{1} << 20);
    int channels = 0;
    return stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                                 &height, &channels) &&
           width <= kLargestSide && height <= kLargestSide && long(width) * height <= kMostPixels;
}

}  // namespace

Vec2i Pixmap::Size(std::string_view path) {
    // The head of the file is enough: a PNG names its size in its first
    // chunk, a JPEG in a frame segment after its tables and metadata, which
    // only a large embedded thumbnail pushes further.
    constexpr std::size_t kHead = std::size_t{64} << 10;
    int width = 0, height = 0;
    std::optional<std::string> bytes = TryLoadHead(path, kHead);
    if (bytes && bytes->size() == kHead && !Measure(*bytes, width, height)) bytes = TryLoadString(path);
    if (!bytes || !Measure(*bytes, width, height)) return {0, 0};
    return {width, height};
}

std::shared_ptr<Pixmap> Pixmap::Load(std::string_view path) {
    int width = 0, height = 0, channels = 0;
    const std::optional<std::string> bytes = TryLoadString(path);
    if (!bytes || !Measure(*bytes, width, height)) return nullptr;
    // No buffer of a decode needs more than twice the picture's rows at 16
    // bits a channel (8 bytes a pixel and a filter byte a row): the decoder
    // sizes its output for those rows and doubles it when the data holds
    // more, as an interlaced picture's passes do. The 4 MB on top cover the
    // JPEG reader's blocks, which round a thin picture up to 16 pixels.
    const std::size_t rows = std::size_t(width) * std::size_t(height) * 8 + std::size_t(height);
    const DecodeBudget budget(2 * rows + (4u << 20));
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                          static_cast<int>(bytes->size()), &width, &height, &channels, 4);
    if (data == nullptr) return nullptr;
    // The decoder's own buffer (from malloc, like ours) becomes the pixels:
    // a copy would only cost time and memory.
    auto pixmap = std::make_shared<Pixmap>(0, 0);
    pixmap->width_ = width;
    pixmap->height_ = height;
    pixmap->pixels_.reset(data);
    return pixmap;
}

std::uint32_t Pixmap::GetPixelARGB(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* p = Data() + (static_cast<std::size_t>(y) * width_ + x) * channels_;
    if (channels_ == Alpha) return (std::uint32_t(p[0]) << 24) | 0xffffffu;
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

void Pixmap::SetPixelARGB(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = Data() + (static_cast<std::size_t>(y) * width_ + x) * channels_;
    if (channels_ == Alpha) {
        p[0] = (argb >> 24) & 0xff;
        return;
    }
    p[0] = (argb >> 16) & 0xff;
    p[1] = (argb >> 8) & 0xff;
    p[2] = argb & 0xff;
    p[3] = (argb >> 24) & 0xff;
}

Color Pixmap::GetPixel(int x, int y) const {
    const std::uint32_t argb = GetPixelARGB(x, y);
    return {((argb >> 16) & 0xff) / 255.0f, ((argb >> 8) & 0xff) / 255.0f, (argb & 0xff) / 255.0f,
            (argb >> 24) / 255.0f};
}

void Pixmap::SetPixel(int x, int y, Color color) {
    SetPixelARGB(x, y,
                 (std::uint32_t(ToByte(color.a)) << 24) | (std::uint32_t(ToByte(color.r)) << 16) |
                     (std::uint32_t(ToByte(color.g)) << 8) | ToByte(color.b));
}

void Pixmap::Clear(Color color) {
    const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    const std::uint8_t* value = channels_ == Alpha ? rgba + 3 : rgba;
    for (std::size_t i = 0; i < Bytes(); i += channels_) std::copy(value, value + channels_, Data() + i);
}

bool Pixmap::Save(std::string_view path) const {
    if (width_ == 0 || height_ == 0) return false;
    const std::string file = RealPath(path);
    if (channels_ == Rgba) return stbi_write_png(file.c_str(), width_, height_, 4, Data(), width_ * 4) != 0;
    std::vector<std::uint8_t> rgba(std::size_t(width_) * std::size_t(height_) * 4, 0xff);
    for (std::size_t i = 0; i < Bytes(); ++i) rgba[i * 4 + 3] = Data()[i];
    return stbi_write_png(file.c_str(), width_, height_, 4, rgba.data(), width_ * 4) != 0;
}

void Pixmap::Discard() {
    width_ = height_ = 0;
    Allocate_();
}

}  // namespace platform
