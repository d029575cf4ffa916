// Pixmaps, textures, shaders and images.
//
// An Image can be loaded and measured with no GL context: its pixels stay in
// memory until the texture is uploaded, on first draw or ahead of it.
// Pixmaps hold straight (not premultiplied) RGBA or one channel of alpha;
// textures are premultiplied on upload.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

// Texture options, as an Int bit set.
namespace TextureFlags {
constexpr int ClampS = 1;
constexpr int ClampT = 2;
constexpr int Filter = 4;  // linear filtering
constexpr int Mipmap = 8;
constexpr int Dynamic = 256;                   // neither filtered nor mipmapped, re-uploadable
constexpr int FilterMipmap = Filter | Mipmap;  // 12: what the framework loads with
// Filtered, and mipmapped only for a picture that is drawn smaller than its
// own size somewhere: smallest is the least scale it is drawn at, on screen.
// A picture never drawn smaller shows nothing but its full-size level, and
// a software renderer samples a texture without levels far faster.
constexpr int ForScale(float smallest) { return smallest < 1 ? FilterMipmap : Filter; }
}  // namespace TextureFlags

// Shaders are named process-lifetime objects compared by identity: "sprite",
// "font", "light" and "bump". GetShader returns null for other names.
class Shader {
public:
    static Shader* GetShader(std::string_view name, std::string_view defines = "");
    const std::string& Name() const { return name_; }

    explicit Shader(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

// Pixels in memory, row by row from the top: RGBA bytes (4 channels) or,
// for pictures that are white of varying coverage (glyphs, silhouettes),
// one byte of alpha per pixel (1 channel), which reads as white.
class Pixmap {
public:
    static constexpr int Rgba = 4;
    static constexpr int Alpha = 1;

    // Transparent black (transparent white with one channel); any channel
    // count but Alpha gives Rgba.
    Pixmap(int width, int height, int channels = Rgba);
    Pixmap(const Pixmap& other);
    Pixmap& operator=(const Pixmap& other);
    // PNG or JPEG through stb_image; null when missing or undecodable.
    static std::shared_ptr<Pixmap> Load(std::string_view path);
    // The width and height a PNG or JPEG file's header names, without
    // decoding; (0, 0) when the file is missing, not such a picture or of a
    // size Load refuses.
    static Vec2i Size(std::string_view path);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Channels() const { return channels_; }
    // 0xAARRGGBB; out-of-range reads give 0 and writes are ignored. With
    // one channel only the alpha is stored and the colour reads as white.
    std::uint32_t GetPixelARGB(int x, int y) const;
    void SetPixelARGB(int x, int y, std::uint32_t argb);
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    void Clear(Color color);
    // Writes a PNG (RGBA, whatever the channels); false when the file cannot be written.
    bool Save(std::string_view path) const;
    // Frees the pixel memory at once; the pixmap is then 0 × 0.
    void Discard();

    // The bytes, Channels() a pixel, row by row from the top.
    std::uint8_t* Data() { return pixels_.get(); }
    const std::uint8_t* Data() const { return pixels_.get(); }
    std::size_t Bytes() const { return std::size_t(width_) * std::size_t(height_) * std::size_t(channels_); }

private:
    struct Free {
        void operator()(std::uint8_t* pixels) const;
    };
    // Zeroed memory from calloc, whose large blocks come zeroed from the
    // system: a page-sized pixmap costs nothing until it is written.
    void Allocate_();

    int width_ = 0;
    int height_ = 0;
    int channels_ = Rgba;
    std::unique_ptr<std::uint8_t[], Free> pixels_;
};

// A texture of the GPU together with the pixels it is made from. Sub-images
// share one texture. Render-target textures have no pixels in memory. A
// texture keeps its own pixels: a pixmap the caller still holds is copied, so
// changing or discarding it afterwards does not reach the texture.
//
// The pixels are premultiplied and uploaded with every smaller mipmap level
// on first draw, or ahead of it in slices of rows (Upload), so that a large
// texture need not hold up one frame.
//
// A texture with a source (a function that makes its pixels, such as a
// reload of its file) keeps no pixels once it is uploaded: its pixmap is
// premultiplied in place and dropped, and the source makes it again when the
// texture must be made again (after Discard, or in a new GL context). A
// texture may also start with only its size and a source, and have its
// pixels made when they are first needed. One without a source keeps its
// pixels, which are all there is of it.
class Texture {
public:
    using Source = std::function<std::shared_ptr<Pixmap>()>;

    Texture(std::shared_ptr<Pixmap> pixmap, int flags);
    // A texture of width × height whose pixels the source makes when they are needed.
    Texture(int width, int height, int flags, Source source);
    Texture(int width, int height, int flags);  // a blank render target
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Flags() const { return flags_; }
    bool IsRenderTarget() const { return renderTarget_; }
    // The pixels in memory (straight alpha); null for a render target and for
    // a texture with a source that has none at hand (not made yet, or given
    // to the upload, which drops them).
    const std::shared_ptr<Pixmap>& GetPixmap() const { return pixmap_; }
    // The pixels, from memory or made by the source (not kept then); null for
    // a render target or when the source fails. Not to be changed.
    std::shared_ptr<Pixmap> Pixels() const;
    // Gives the texture a source, for pixels that no longer change (see
    // above). A source may be called on another thread (UploadQueue decodes
    // on one), so it must not touch GL or state shared without a lock.
    void SetSource(Source source) { source_ = std::move(source); }
    bool HasSource() const { return static_cast<bool>(source_); }
    const Source& GetSource() const { return source_; }
    // Whether the next step of its upload is to have the source make the pixels.
    bool NeedsPixels() const { return !renderTarget_ && !pixmap_ && source_ && (!Uploaded() || reserved_); }
    // Pixels that the source made elsewhere, taken while NeedsPixels holds;
    // none, or pixels of another size, make it transparent.
    void Provide(std::shared_ptr<Pixmap> pixels);

    // GL objects, made on first use with a current GL context; the rest of
    // an upload under way is done at once.
    unsigned GlTexture();
    // Whether the texture has a GL object in the current context (it is made
    // on first draw, by the first slice of Upload, or by Reserve).
    bool Uploaded() const;
    // Whether it is made and uploaded whole: a draw of it uploads nothing.
    bool Ready() const;
    // Does about work pixels of the upload, at least one slice: the pixels
    // made by the source when it has none at hand (counted as the texture's
    // pixels), the GL texture made with room for every level (counted the
    // same, unless Reserve made it), then bands of rows of each level.
    // Returns the pixels of work done; 0 when none was left (ready, a render
    // target, or no GL context).
    long Upload(long work);
    // Makes the GL texture with room for every level now, before its pixels
    // are uploaded into it: the driver clears all of that memory, which
    // takes a while for a large texture, so that a caller can have it done
    // where a frame has time to spare (before the first). The upload then
    // fills it. Nothing for a render target, an empty texture, one made
    // already, or without a GL context.
    void Reserve();
    unsigned GlFramebuffer();
    // Marks the mipmaps for regeneration after the texture was drawn into.
    void Modified();
    // Uploads the pixmap again on next use, after its pixels were changed.
    void Update();
    // Releases the GL objects at once, and the pixels in memory when the
    // source can make them again; both are made again if the texture is used.
    void Discard();
    // The smallest mipmap level kept, counted from 0 (the full size); -1, the
    // default, keeps every level down to 1 × 1. An atlas of several pictures
    // stops where a level would start to mix neighbouring pictures. Changing
    // it after the upload makes the texture again on its next use.
    int MaxMipLevel() const { return maxMipLevel_; }
    void MaxMipLevel(int level);
    // The widest and tallest texture the GL driver takes; 0 while GL is not available.
    static int MaxSize();

private:
    struct Progress;
    // Forgets GL names of a context that is gone.
    void CheckContext_();
    // Releases the GL objects and the upload under way.
    void ReleaseGl_();
    // Starts the upload, making the GL texture unless Reserve made it for
    // pixels of this kind; true when it was made.
    bool Begin_();
    // Makes the GL texture with room for every level, for one-channel
    // pixels (alpha) or RGBA.
    void MakeStorage_(bool alpha);
    // Sends one band of at most about work pixels; the work it took.
    long Band_(long work);

    int width_ = 0;
    int height_ = 0;
    int flags_ = 0;
    int maxMipLevel_ = -1;
    bool renderTarget_ = false;
    std::shared_ptr<Pixmap> pixmap_;
    Source source_;
    std::unique_ptr<Progress> progress_;
    unsigned glTexture_ = 0;
    unsigned glFramebuffer_ = 0;
    bool mipmapsDirty_ = false;
    // Made by Reserve, with nothing uploaded into it yet; for one-channel pixels.
    bool reserved_ = false;
    bool reservedAlpha_ = false;
    unsigned generation_ = 0;
    friend class Canvas;
};

class Image {
public:
    // An image of a whole pixmap.
    Image(std::shared_ptr<Pixmap> pixmap, int flags = TextureFlags::FilterMipmap, Shader* shader = nullptr);
    // A blank image usable as a render target.
    Image(int width, int height, int flags = TextureFlags::FilterMipmap, Shader* shader = nullptr);
    // A sub-image sharing the texture of image; rect is relative to image's own rectangle.
    Image(const Image& image, Recti rect);

    // An image whose pixels the source makes when they are first needed
    // (see Texture); width × height as the source makes them.
    static std::shared_ptr<Image> FromSource(int width, int height, Texture::Source source,
                                             int flags = TextureFlags::FilterMipmap, Shader* shader = nullptr);

    // Null when the file is missing or cannot be decoded. The file is the
    // texture's source: its pixels are not kept once uploaded.
    static std::shared_ptr<Image> Load(std::string_view path, Shader* shader = nullptr,
                                       int flags = TextureFlags::FilterMipmap);
    // The same, measured from the file's header now and decoded when first
    // needed (a draw, or Texture::Upload ahead of it); null when the header
    // cannot be read.
    static std::shared_ptr<Image> LoadLater(std::string_view path, Shader* shader = nullptr,
                                            int flags = TextureFlags::FilterMipmap);
    static std::shared_ptr<Image> LoadLight(std::string_view path, Shader* shader = nullptr,
                                            int flags = TextureFlags::FilterMipmap);
    // A lit image from a diffuse, a normal and a specular map (the last two may be "").
    static std::shared_ptr<Image> LoadBump(std::string_view diffuse, std::string_view normal, std::string_view specular,
                                           float specularity, bool flipNormalY, Shader* shader = nullptr,
                                           int flags = TextureFlags::FilterMipmap);

    int Width() const { return rect_.Width(); }
    int Height() const { return rect_.Height(); }
    Recti Rect() const { return rect_; }
    // Fractions of the image's size: (0, 0) top-left, (0.5, 0.5) centre.
    Vec2f Handle() const { return handle_; }
    void Handle(Vec2f handle) { handle_ = handle; }
    Vec2f Scale() const { return scale_; }
    void Scale(Vec2f scale) { scale_ = scale; }
    // Tint multiplied into every draw of the image.
    platform::Color Color() const { return color_; }
    void Color(platform::Color color) { color_ = color; }
    // Height of a light above the scene, used by the lighting pass.
    float LightDepth() const { return lightDepth_; }
    void LightDepth(float depth) { lightDepth_ = depth; }
    Shader* GetShader() const { return shader_; }
    const std::shared_ptr<platform::Texture>& GetTexture() const { return texture_; }
    // Normal and specular maps of a bump image; null otherwise.
    const std::shared_ptr<platform::Texture>& NormalTexture() const { return normal_; }
    const std::shared_ptr<platform::Texture>& SpecularTexture() const { return specular_; }
    float Specularity() const { return specularity_; }

    // Releases the image's GPU memory at once (and its pixels in memory
    // when they can be made again).
    void Discard();

private:
    Image() = default;
    std::shared_ptr<platform::Texture> texture_;
    std::shared_ptr<platform::Texture> normal_;
    std::shared_ptr<platform::Texture> specular_;
    Shader* shader_ = nullptr;
    Recti rect_;
    Vec2f handle_{0, 0};
    Vec2f scale_{1, 1};
    platform::Color color_{1, 1, 1, 1};
    float lightDepth_ = 100;
    float specularity_ = 1;
};

using ImagePtr = std::shared_ptr<Image>;
using PixmapPtr = std::shared_ptr<Pixmap>;

}  // namespace platform
