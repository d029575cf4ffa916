// Image: a rectangle of a shared texture with a handle, a scale and a tint.
#include "platform/image.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace platform {

// Builds Images, each a rectangle over a shared Texture plus drawing attributes, from a pixmap, a
// blank render target, a source, a file or a parent image. The file loaders give the texture a
// source that decodes the file again, so its pixels can be dropped once uploaded and remade after
// Discard; LoadLater reads only the header's size and leaves the decoding to that source.
// LoadLight and LoadBump pick a named shader when none is passed, and LoadBump adds normal and
// specular textures.
Image::Image(std::shared_ptr<Pixmap> pixmap, int flags, Shader* shader)
    : texture_(std::make_shared<platform::Texture>(std::move(pixmap), flags)),
      shader_(shader),
      rect_(0, 0, texture_->Width(), texture_->Height()) {}

Image::Image(int width, int height, int flags, Shader* shader)
    : texture_(std::make_shared<platform::Texture>(width, height, flags)),
      shader_(shader),
      rect_(0, 0, texture_->Width(), texture_->Height()) {}

Image::Image(const Image& image, Recti rect)
    : texture_(image.texture_),
      normal_(image.normal_),
      specular_(image.specular_),
      shader_(image.shader_),
      handle_(image.handle_),
      scale_(image.scale_),
      color_(image.color_),
      lightDepth_(image.lightDepth_),
      specularity_(image.specularity_) {
    // Clipped to the parent so a sub-image never samples outside it.
    // The sums are taken in 64 bits: a rectangle read from a file may lie
    // anywhere in the Int range.
    const Recti parent = image.rect_;
    // Adds the offset to the origin in 64 bits, then clamps into [low, high]. With a parent
    // spanning x 10 to 50 and rect x 45 to 60, min becomes 55 clamped to 50, and max 70 clamped to
    // [50, 50], an empty width.
    const auto clip = [](int origin, int offset, int low, int high) {
        return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{origin} + offset, low, high));
    };
    rect_.min.x = clip(parent.min.x, rect.min.x, parent.min.x, parent.max.x);
    rect_.min.y = clip(parent.min.y, rect.min.y, parent.min.y, parent.max.y);
    // The max is bounded below by the clipped min, so width and height are never negative.
    rect_.max.x = clip(parent.min.x, rect.max.x, rect_.min.x, parent.max.x);
    rect_.max.y = clip(parent.min.y, rect.max.y, rect_.min.y, parent.max.y);
}

std::shared_ptr<Image> Image::FromSource(int width, int height, Texture::Source source, int flags, Shader* shader) {
    // The default constructor is private, so make_shared cannot reach it.
    std::shared_ptr<Image> image(new Image());
    image->texture_ = std::make_shared<platform::Texture>(width, height, flags, std::move(source));
    image->shader_ = shader;
    image->rect_ = {0, 0, image->texture_->Width(), image->texture_->Height()};
    return image;
}

namespace {

Texture::Source FileSource(std::string_view path) {
    // The path is copied into a std::string because the source may run long after the caller's
    // string_view is gone.
    return [path = std::string(path)] { return Pixmap::Load(path); };
}

}  // namespace

std::shared_ptr<Image> Image::Load(std::string_view path, Shader* shader, int flags) {
    auto pixmap = Pixmap::Load(path);
    if (!pixmap) return nullptr;
    auto image = std::make_shared<Image>(std::move(pixmap), flags, shader);
    // The source is set after construction, so this decode serves the first upload and the file
    // serves any later one.
    image->texture_->SetSource(FileSource(path));
    return image;
}

std::shared_ptr<Image> Image::LoadLater(std::string_view path, Shader* shader, int flags) {
    const Vec2i size = Pixmap::Size(path);
    // Size reports failure as (0, 0).
    if (size.x <= 0 || size.y <= 0) return nullptr;
    return FromSource(size.x, size.y, FileSource(path), flags, shader);
}

std::shared_ptr<Image> Image::LoadLight(std::string_view path, Shader* shader, int flags) {
    return Load(path, shader ? shader : Shader::GetShader("light"), flags);
}

std::shared_ptr<Image> Image::LoadBump(std::string_view diffuse, std::string_view normal, std::string_view specular,
                                       float specularity, bool flipNormalY, Shader* shader, int flags) {
    auto image = Load(diffuse, shader ? shader : Shader::GetShader("bump"), flags);
    if (!image) return nullptr;
    if (!normal.empty()) {
        auto pixmap = Pixmap::Load(normal);
        // A missing normal or specular map fails the whole load, even though the diffuse loaded.
        if (!pixmap) return nullptr;
        if (flipNormalY) {
            std::uint8_t* p = pixmap->Data();
            const std::size_t size = static_cast<std::size_t>(pixmap->Width()) * pixmap->Height() * 4;
            // Inverts byte 1 of each 4-byte pixel, the green channel of RGBA.
            for (std::size_t i = 1; i < size; i += 4) p[i] = static_cast<std::uint8_t>(255 - p[i]);
        }
        image->normal_ = std::make_shared<platform::Texture>(std::move(pixmap), flags);
    }
    if (!specular.empty()) {
        auto pixmap = Pixmap::Load(specular);
        if (!pixmap) return nullptr;
        image->specular_ = std::make_shared<platform::Texture>(std::move(pixmap), flags);
    }
    image->specularity_ = specularity;
    return image;
}

void Image::Discard() {
    // Each texture the image holds is discarded; absent normal or specular maps are skipped.
    if (texture_) texture_->Discard();
    if (normal_) normal_->Discard();
    if (specular_) specular_->Discard();
}

}  // namespace platform
