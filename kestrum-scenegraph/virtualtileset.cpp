// Virtual tile set. Depends on the scene graph's module caches.
#include "kestrum-scenegraph/virtualtileset.h"

#include "kestrum-framework/contentmanager.h"
#include "kestrum-scenegraph/scenegraph.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/text.h"

namespace kestrum::scenegraph {

namespace {

// How many tiles of the step fit into the length; 0 when the step is not positive.
int TileCount(int length, int step) { return step > 0 ? length / step : 0; }

// The module is initialised on the first call that finds the cache pointer null. Later calls
// return the same shared cache.
std::shared_ptr<framework::ContentManager> Cache() {
    if (!VirtualTilesetContent) InitScenegraphModule();
    return VirtualTilesetContent;
}

}  // namespace

// Delegates to Create, so a constructed tile set has already registered its tiles.
VirtualTileset::VirtualTileset(const std::string& path, int tileWidth, int tileHeight, int margin, int spacing,
                               platform::Vec2f handle, platform::Shader* shader) {
    Create(path, tileWidth, tileHeight, margin, spacing, handle, shader);
}

void VirtualTileset::Create(const std::string& path, int tileWidth, int tileHeight, int margin, int spacing,
                            platform::Vec2f handle, platform::Shader* shader) {
    auto cache = Cache();
    // The source image comes from the same cache the tiles are registered in.
    const auto image = cache->GetImage(path, shader, platform::TextureFlags::FilterMipmap);
    Path = path;
    TileWidth = tileWidth;
    TileHeight = tileHeight;
    Margin = margin;
    Spacing = spacing;
    // The fields are filled before the image check, so a failed load still records the path, tile
    // size, margin and spacing, with zero image sizes and counts.
    ImageWidth = image ? image->Width() : 0;
    ImageHeight = image ? image->Height() : 0;
    // The count steps by tile size plus spacing across the whole image width. For example, width
    // 100, tile 16 and spacing 2 give 100 / 18 = 5 columns.
    Columns = TileCount(ImageWidth, tileWidth + spacing);
    Rows = TileCount(ImageHeight, tileHeight + spacing);
    if (!image) {
        platform::LogImageNotFound(path);
        return;
    }
    // A zero row count stops here. A zero column count just leaves the inner loop empty.
    if (Rows <= 0) return;
    int index = 0;
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            // For example, margin 1, tile 16 and spacing 2 place column 2 at x = 1 + 2 * 18 = 37,
            // so it covers 37 to 53.
            const int x = margin + column * (tileWidth + spacing);
            const int y = margin + row * (tileHeight + spacing);
            auto tile = std::make_shared<platform::Image>(*image, platform::Recti(x, y, x + tileWidth, y + tileHeight));
            // The handle is set only on an image that AddImage returns. The index advances either
            // way, so the names stay numbered row by row.
            if (auto added = cache->AddImage(tile, TileName(index))) added->Handle(handle);
            ++index;
        }
    }
}

std::string VirtualTileset::TileName(int index) const {
    return platform::StripExt(Path) + "." + platform::FromInt(index);
}

std::shared_ptr<platform::Image> VirtualTileset::GetTileImage(int index) const {
    // Looks the tile up by its generated name, passing no shader.
    return Cache()->GetImage(TileName(index), nullptr, platform::TextureFlags::FilterMipmap);
}

}  // namespace kestrum::scenegraph
