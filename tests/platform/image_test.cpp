// Pixmaps and images, loaded and measured with no GL context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <utility>

#include <stb/stb_image_write.h>

#include "platform/files.h"
#include "platform/font.h"
#include "platform/image.h"
#include "support/testsupport.h"

namespace {

using platform::Color;
using platform::Image;
using platform::Pixmap;

// Opens in binary mode so NUL bytes and "\r\n" reach the file exactly as given; the temporary
// stream is closed at the end of the statement, before the next load reads the file.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(Pixmap, PixelsReadAndWrittenAsArgbWithBoundsChecked) {
    Pixmap pixmap(3, 2);
    EXPECT_EQ(pixmap.GetPixelARGB(2, 1), 0u);  // starts transparent black
    pixmap.SetPixelARGB(2, 1, 0x80ff4020);
    EXPECT_EQ(pixmap.GetPixelARGB(2, 1), 0x80ff4020u);
    // Pixel (2, 1) of a 3-wide pixmap starts at byte (1 * 3 + 2) * 4 = 20. Byte 20 holds the red
    // 0xff and byte 23 the alpha 0x80, so memory order is R, G, B, A even though the accessors
    // speak ARGB.
    EXPECT_EQ(pixmap.Data()[(1 * 3 + 2) * 4 + 0], 0xff);  // stored as RGBA
    EXPECT_EQ(pixmap.Data()[(1 * 3 + 2) * 4 + 3], 0x80);
    // One step past each edge, including -1. Writes there are dropped and reads give 0, so the
    // write of white never shows.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) {
        pixmap.SetPixelARGB(x, y, 0xffffffff);
        EXPECT_EQ(pixmap.GetPixelARGB(x, y), 0u);
    }
    pixmap.SetPixel(0, 0, {1, 0.5f, 0, 1});
    // Float channels map to bytes so that 0.5 becomes 0x80: 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(pixmap.GetPixelARGB(0, 0), 0xffff8000u);
    pixmap.Clear({0, 0, 1, 0.5f});
    // Alpha 0.5 becomes 0x80 while blue stays 0xff, so Clear stores colours unpremultiplied.
    EXPECT_EQ(pixmap.GetPixelARGB(1, 1), 0x800000ffu);
    pixmap.Discard();
    // After Discard the pixmap has no pixels. (0, 0) is then out of bounds and reads as 0 by the
    // same rule as above.
    EXPECT_EQ(pixmap.Width(), 0);
    EXPECT_EQ(pixmap.GetPixelARGB(0, 0), 0u);
}

TEST(Pixmap, SavedPngLoadsBackWithStraightAlpha) {
    const std::string path = testsupport::TempDir() + "saved.png";
    Pixmap pixmap(5, 3);
    pixmap.SetPixelARGB(0, 0, 0xffff0000);
    pixmap.SetPixelARGB(4, 2, 0x40123456);
    ASSERT_TRUE(pixmap.Save(path));
    auto loaded = Pixmap::Load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Width(), 5);
    EXPECT_EQ(loaded->Height(), 3);
    EXPECT_EQ(loaded->GetPixelARGB(0, 0), 0xffff0000u);
    // The colour bytes 12 34 56 come back unchanged under an alpha of 0x40, which premultiplying
    // on save or load would have altered.
    EXPECT_EQ(loaded->GetPixelARGB(4, 2), 0x40123456u);
    EXPECT_EQ(loaded->GetPixelARGB(1, 1), 0u);
    // Saving into a folder that does not exist reports failure instead of creating the folder.
    EXPECT_FALSE(pixmap.Save(testsupport::TempDir() + "no/such/folder/x.png"));
}

TEST(Image, MissingOrCorruptFilesGiveNull) {
    const std::string dir = testsupport::TempDir();
    WriteFile(dir + "text.png", "this is not an image");
    WriteFile(dir + "empty.png", "");
    // The explicit length keeps the embedded NUL bytes; a plain literal would end the string at
    // the first NUL.
    WriteFile(dir + "truncated.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    // A headerless format's header of 4000 x 4000 pixels in 18 bytes: read
    // on, it would fill 64 MB pixel by pixel.
    WriteFile(dir + "headerless.png", std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\xa0\x0f\xa0\x0f\x18\0", 18));
    // PNG headers of 20000 x 20000 (beyond a texture) and 5000 x 5000 pixels.
    const auto png = [](const std::string& size) {
        // The eight size bytes go between the chunk's opening and its remaining fields. The file
        // ends there, with no image data.
        return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + size + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    };
    WriteFile(dir + "huge.png", png(std::string("\0\0\x4e\x20\0\0\x4e\x20", 8)));
    WriteFile(dir + "wide.png", png(std::string("\0\0\x13\x88\0\0\x13\x88", 8)));
    // A 48 x 10 PNG whose compressed data, read on past its end as zeros,
    // would grow its output to gigabytes.
    const std::string endless = std::string(std::getenv("ZANDROVIA_TEST_DATA")) + "/endless-zlib.png";
    // The list also holds dir itself, so a folder in place of a file must give null as well.
    for (const std::string& path : {dir + "missing.png", dir + "text.png", dir + "empty.png", dir + "truncated.png",
                                    dir + "headerless.png", dir + "huge.png", dir + "wide.png", dir, endless}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Pixmap::Load(path));
        EXPECT_FALSE(Image::Load(path));
        EXPECT_FALSE(Image::LoadLight(path));
        // Empty normal and specular paths leave only the diffuse picture, so the bump loader fails
        // with it.
        EXPECT_FALSE(Image::LoadBump(path, "", "", 1, false));
    }
}

// Pictures that need the decoder's largest buffers still fit the budget a
// load gives it (tests/tools/pngfixtures.py wrote them).
TEST(Pixmap, SixteenBitInterlacedAndPalettedPngsDecode) {
    const std::string data = std::string(std::getenv("ZANDROVIA_TEST_DATA")) + "/";
    const struct {
        const char* file;
        int width, height;
        bool paletted;  // every pixel has its row's colour of column 0, opaque
    } cases[] = {
        {"rgba16.png", 640, 480, false},
        {"rgba16-interlaced.png", 640, 480, false},
        {"paletted.png", 37, 23, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto pixmap = Pixmap::Load(data + c.file);
        ASSERT_TRUE(pixmap);
        ASSERT_EQ(pixmap->Width(), c.width);
        ASSERT_EQ(pixmap->Height(), c.height);
        // (36, 22) fits the smallest case, 37 x 23, where it is the last pixel. The other points
        // depend on each case's size.
        for (const auto& [x, y] : {std::pair{0, 0}, {36, 22}, {5, 9}, {c.width - 1, c.height - 1}, {c.width / 2, 7}}) {
            const int column = c.paletted ? 0 : x;
            // The subtraction wraps in unsigned arithmetic before the modulo. At (639, 479), 255 -
            // 1118 = -863 gives -863 + 4 * 256 = 161.
            const std::uint32_t alpha = c.paletted ? 255 : std::uint32_t(255 - x - y) % 256;
            const std::uint32_t expected =
                alpha << 24 | std::uint32_t(column * 5 % 256) << 16 | std::uint32_t(y * 7 % 256) << 8 | 200;
            EXPECT_EQ(pixmap->GetPixelARGB(x, y), expected) << x << ", " << y;
        }
    }
}

// A picture is measured from the head of its file. A JPEG whose metadata
// puts its frame header past that head is read on; the sizes agree with
// what a decode finds, and what a load refuses measures nothing.
TEST(Pixmap, SizeIsReadFromTheHeaderAsTheDecodeFindsIt) {
    const std::string dir = testsupport::TempDir();
    ASSERT_TRUE(Pixmap(300, 200).Save(dir + "picture.png"));
    std::string jpeg;
    // The encoder's write callback appends each chunk it hands over to the string passed as its
    // context, so the whole JPEG ends up in memory.
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    Pixmap small(37, 23);
    small.Clear({0.2f, 0.6f, 0.9f, 1});
    ASSERT_TRUE(stbi_write_jpg_to_func(append, &jpeg, 37, 23, 4, small.Data(), 90));
    // Two application segments of 64 KiB of metadata each after the start marker.
    const std::string metadata = std::string("\xFF\xEF\xFF\xFF", 4) + std::string(0xFFFD, '\0');
    // The two segments go right after the first two bytes and before the rest of the encoder's
    // output. This pushes the frame header, which holds the size, further into the file.
    WriteFile(dir + "metadata.jpg", jpeg.substr(0, 2) + metadata + metadata + jpeg.substr(2));
    WriteFile(dir + "text.png", "this is not an image");
    WriteFile(dir + "truncated.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const struct {
        const char* file;
        platform::Vec2i size;
    } cases[] = {
        {"picture.png", {300, 200}}, {"metadata.jpg", {37, 23}}, {"text.png", {0, 0}},
        {"truncated.png", {0, 0}},   {"missing.png", {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case is checked twice: Size from the header and the decode must both give the
        // listed size.
        EXPECT_EQ(Pixmap::Size(dir + c.file), c.size);
        const auto decoded = Pixmap::Load(dir + c.file);
        platform::Vec2i decodedSize{0, 0};
        // A failed load leaves {0, 0}, matching what Size reports for the same unreadable or
        // missing file.
        if (decoded) decodedSize = {decoded->Width(), decoded->Height()};
        EXPECT_EQ(decodedSize, c.size);
    }
}

TEST(Image, LoadedAndMeasuredWithoutUploading) {
    const std::string dir = testsupport::TempDir();
    Pixmap pixmap(12, 7);
    ASSERT_TRUE(pixmap.Save(dir + "image.png"));
    auto image = Image::Load(dir + "image.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 12);
    EXPECT_EQ(image->Height(), 7);
    EXPECT_EQ(image->Rect(), platform::Recti(0, 0, 12, 7));
    EXPECT_EQ(image->GetTexture()->Flags(), platform::TextureFlags::FilterMipmap);
    // Loading only prepares the texture and never uploads it, so no GL context is needed here.
    EXPECT_FALSE(image->GetTexture()->Uploaded());
    EXPECT_FALSE(image->GetTexture()->IsRenderTarget());

    auto light = Image::LoadLight(dir + "image.png");
    ASSERT_TRUE(light);
    // Shaders are fixed per name for the whole process, so comparing pointers is enough to show
    // which one LoadLight chose.
    EXPECT_EQ(light->GetShader(), platform::Shader::GetShader("light"));
}

TEST(Image, SubImagesShareTheTextureAndStayInsideTheirParent) {
    Image image(std::make_shared<Pixmap>(16, 16));
    // The rectangle gives left, top, right and bottom edges in the parent's coordinates.
    Image inner(image, {4, 4, 12, 12});
    EXPECT_EQ(inner.GetTexture(), image.GetTexture());
    EXPECT_EQ(inner.Rect(), platform::Recti(4, 4, 12, 12));
    // Offset by the inner image's corner, {2, 2, 100, 100} becomes {6, 6, 104, 104}. Clipped to
    // inner's right and bottom at 12, it becomes {6, 6, 12, 12}, so the width is 12 - 6 = 6.
    Image innermost(inner, {2, 2, 100, 100});  // relative to inner, clipped to it
    EXPECT_EQ(innermost.Rect(), platform::Recti(6, 6, 12, 12));
    EXPECT_EQ(innermost.Width(), 6);
}

TEST(Image, BumpImageCarriesItsMaps) {
    const std::string dir = testsupport::TempDir();
    Pixmap normal(2, 2);
    normal.Clear({0.5f, 0.25f, 1, 1});
    ASSERT_TRUE(normal.Save(dir + "normal.png"));
    ASSERT_TRUE(Pixmap(2, 2).Save(dir + "diffuse.png"));
    // The arguments are diffuse, normal and specular paths, then specularity and the green-flip
    // flag. The empty specular path loads no specular map.
    auto bump = Image::LoadBump(dir + "diffuse.png", dir + "normal.png", "", 0.5f, true);
    ASSERT_TRUE(bump);
    ASSERT_TRUE(bump->NormalTexture());
    EXPECT_FALSE(bump->SpecularTexture());
    EXPECT_FLOAT_EQ(bump->Specularity(), 0.5f);
    EXPECT_EQ(bump->GetShader(), platform::Shader::GetShader("bump"));
    // The green channel of the normal map is flipped when asked.
    EXPECT_EQ(bump->NormalTexture()->GetPixmap()->GetPixelARGB(0, 0), 0xff80bfffu);
    // A missing normal map fails the whole bump load rather than giving a flat one.
    EXPECT_FALSE(Image::LoadBump(dir + "diffuse.png", dir + "missing.png", "", 1, false));
}

// Mipmaps only for a picture drawn smaller than its size somewhere.
TEST(TextureFlags, ForScaleAsksForMipmapsOnlyBelowFullSize) {
    namespace TextureFlags = platform::TextureFlags;
    const struct {
        float scale;
        int flags;
    } cases[] = {
        {0.25f, TextureFlags::FilterMipmap},
        {0.999f, TextureFlags::FilterMipmap},
        {1, TextureFlags::Filter},
        {2, TextureFlags::Filter},
    };
    // Any scale below 1, even 0.999, asks for mipmaps. Scales of 1 and above filter without them.
    for (const auto& c : cases) EXPECT_EQ(TextureFlags::ForScale(c.scale), c.flags) << "scale " << c.scale;
}

TEST(Shader, NamedShadersAreProcessLifetimeIdentities) {
    for (const char* name : {"sprite", "font", "light", "bump"}) {
        platform::Shader* shader = platform::Shader::GetShader(name);
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_EQ(shader->Name(), name);
        // A define list leaves the result unchanged: the name alone picks the shader object.
        EXPECT_EQ(platform::Shader::GetShader(name, "SOME_DEFINE"), shader);
    }
    // Unknown names and the empty name give null rather than a fallback shader.
    EXPECT_EQ(platform::Shader::GetShader("glow"), nullptr);
    EXPECT_EQ(platform::Shader::GetShader(""), nullptr);
}

TEST(Image, AssetPathsAreResolvedForImagesPixmapsAndFonts) {
    const std::string dir = testsupport::TempDir();
    ASSERT_TRUE(Pixmap(3, 2).Save(dir + "picture.png"));
    // The assets folder is process-wide state that the "asset::" prefix resolves against.
    platform::SetAssetsDir(dir);
    auto image = Image::Load("asset::picture.png");
    auto pixmap = Pixmap::Load("asset::picture.png");
    ASSERT_TRUE(Pixmap(1, 1).Save("asset::saved.png"));
    // Reset before any ASSERT can return early, so no later test inherits this folder.
    platform::SetAssetsDir("");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 3);
    ASSERT_TRUE(pixmap);
    EXPECT_TRUE(Pixmap::Load(dir + "saved.png"));
    // An absolute path after the prefix is taken as it stands.
    EXPECT_TRUE(platform::Font::Load("asset::/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12));
}

}  // namespace
