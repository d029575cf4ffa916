// Scene loader: the block builders of shapes, tile sets and texture atlases.
#include "kestrum-framework/assetpath.h"
#include "kestrum-framework/contentmanager.h"
#include "kestrum-framework/texturepacker.h"
#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/layershape.h"
#include "kestrum-scenegraph/scene.h"
#include "kestrum-scenegraph/sceneloader.h"
#include "kestrum-scenegraph/virtualtileset.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/text.h"

namespace kestrum::scenegraph {

namespace {

using framework::Config;

// The keys every shape block reads for its placement.
struct Placement {
    platform::Vec2f handle;
    platform::Vec2f location;
    float rotation;
    bool visible;
    float z;
};

// Every field of p starts at zero from the value-initialisation; a key missing from the block
// keeps its zero default, except "visible", which defaults to true.
Placement ReadPlacement(Config& config) {
    Placement p{};
    p.handle = {config.ReadFloat("handleX", 0), config.ReadFloat("handleY", 0)};
    p.location = {config.ReadFloat("x", 0), config.ReadFloat("y", 0)};
    // Radians as a decimal number: 1.57 stays 1.57.
    p.rotation = config.ReadFloat("rotation", 0);
    p.visible = config.ReadBool("visible", true);
    p.z = config.ReadFloat("z", 0);
    return p;
}

// The location goes through the object's Location setter, while handle, rotation, visibility and z
// are assigned to the fields directly.
void Place(LayerObject& object, const Placement& p) {
    object.Handle = p.handle;
    object.Location(p.location);
    object.Rotation = p.rotation;
    object.Visible = p.visible;
    object.Z = p.z;
}

}  // namespace

// Returns null when the scene or the block is null, or when NewLayerRectangle gives nothing. Every
// key is read before the layer is looked up and the rectangle is made.
std::shared_ptr<LayerRectangle> SceneLoader::AddLayerRectangle(Scene* scene, const ConfigPtr& block) {
    if (scene == nullptr || !block) return nullptr;
    Config& config = *block;
    const std::string identifier = config.ReadString("identifier", "");
    const int orientation = config.ReadInt("orientation", 0);
    const float width = config.ReadFloat("width", 0);
    const float height = config.ReadFloat("height", 0);
    const Placement placement = ReadPlacement(config);
    auto layer = FindLayer_(scene, block, false);
    // The identifier is passed to the factory here and written to the Identifier field again
    // further down.
    auto rectangle = NewLayerRectangle(identifier);
    if (!rectangle) return nullptr;
    rectangle->Layer(layer.get());
    rectangle->Orientation = orientation;
    rectangle->Height(height);
    rectangle->Width(width);
    rectangle->Identifier = identifier;
    // Placement comes last, after the layer, orientation and size are set.
    Place(*rectangle, placement);
    return rectangle;
}

// Returns null only for a null scene or block. The result of LayerPolygon::New is used without a
// check.
std::shared_ptr<LayerPolygon> SceneLoader::AddLayerPolygon(Scene* scene, const ConfigPtr& block) {
    if (scene == nullptr || !block) return nullptr;
    Config& config = *block;
    const int type = config.ReadInt("type", 0);
    const int orientation = config.ReadInt("orientation", 0);
    // The "vertices" key is split on commas into floats, so "0,0,10,0,10,10" gives six values. A
    // missing key gives an empty list.
    const auto vertices = config.ReadFloatData("vertices", {}, ",");
    const Placement placement = ReadPlacement(config);
    auto layer = FindLayer_(scene, block, false);
    auto polygon = LayerPolygon::New(layer.get());
    polygon->Type = type;
    polygon->Orientation = orientation;
    polygon->Vertices(vertices);
    Place(*polygon, placement);
    return polygon;
}

// Reads the same keys as the rectangle builder except "identifier", and like the polygon builder
// it does not check what New returns.
std::shared_ptr<LayerEllipse> SceneLoader::AddLayerEllipse(Scene* scene, const ConfigPtr& block) {
    if (scene == nullptr || !block) return nullptr;
    Config& config = *block;
    const int orientation = config.ReadInt("orientation", 0);
    const float width = config.ReadFloat("width", 0);
    const float height = config.ReadFloat("height", 0);
    const Placement placement = ReadPlacement(config);
    auto layer = FindLayer_(scene, block, false);
    auto ellipse = LayerEllipse::New(layer.get());
    ellipse->Orientation = orientation;
    ellipse->Height(height);
    ellipse->Width(width);
    Place(*ellipse, placement);
    return ellipse;
}

// The scene argument is unused. The tile set is only built and returned, so the caller decides
// what to keep.
std::shared_ptr<VirtualTileset> SceneLoader::AddVirtualTileset(Scene*, const ConfigPtr& block) {
    if (!block) return nullptr;
    Config& config = *block;
    const std::string imagePath = config.ReadString("imagePath", "");
    const int tileWidth = config.ReadInt("tileWidth", 0);
    const int tileHeight = config.ReadInt("tileHeight", 0);
    const int margin = config.ReadInt("margin", 0);
    const int spacing = config.ReadInt("spacing", 0);
    // The handle defaults to 0.5 on each axis here, while the shape builders default it to 0
    // through ReadPlacement.
    const platform::Vec2f handle{config.ReadFloat("handleX", 0.5f), config.ReadFloat("handleY", 0.5f)};
    return std::make_shared<VirtualTileset>(imagePath, tileWidth, tileHeight, margin, spacing, handle, nullptr);
}

// The scene argument is unused. Each frame read from the data file becomes a sub-image of the
// atlas and is registered by name in the loader's content cache.
void SceneLoader::AddFromTexturePacker(Scene*, const ConfigPtr& block) {
    if (!block) return;
    Config& config = *block;
    const std::string dataPath = config.ReadString("dataPath", "");
    const std::string imagePath = config.ReadString("imagePath", "");
    // Both the image path and the data path are resolved with the "asset::" prefix before they are
    // loaded.
    const std::string resolvedImage = framework::ResolvePath(imagePath, "asset::");
    // Loaded with the shader the content cache gives images without one of
    // their own, so the frames answer the cache's requests for their names.
    const auto atlas = platform::Image::Load(resolvedImage, platform::Shader::GetShader("sprite"),
                                             platform::TextureFlags::FilterMipmap);
    // A missing atlas logs its resolved path and returns before the data file is read, so no frame
    // is registered.
    if (!atlas) {
        platform::LogImageNotFound(resolvedImage);
        return;
    }
    auto cache = Content_();
    // The whole data file is read as one string and split on "\n". Each line is parsed on its own.
    const std::string text = platform::LoadString(framework::ResolvePath(dataPath, "asset::"));
    for (const auto& line : platform::Split(text, "\n")) {
        const auto entry = framework::TexturePacker::ReadEntry(line);
        // Lines for which ReadEntry returns nothing are skipped without a message.
        if (!entry) continue;
        // A name registered already keeps its first frame.
        cache->AddImage(std::make_shared<platform::Image>(*atlas, entry->Rect), entry->Name);
    }
}

}  // namespace kestrum::scenegraph
