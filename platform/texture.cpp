// Texture: the GL texture of a pixmap or of a render target, made on first
// use or ahead of it in slices.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gl.h"
#include "platform/image.h"

namespace platform {

namespace {

bool Mipmapped(int flags) { return (flags & TextureFlags::Mipmap) != 0 && (flags & TextureFlags::Dynamic) == 0; }

bool Filtered(int flags) { return (flags & TextureFlags::Filter) != 0 && (flags & TextureFlags::Dynamic) == 0; }

void SetParameters(int flags, int maxMipLevel, bool alpha) {
    const GLint mag = Filtered(flags) ? GL_LINEAR : GL_NEAREST;
    GLint min = mag;
    if (Mipmapped(flags)) min = Filtered(flags) ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, (flags & TextureFlags::ClampS) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, (flags & TextureFlags::ClampT) ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    if (maxMipLevel >= 0) gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxMipLevel);
    if (alpha) {
        // One channel of coverage of white: premultiplied, every channel is
        // the coverage, so the shader sees what an RGBA texture would give.
        for (const GLenum channel :
             {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A}) {
            gl::TexParameteri(GL_TEXTURE_2D, channel, GL_RED);
        }
    }
}

// The rows first to first + count of the next smaller level: each texel the
// mean of the 2 × 2 texels above it (of the last row or column where the
// size is odd), from the rows of the level above starting at its row 2 *
// first. Blocks of four transparent texels, most of an atlas page, are
// skipped.
void HalfRows(const std::uint8_t* above, int width, int height, int channels, int first, int count, std::uint8_t* out) {
    const int w = std::max(width / 2, 1);
    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    const auto row = [&](int y) {
        return above + static_cast<std::size_t>(std::min(y, height - 1) - 2 * first) * stride;
    };
    const std::size_t pixel = static_cast<std::size_t>(channels);
    for (int y = first; y < first + count; ++y, out += static_cast<std::size_t>(w) * pixel) {
        const std::uint8_t* row0 = row(2 * y);
        const std::uint8_t* row1 = row(2 * y + 1);
        std::uint8_t* texel = out;
        for (int x = 0; x < w; ++x, texel += pixel) {
            const std::uint8_t* a = row0 + static_cast<std::size_t>(std::min(2 * x, width - 1)) * pixel;
            const std::uint8_t* b = row0 + static_cast<std::size_t>(std::min(2 * x + 1, width - 1)) * pixel;
            const std::uint8_t* c = row1 + (a - row0);
            const std::uint8_t* d = row1 + (b - row0);
            unsigned any = 0;
            for (std::size_t k = 0; k < pixel; ++k) any |= a[k] | b[k] | c[k] | d[k];
            if (any == 0) {
                std::memset(texel, 0, pixel);
                continue;
            }
            for (std::size_t k = 0; k < pixel; ++k)
                texel[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
}

// Straight alpha in the pixmap, premultiplied alpha on the GPU. Sprites and
// atlas pages are mostly fully transparent or fully opaque pixels, which
// need no arithmetic.
void Premultiply(std::uint8_t* pixels, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; i += 4) {
        const unsigned a = pixels[i + 3];
        if (a == 255) continue;
        if (a == 0) {
            pixels[i] = pixels[i + 1] = pixels[i + 2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * a + 127) / 255);
    }
}

int Half(int side) { return std::max(side / 2, 1); }

}  // namespace

// An upload under way: level 0 comes from the pixmap in bands of rows, and
// each band also makes its rows of level 1; every later level is sent from
// memory in bands in the same way. The levels are made here rather than by
// glGenerateMipmap, which a software renderer runs as draws of its own that
// compile shaders on first use (the first frame of the program waited for it).
struct Texture::Progress {
    // Level 0, straight alpha. Premultiplied in place band by band when the
    // texture has a source (and dropped once level 0 is sent); a pixmap that
    // the texture keeps is premultiplied into band instead.
    std::shared_ptr<Pixmap> pixels;
    bool inPlace = false;
    int channels = 4;
    bool mipmapped = false;
    int maxLevel = -1;
    // The level being sent, its size and its next row.
    int level = 0;
    int width = 0;
    int height = 0;
    int row = 0;
    // From level 1 on, the level being sent; the next level, made as the
    // rows of this one go out.
    std::vector<std::uint8_t> current;
    std::vector<std::uint8_t> next;
    std::vector<std::uint8_t> band;

    bool MoreLevels() const { return mipmapped && level != maxLevel && !(width == 1 && height == 1); }
    std::size_t Stride() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(channels); }
};

// The pixels are uploaded on first draw, so the texture needs pixels that
// nobody else can change or discard before then: a pixmap that the caller
// still holds is copied.
Texture::Texture(std::shared_ptr<Pixmap> pixmap, int flags)
    : width_(pixmap ? pixmap->Width() : 0),
      height_(pixmap ? pixmap->Height() : 0),
      flags_(flags),
      pixmap_(!pixmap                  ? std::make_shared<Pixmap>(0, 0)
              : pixmap.use_count() > 1 ? std::make_shared<Pixmap>(*pixmap)
                                       : std::move(pixmap)) {}

Texture::Texture(int width, int height, int flags, Source source)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), flags_(flags), source_(std::move(source)) {}

Texture::Texture(int width, int height, int flags)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), flags_(flags), renderTarget_(true) {}

Texture::~Texture() { ReleaseGl_(); }

std::shared_ptr<Pixmap> Texture::Pixels() const {
    if (pixmap_) return pixmap_;
    return source_ ? source_() : nullptr;
}

void Texture::Provide(std::shared_ptr<Pixmap> pixels) {
    if (!NeedsPixels()) return;
    // Pixels it cannot take (the source failed, or its file changed size
    // since it was measured) show nothing, as an upload without them does:
    // asking the source again would only fail again.
    if (!pixels || pixels->Width() != width_ || pixels->Height() != height_) {
        pixels = std::make_shared<Pixmap>(width_, height_);
    }
    pixmap_ = std::move(pixels);
}

void Texture::CheckContext_() {
    if (generation_ == gl::Generation()) return;
    // Made in a context that is gone: its names mean nothing now, and an
    // upload under way starts again.
    glTexture_ = glFramebuffer_ = 0;
    progress_.reset();
    reserved_ = false;
    generation_ = gl::Generation();
}

bool Texture::Uploaded() const { return glTexture_ != 0 && generation_ == gl::Generation(); }

bool Texture::Ready() const { return Uploaded() && !progress_ && !reserved_; }

unsigned Texture::GlTexture() {
    if (!gl::Available()) return 0;
    CheckContext_();
    if (renderTarget_) {
        if (glTexture_ == 0) {
            gl::GenTextures(1, &glTexture_);
            gl::BindTexture(GL_TEXTURE_2D, glTexture_);
            SetParameters(flags_, maxMipLevel_, false);
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            if (Mipmapped(flags_)) gl::GenerateMipmap(GL_TEXTURE_2D);
            mipmapsDirty_ = false;
        } else if (mipmapsDirty_) {
            gl::BindTexture(GL_TEXTURE_2D, glTexture_);
            gl::GenerateMipmap(GL_TEXTURE_2D);
            mipmapsDirty_ = false;
        }
        return glTexture_;
    }
    Upload(LONG_MAX);
    return glTexture_;
}

long Texture::Upload(long work) {
    if (!gl::Available() || renderTarget_) return 0;
    CheckContext_();
    if (Ready()) return 0;
    const long pixels = std::max(static_cast<long>(width_) * height_, 1L);
    const bool started = glTexture_ != 0 && !reserved_;
    if (!started && !pixmap_ && source_) {
        // Decoding is a slice of its own.
        pixmap_ = source_();
        if (pixmap_ && work <= pixels) return pixels;
    }
    long done = 0;
    if (!started) {
        // So is making the texture: the driver clears every level's memory.
        if (Begin_()) done += pixels;
        if (width_ <= 0 || height_ <= 0) progress_.reset();
    }
    while (progress_ && done < work) done += Band_(work - done);
    return std::max(done, 1L);
}

void Texture::Reserve() {
    if (!gl::Available() || renderTarget_ || width_ <= 0 || height_ <= 0) return;
    CheckContext_();
    if (glTexture_ != 0) return;
    reservedAlpha_ = pixmap_ && pixmap_->Channels() == Pixmap::Alpha;
    MakeStorage_(reservedAlpha_);
    reserved_ = true;
}

void Texture::MakeStorage_(bool alpha) {
    gl::GenTextures(1, &glTexture_);
    gl::BindTexture(GL_TEXTURE_2D, glTexture_);
    SetParameters(flags_, maxMipLevel_, alpha);
    // Storage for every level first, filled band by band afterwards.
    for (int level = 0, w = width_, h = height_;; ++level, w = Half(w), h = Half(h)) {
        gl::TexImage2D(GL_TEXTURE_2D, level, alpha ? GL_R8 : GL_RGBA8, w, h, 0, alpha ? GL_RED : GL_RGBA,
                       GL_UNSIGNED_BYTE, nullptr);
        if (!Mipmapped(flags_) || (w == 1 && h == 1) || level == maxMipLevel_) break;
    }
}

bool Texture::Begin_() {
    auto progress = std::make_unique<Progress>();
    if (pixmap_ && source_) {
        // Given to the upload, which premultiplies it in place.
        progress->pixels = std::move(pixmap_);
        progress->inPlace = true;
    } else if (pixmap_) {
        progress->pixels = pixmap_;
    }
    if (!progress->pixels || progress->pixels->Width() != width_ || progress->pixels->Height() != height_) {
        // Nothing to show (a source that failed): transparent, at the size
        // everything has been measured by.
        progress->pixels = std::make_shared<Pixmap>(width_, height_);
        progress->inPlace = true;
    }
    progress->channels = progress->pixels->Channels();
    progress->mipmapped = Mipmapped(flags_);
    progress->maxLevel = maxMipLevel_;
    progress->width = width_;
    progress->height = height_;
    const bool alpha = progress->channels == Pixmap::Alpha;

    // Storage that Reserve made for the other kind of pixels is made again.
    if (reserved_ && alpha != reservedAlpha_) ReleaseGl_();
    reserved_ = false;
    const bool make = glTexture_ == 0;
    if (make) MakeStorage_(alpha);
    if (progress->MoreLevels()) {
        progress->next.resize(static_cast<std::size_t>(Half(width_)) * Half(height_) * progress->channels);
    }
    mipmapsDirty_ = false;
    progress_ = std::move(progress);
    return make;
}

long Texture::Band_(long work) {
    Progress& p = *progress_;
    const bool more = p.MoreLevels();
    // Whole rows, an even number while a smaller level is made from them.
    int rows = static_cast<int>(std::clamp<long>(work / std::max(p.width, 1), 1, p.height - p.row));
    if (more && rows % 2 == 1 && p.row + rows < p.height) ++rows;
    const std::size_t stride = p.Stride();
    const std::uint8_t* data = nullptr;
    if (p.level > 0) {
        data = p.current.data() + static_cast<std::size_t>(p.row) * stride;
    } else if (p.channels == Pixmap::Alpha) {
        // Coverage of white is its own premultiplied form.
        data = p.pixels->Data() + static_cast<std::size_t>(p.row) * stride;
    } else if (p.inPlace) {
        std::uint8_t* rowsData = p.pixels->Data() + static_cast<std::size_t>(p.row) * stride;
        Premultiply(rowsData, static_cast<std::size_t>(rows) * stride);
        data = rowsData;
    } else {
        const std::uint8_t* rowsData = p.pixels->Data() + static_cast<std::size_t>(p.row) * stride;
        p.band.assign(rowsData, rowsData + static_cast<std::size_t>(rows) * stride);
        Premultiply(p.band.data(), p.band.size());
        data = p.band.data();
    }
    gl::BindTexture(GL_TEXTURE_2D, glTexture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, p.channels == Pixmap::Alpha ? 1 : 4);
    gl::TexSubImage2D(GL_TEXTURE_2D, p.level, 0, p.row, p.width, rows, p.channels == Pixmap::Alpha ? GL_RED : GL_RGBA,
                      GL_UNSIGNED_BYTE, data);
    if (more) {
        // The rows of the next level that this band holds both sources of.
        const int first = p.row / 2;
        const int end = p.row + rows == p.height ? Half(p.height) : (p.row + rows) / 2;
        const std::size_t nextStride = static_cast<std::size_t>(Half(p.width)) * static_cast<std::size_t>(p.channels);
        if (end > first) {
            HalfRows(data, p.width, p.height, p.channels, first, end - first,
                     p.next.data() + static_cast<std::size_t>(first) * nextStride);
        }
    }
    const long done = static_cast<long>(rows) * p.width;
    p.row += rows;
    if (p.row < p.height) return done;
    // The level is sent.
    if (p.level == 0) {
        p.pixels.reset();
        p.band = {};
    }
    if (!more) {
        progress_.reset();
        return done;
    }
    ++p.level;
    p.width = Half(p.width);
    p.height = Half(p.height);
    p.row = 0;
    p.current = std::move(p.next);
    p.next.clear();
    if (p.MoreLevels()) p.next.resize(static_cast<std::size_t>(Half(p.width)) * Half(p.height) * p.channels);
    return done;
}

unsigned Texture::GlFramebuffer() {
    const unsigned texture = GlTexture();
    if (texture == 0) return 0;
    if (glFramebuffer_ == 0) {
        gl::GenFramebuffers(1, &glFramebuffer_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, glFramebuffer_);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
            gl::DeleteFramebuffers(1, &glFramebuffer_);
            glFramebuffer_ = 0;
        }
    }
    return glFramebuffer_;
}

void Texture::MaxMipLevel(int level) {
    level = std::max(level, -1);
    if (level == maxMipLevel_) return;
    maxMipLevel_ = level;
    ReleaseGl_();
}

int Texture::MaxSize() {
    if (!gl::Available()) return 0;
    GLint size = 0;
    gl::GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

void Texture::Modified() { mipmapsDirty_ = Mipmapped(flags_); }

void Texture::Update() {
    // Storage with nothing in it yet takes the new pixels as it is.
    if (!renderTarget_ && !reserved_) ReleaseGl_();
}

void Texture::ReleaseGl_() {
    if (gl::Available() && generation_ == gl::Generation()) {
        if (glFramebuffer_) gl::DeleteFramebuffers(1, &glFramebuffer_);
        if (glTexture_) gl::DeleteTextures(1, &glTexture_);
    }
    glFramebuffer_ = 0;
    glTexture_ = 0;
    mipmapsDirty_ = false;
    progress_.reset();
    reserved_ = false;
}

void Texture::Discard() {
    ReleaseGl_();
    if (source_) pixmap_.reset();
}

}  // namespace platform
