// The texture-atlas reader: a description cut out of an atlas whose size
// comes from the input.
#include <memory>
#include <string>

#include "fuzzsupport.h"
#include "kestrum-framework/texturepacker.h"
#include "platform/image.h"

namespace fw = kestrum::framework;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Start();
    fuzzsupport::Input input(data, size);
    // Each side is taken from 1 to 256, so the atlas is never empty, and the same width and height
    // bound the check on every sub-image below.
    const int width = input.Int(1, 256), height = input.Int(1, 256);
    const std::string name = input.Line();
    const std::string text(input.Rest());
    const auto atlas = std::make_shared<platform::Image>(std::make_shared<platform::Pixmap>(width, height));
    // Every sub-image read from the text must be non-null and lie inside the width × height atlas;
    // Fail stops the process, so a broken rule is reported as a crash.
    for (const auto& image : fw::TexturePacker::GrabImages(atlas, text)) {
        if (!image) fuzzsupport::Fail("a null sub-image");
        const platform::Recti rect = image->Rect();
        if (rect.min.x < 0 || rect.min.y < 0 || rect.max.x > width || rect.max.y > height || image->Width() < 0 ||
            image->Height() < 0) {
            fuzzsupport::Fail("a sub-image outside the atlas");
        }
    }
    // The input's first line is used as the name to look up in the description; the result is not
    // checked.
    fw::TexturePacker::GrabImage(atlas, text, name);
    // The same text again without an atlas.
    fw::TexturePacker::GrabImages(nullptr, text);
    return 0;
}
