// Bitmap font. Depends on the asset-path rule and the platform's images,
// canvas and text functions.
#include "kestrum-framework/bitmapfont.h"

#include <cstdint>

#include "kestrum-framework/assetpath.h"
#include "platform/log.h"
#include "platform/text.h"

namespace kestrum::framework::bitmapfont {

namespace {
// The one range check behind SetChar, LoadChar and the four per-code getters: a code below 0 or
// from CharCount up never indexes the arrays, and the caller gets an empty value instead.
bool ValidCode(int code) { return code >= 0 && code < BitmapFont::CharCount; }
}  // namespace

void BitmapFont::SetChar(const ImagePtr& image, int code) {
    if (!ValidCode(code)) return;
    const auto index = static_cast<std::size_t>(code);
    Images[index] = image;
    Widths[index] = image ? image->Width() : 0;
    // Height only ever grows, so a smaller or null image leaves it at the tallest image set so
    // far. The offsets of the code are not touched here.
    if (image && static_cast<float>(image->Height()) > Height) Height = static_cast<float>(image->Height());
}

bool BitmapFont::LoadChar(const std::string& path, int code) {
    if (!ValidCode(code)) return false;
    const std::string resolved = assetpath::ResolvePath(path, "asset::");
    auto image = platform::Image::Load(resolved, nullptr, platform::TextureFlags::FilterMipmap);
    // SetChar runs before the null test, so a failed load also clears any image set earlier for
    // this code.
    SetChar(image, code);
    if (!image) {
        platform::LogImageNotFound(resolved);
        return false;
    }
    return true;
}

BitmapFont::ImagePtr BitmapFont::CharImage(int code) const {
    return ValidCode(code) ? Images[static_cast<std::size_t>(code)] : nullptr;
}

int BitmapFont::CharWidth(int code) const { return ValidCode(code) ? Widths[static_cast<std::size_t>(code)] : 0; }

int BitmapFont::CharOffsetX(int code) const { return ValidCode(code) ? OffsetsX[static_cast<std::size_t>(code)] : 0; }

int BitmapFont::CharOffsetY(int code) const { return ValidCode(code) ? OffsetsY[static_cast<std::size_t>(code)] : 0; }

double BitmapFont::Advance(std::string_view text) const {
    // Summed in 64 bits: a spacing near the ends of the Int range overflows
    // an Int after a character or two.
    std::int64_t width = 0;
    // Code points above 255 add nothing, not even Spacing. Example: Spacing 2, width 10 for "A"
    // and 8 for "B" give "AB" an advance of (2 + 10) + (2 + 8) = 22.
    for (char32_t c : platform::ToUtf32(text)) {
        if (InTable(c)) width += std::int64_t{Spacing} + Widths[c];
    }
    return static_cast<double>(width);
}

float BitmapFont::TextWidth(std::string_view text, float scale) const {
    return static_cast<float>(Advance(text)) * scale;
}

float BitmapFont::TextHeight(std::string_view, float scale) const { return scale * Height; }

void BitmapFont::Draw(platform::Canvas& canvas, std::string_view text, float x, float y, float scaleX, float scaleY,
                      float handleX, float handleY) const {
    const float width = static_cast<float>(Advance(text));
    // The handle moves the start back by a fraction of the scaled text. Example: advance 22,
    // scaleX 2 and handleX 0.5 start the pen at x - 22, which centres the 44 units on x; handleY
    // does the same with the scaled line height.
    float penX = x - width * scaleX * handleX;
    const float penY = y - handleY * (scaleY * Height);
    for (char32_t c : platform::ToUtf32(text)) {
        if (!InTable(c)) continue;
        // A character without an image draws nothing but still moves the pen below, as Advance
        // counted it.
        if (const auto& image = Images[c]) {
            canvas.DrawImage(*image, penX + scaleX * static_cast<float>(OffsetsX[c]),
                             penY + scaleY * static_cast<float>(OffsetsY[c]), 0, scaleX, scaleY);
        }
        penX += scaleX * static_cast<float>(Spacing + Widths[c]);
    }
}

void BitmapFont::Draw(platform::Canvas& canvas, std::string_view text, platform::Vec2f location, platform::Vec2f scale,
                      platform::Vec2f handle) const {
    Draw(canvas, text, location.x, location.y, scale.x, scale.y, handle.x, handle.y);
}

}  // namespace kestrum::framework::bitmapfont
