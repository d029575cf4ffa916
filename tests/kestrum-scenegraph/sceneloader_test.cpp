/*
 * Drives the scene loader on text made of blocks of key=value lines separated by blank lines,
 * where each block's class key chooses a layer, a kind of layer object, a tile set, an atlas, or,
 * when the class is missing or unknown, the scene's own name and size. Importing only splits and
 * keeps the blocks; Build, or the constructor that takes a path and a scene, turns them into
 * layers and objects, resolving pictures and property files relative to the scene file's folder.
 * Derived loaders show the factory and image hooks that Build calls for each block.
 */
#include "kestrum-scenegraph/sceneloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kestrum-scenegraph/layershape.h"
#include "kestrum-scenegraph/scenegraph.h"
#include "kestrum-scenegraph/virtualtileset.h"
#include "platform/files.h"
#include "support/testsupport.h"

namespace sg = kestrum::scenegraph;
using platform::Color;
using platform::Vec2f;

namespace {

// Scene files and their pictures are written into a fresh assets folder.
// The loader's cache lives for the whole run and is keyed by the paths as
// written, so every test names its files differently.
class SceneLoaderTest : public testing::Test {
protected:
    // The module is initialised before any loader runs, and the assets folder is pointed at the
    // fresh directory so that bare names such as s2.txt resolve into it.
    void SetUp() override {
        sg::InitScenegraphModule();
        dir = testsupport::TempDir();
        platform::SetAssetsDir(dir);
    }
    // Clearing the assets folder keeps later tests from reading this test's files.
    void TearDown() override { platform::SetAssetsDir(""); }

    // Parent folders are made first because some names carry a subfolder, as in scenes/s3.txt; the
    // name is appended to dir as it stands. A failed ASSERT here stops only this helper, not the
    // calling test.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dir + name).parent_path());
        ASSERT_TRUE(platform::SaveString(text, dir + name));
    }
    // Saves a single-coloured picture; the tests later tell the loaded images apart by their
    // width.
    void Picture(const std::string& name, int width, int height, Color color) {
        std::filesystem::create_directories(std::filesystem::path(dir + name).parent_path());
        platform::Pixmap pixmap(width, height);
        pixmap.Clear(color);
        ASSERT_TRUE(pixmap.Save(dir + name));
    }
    // Gathers a layer's objects by asking for each of the four combinations of the two
    // GetAllLayerObjects flags, so an object is found whichever subset it falls into. A missing
    // layer gives an empty list.
    std::vector<std::shared_ptr<sg::LayerObject>> Objects(const std::string& layer) {
        std::vector<std::shared_ptr<sg::LayerObject>> list;
        if (auto found = scene.GetLayer(layer)) {
            for (const auto& object : found->GetAllLayerObjects(true, true)) list.push_back(object);
            for (const auto& object : found->GetAllLayerObjects(false, true)) list.push_back(object);
            for (const auto& object : found->GetAllLayerObjects(true, false)) list.push_back(object);
            for (const auto& object : found->GetAllLayerObjects(false, false)) list.push_back(object);
        }
        return list;
    }
    // A count other than one is recorded as a non-fatal failure, but the first object is still
    // returned; the result is null for an empty layer or when that object is not a T, which is why
    // callers check it with ASSERT_NE.
    template <typename T>
    std::shared_ptr<T> Only(const std::string& layer) {
        auto list = Objects(layer);
        EXPECT_EQ(list.size(), 1u) << layer;
        return list.empty() ? nullptr : std::dynamic_pointer_cast<T>(list.front());
    }

    std::string dir;
    // The scene has no window; gtest builds a new fixture for each test, so each test starts with
    // an empty scene.
    sg::Scene scene{nullptr};
};

}  // namespace

TEST_F(SceneLoaderTest, ObjectBlocksFindOrMakeTheirLayersAndOtherClassesSetTheScene) {
    sg::SceneLoader loader;
    // The two sprite blocks name layer front before the Layer block that describes it, so Build
    // makes front on demand, and the later Layer block then sets that same layer rather than
    // adding a second one. The lower-case layersprite is not recognised as a class, so its name,
    // width and height go to the scene.
    loader.ImportData(
        "class=LayerSprite\nlayer=front\n\n"
        "class=LayerSprite\nlayer=front\nlayerIdentifier=ignored\n\n"
        "class=Layer\nname=front\nvisible=false\nidentifier=fg\ntype=3\ncellWidth=0\ncellHeight=64\n\n"
        "class=LayerObject\nx=1\n\n"
        "class=LayerObject\nx=2\n\n"
        "class=layersprite\nname=oops\nwidth=5\nheight=7");
    loader.Build(&scene);

    ASSERT_EQ(scene.Layers.Length(), 3);  // front, then one unnamed layer per object block without "layer"
    auto front = scene.GetLayer("front");
    ASSERT_NE(front, nullptr);
    EXPECT_FALSE(front->Visible);
    EXPECT_EQ(front->Identifier, "fg");
    EXPECT_EQ(front->Type, 3);
    EXPECT_EQ(front->TileSize(), platform::Vec2i(2048, 2048));  // a cell size of 0 is refused
    // Both sprite blocks landed in front; layerIdentifier in the second block did not send it
    // anywhere else.
    EXPECT_EQ(front->CountLayerObjects(), 2);
    // The first unnamed layer is the one made for the x=1 object block.
    EXPECT_EQ(scene.Layers[1]->Name, "");
    EXPECT_EQ(scene.Layers[1]->CountLayerObjects(), 1);
    EXPECT_EQ(scene.Name, "oops");  // a class in the wrong case makes a scene block
    EXPECT_FLOAT_EQ(scene.Width, 5);
    EXPECT_FLOAT_EQ(scene.Height, 7);

    // Build again builds everything again.
    loader.Build(&scene);
    // The second Build replays all six blocks into the same scene. Front is found by name again
    // and gains two more sprites, going from 2 to 4, while each unnamed object block makes yet
    // another layer, going from 3 to 5.
    EXPECT_EQ(front->CountLayerObjects(), 4);
    EXPECT_EQ(scene.Layers.Length(), 5);
}

TEST_F(SceneLoaderTest, SpriteBlockSetsEveryKey) {
    Picture("s2a.png", 8, 6, Color(1, 0, 0, 1));
    Picture("s2b.png", 4, 4, Color(0, 1, 0, 1));
    Write("s2shared.txt", "speed=4");
    // The first block sets every key the sprite reader knows. The second gives mismatched frame
    // times, 90 as a rotation, a blend mode that is not kept and no handle, to show what Build
    // keeps and what it leaves at defaults.
    Write("s2.txt",
          "class=LayerSprite\nlayer=main\nidentifier=hero\nname=Hero\n"
          "imagePath=s2a.png,s2b.png,s2missing.png\nframeTime=100,100,100\nframe=1\nalpha=0.5\n"
          "blendmode=3\nflags=4\nflippedX=-1\nfloating=true\ngroupify=g\nhandleX=0\nhandleY=1\n"
          "x=10\ny=20\nz=2.5\nrotation=1.57\nscaleX=2\nscaleY=3\nselected=true\ntattooed=true\n"
          "visible=false\nenabled=false\nproperties=[a=1],[b=2]\nglobalPropertiesPath=s2shared.txt\n\n"
          "class=LayerSprite\nlayer=second\nimagePath=s2a.png,s2b.png,s2a.png\nframeTime=100,100\n"
          "rotation=90\nblendmode=9\nglobalPropertiesPath=s2shared.txt");
    // Given a path and a scene, the constructor loads and builds at once; no Build call follows.
    sg::SceneLoader loader("s2.txt", &scene);

    auto hero = Only<sg::LayerSprite>("main");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Identifier, "hero");
    EXPECT_EQ(hero->Name, "Hero");
    // Three image paths make three frames, in the order written, even though the third file does
    // not exist.
    ASSERT_EQ(hero->Frames(), 3);
    EXPECT_EQ((*hero->Images())[0]->Width(), 8);
    EXPECT_EQ((*hero->Images())[1]->Width(), 4);
    EXPECT_EQ((*hero->Images())[2], nullptr);  // a missing image leaves its frame empty
    EXPECT_EQ(hero->FrameTimes, (std::vector<int>{100, 100, 100}));
    // Frame times that match the frame count tie the sprite to its layer's task manager; the
    // second sprite, whose times were dropped, has none.
    EXPECT_EQ(hero->TaskManager(), scene.GetLayer("main")->TaskManager);
    EXPECT_FLOAT_EQ(hero->Frame, 1);
    EXPECT_FLOAT_EQ(hero->Alpha(), 0.5f);
    EXPECT_EQ(hero->BlendMode, 3);
    EXPECT_EQ(hero->Flags, 4);
    EXPECT_EQ(hero->FlippedX(), -1);
    // Only flippedX was given; the other axis stays at 1.
    EXPECT_EQ(hero->FlippedY(), 1);
    EXPECT_TRUE(hero->Floating);
    EXPECT_EQ(hero->Groupify(), "g");
    EXPECT_EQ(hero->Handle, Vec2f(0, 1));
    EXPECT_EQ(hero->Location(), Vec2f(10, 20));
    EXPECT_FLOAT_EQ(hero->Z, 2.5f);
    EXPECT_FLOAT_EQ(hero->Rotation, 1.57f);  // decimal radians are kept
    EXPECT_EQ(hero->Scale, Vec2f(2, 3));
    EXPECT_TRUE(hero->Selected);
    EXPECT_TRUE(hero->Tattooed);
    EXPECT_FALSE(hero->Visible);
    EXPECT_FALSE(hero->Enabled());
    ASSERT_NE(hero->Properties, nullptr);
    EXPECT_EQ(hero->Properties->ReadInt("a", 0), 1);
    EXPECT_EQ(hero->Properties->ReadInt("b", 0), 2);
    ASSERT_NE(hero->GlobalProperties, nullptr);
    EXPECT_EQ(hero->GlobalProperties->ReadInt("speed", 0), 4);
    // The sprite keeps a pointer to the very block it was built from, not a copy.
    EXPECT_EQ(hero->SourceConfig, loader.Blocks[0]);

    auto other = Only<sg::LayerSprite>("second");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->FrameTimes.empty());  // two frame times for three images: ignored
    EXPECT_EQ(other->TaskManager(), nullptr);
    EXPECT_FLOAT_EQ(other->Rotation, 90);  // radians, not degrees
    // The block's blendmode=9 is not kept; the sprite reports 2.
    EXPECT_EQ(other->BlendMode, 2);
    EXPECT_EQ(other->Properties, nullptr);
    EXPECT_EQ(other->GlobalProperties, hero->GlobalProperties);  // one shared store
    // Without handleX and handleY a sprite is centred on its location, unlike the shapes further
    // down.
    EXPECT_EQ(other->Handle, Vec2f(0.5f, 0.5f));
}

TEST_F(SceneLoaderTest, PathsInsideASceneAreRelativeToItsFolder) {
    Picture("scenes/s3hero.png", 5, 7, Color(1, 1, 1, 1));
    Write("scenes/s3props.txt", "kind=boss");
    // The picture and property names carry no folder; the loader prefixes the scene file's own
    // folder.
    Write("scenes/s3.txt", "class=LayerSprite\nlayer=l\nimagePath=s3hero.png\nglobalPropertiesPath=s3props.txt");
    sg::SceneLoader loader;
    // Backslashes in the path become forward slashes before Path is stored.
    loader.Load("scenes\\s3.txt");
    EXPECT_EQ(loader.Path, "scenes/s3.txt");
    EXPECT_EQ(loader.Directory(), "scenes/");
    loader.Build(&scene);
    auto sprite = Only<sg::LayerSprite>("l");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->Image(), nullptr);
    EXPECT_EQ(sprite->Image()->Width(), 5);
    EXPECT_EQ(sprite->GlobalProperties->ReadString("kind", ""), "boss");

    struct Case {
        const char* path;
        const char* directory;
    };
    // Directory keeps everything up to and including the last slash, or the asset:: prefix when no
    // slash follows it, and is empty for a bare file name; backslashes count once they are turned
    // into slashes.
    const Case cases[] = {
        {"level.txt", ""},       {"asset::level.txt", "asset::"}, {"asset::a/b.txt", "asset::a/"},
        {"a\\b\\c.txt", "a/b/"}, {"/tmp/x/s.txt", "/tmp/x/"},
    };
    for (const auto& c : cases) {
        sg::SceneLoader probe;
        // None of these files exists: Directory depends on the path alone, not on the file having
        // been read.
        probe.Load(c.path);
        EXPECT_EQ(probe.Directory(), c.directory) << c.path;
    }
}

TEST_F(SceneLoaderTest, ImportsBlocksAndWritesThemBack) {
    const std::string text = "class=Layer\nname=a\n\nclass=LayerObject\nlayer=a\nx=3\n\nname=s";
    sg::SceneLoader loader;
    // Leading whitespace and the trailing blank lines are dropped, so exactly three blocks remain,
    // and ToString joins them with one blank line each, giving back the trimmed text.
    loader.ImportData("\n  " + text + "\n\n\n");
    ASSERT_EQ(loader.Blocks.size(), 3u);
    EXPECT_EQ(loader.ToString(), text);
    // An empty list of lines replaces the earlier blocks instead of adding to them.
    loader.ImportData(std::vector<std::string>{});
    EXPECT_TRUE(loader.Blocks.empty());

    // A missing file reads as one empty block, which resets the scene's name and size.
    scene.Name = "before";
    scene.Width = 10;
    sg::SceneLoader missing("s4missing.txt", &scene);
    EXPECT_EQ(missing.Blocks.size(), 1u);
    EXPECT_EQ(scene.Name, "");
    EXPECT_FLOAT_EQ(scene.Width, 0);

    struct Case {
        const char* text;
        const char* key;
        int value;  // -1: no store
    };
    const Case cases[] = {
        {"", "a", -1},     {"[a=1],[b=2]", "b", 2}, {"[a=1],[b=2]", "a", 1},
        {"[x=7]", "x", 7}, {"x", "x", 0},  // no brackets: an empty store, no crash
    };
    for (const auto& c : cases) {
        // GetProperties reads bracketed key=value groups separated by commas into one store; empty
        // text gives no store at all.
        auto store = sg::SceneLoader::GetProperties(c.text);
        if (c.value < 0) {
            EXPECT_EQ(store, nullptr) << c.text;
        } else {
            ASSERT_NE(store, nullptr) << c.text;
            EXPECT_EQ(store->ReadInt(c.key, 0), c.value) << c.text;
        }
    }
}

namespace {

// A derived loader: its factories see the identifiers and make its own classes.
class Hero : public sg::LayerSprite {};

// Each override records what ImportData or Build passes in and then defers to the base class,
// except that the hero identifier gets a Hero sprite.
class RecordingLoader : public sg::SceneLoader {
public:
    std::vector<std::string> identifiers;
    std::vector<std::string> imagePaths;
    int configs = 0;
    void OnConfig(const ConfigPtr&) override { ++configs; }
    std::shared_ptr<sg::LayerSprite> NewLayerSprite(const std::string& identifier) override {
        identifiers.push_back(identifier);
        return identifier == "hero" ? std::make_shared<Hero>() : sg::SceneLoader::NewLayerSprite(identifier);
    }
    std::shared_ptr<sg::LayerGroup> NewLayerGroup(const std::string& identifier) override {
        identifiers.push_back(identifier);
        return sg::SceneLoader::NewLayerGroup(identifier);
    }
    std::shared_ptr<platform::Image> LoadImage(const std::string& path, platform::Shader* shader) override {
        imagePaths.push_back(path);
        return sg::SceneLoader::LoadImage(path, shader);
    }
};

}  // namespace

TEST_F(SceneLoaderTest, DerivedLoadersMakeTheirOwnObjects) {
    RecordingLoader loader;
    loader.ImportData(
        "class=LayerSprite\nlayer=l\nidentifier=hero\nimagePath=p1.png,p2.png\n\n"
        "class=LayerGroup\nlayer=l\nidentifier=grp\nname=g\nx=4\ny=5\nz=6\n\n"
        "class=LayerSprite\nlayer=l\nidentifier=plain");
    // OnConfig has already run once for each of the three blocks, during ImportData and before any
    // Build.
    EXPECT_EQ(loader.configs, 3);
    loader.Build(&scene);
    // The factories are asked in block order and receive each block's identifier.
    EXPECT_EQ(loader.identifiers, (std::vector<std::string>{"hero", "grp", "plain"}));
    // LoadImage is called once per path in the hero's imagePath list; the plain sprite has no
    // imagePath and loads nothing.
    EXPECT_EQ(loader.imagePaths, (std::vector<std::string>{"p1.png", "p2.png"}));

    int heroes = 0;
    std::shared_ptr<sg::LayerGroup> group;
    for (const auto& object : Objects("l")) {
        if (std::dynamic_pointer_cast<Hero>(object)) ++heroes;
        if (auto g = std::dynamic_pointer_cast<sg::LayerGroup>(object)) group = g;
    }
    EXPECT_EQ(heroes, 1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Identifier, "");  // a group's identifier only reaches the factory
    EXPECT_EQ(group->Name, "g");
    EXPECT_EQ(group->Location(), Vec2f(4, 5));
    EXPECT_FLOAT_EQ(group->Z, 6);

    loader.Build(nullptr);  // nothing to build into: no crash

    // Factories that make nothing skip their objects; the layers are still made.
    struct NullLoader : sg::SceneLoader {
        std::shared_ptr<sg::LayerSprite> NewLayerSprite(const std::string&) override { return nullptr; }
        std::shared_ptr<sg::Layer> NewLayer(const std::string&) override { return nullptr; }
    } empty;
    // Layer n1 exists only because the sprite block names it; n2 comes from a Layer block whose
    // factory returns null.
    empty.ImportData("class=LayerSprite\nlayer=n1\n\nclass=Layer\nname=n2");
    sg::Scene other(nullptr);
    empty.Build(&other);
    ASSERT_EQ(other.Layers.Length(), 2);
    // The sprite factory gave nothing, so n1 holds no object.
    EXPECT_EQ(other.Layers[0]->CountLayerObjects(), 0);
    // The Layer block's name still reaches n2.
    EXPECT_EQ(other.Layers[1]->Name, "n2");
}

TEST_F(SceneLoaderTest, ShapeTileSetAndAtlasBlocks) {
    Picture("s6tiles.png", 32, 16, Color(0, 0, 1, 1));
    Picture("s6atlas.png", 64, 64, Color(1, 0, 0, 1));
    // Atlas lines read name:x:y:width:height. The Windows line ending and the blank line are
    // tolerated, the four-field s6short line yields no frame, and s6odd's non-numeric x and y end
    // up as 0, giving the rectangle from (0, 0) to (8, 8).
    Write("s6atlas.txt", "s6hero:0:0:32:48\r\ns6short:0:0:32\n\ns6odd:x:y:8:8");
    // The second atlas repeats s6hero with another rectangle and adds s6second.
    Write("s6atlas2.txt", "s6hero:8:8:4:4\ns6second:1:1:2:2");
    sg::SceneLoader loader;
    // The rectangle and ellipse blocks set size, location, rotation and depth, and the two
    // polygons differ in type, vertex count and handle. The tile set and atlas blocks register
    // images in shared stores rather than in the scene, and two of them name pictures that do not
    // exist.
    loader.ImportData(
        "class=LayerRectangle\nlayer=shapes\nidentifier=box\nwidth=10\nheight=6\nx=1\ny=2\nrotation=1\n"
        "orientation=1\n\n"
        "class=LayerEllipse\nlayer=shapes\nwidth=4\nheight=3\nz=3\nrotation=0.5\n\n"
        "class=LayerPolygon\nlayer=shapes\nvertices=0,0,10,0,10,5\n\n"
        "class=LayerPolygon\nlayer=lines\ntype=2\nvertices=1,2,3\nhandleX=0.5\nvisible=false\n\n"
        "class=VirtualTileset\nimagePath=s6tiles.png\ntileWidth=16\ntileHeight=16\nhandleX=0\nhandleY=0\n\n"
        "class=VirtualTileset\nimagePath=s6none.png\ntileWidth=0\ntileHeight=0\n\n"
        "class=TexturePacker\nimagePath=s6atlas.png\ndataPath=s6atlas.txt\n\n"
        "class=TexturePacker\nimagePath=s6atlas.png\ndataPath=s6atlas2.txt\n\n"
        "class=TexturePacker\nimagePath=s6missing.png\ndataPath=s6atlas2.txt");
    // Missing pictures are reported on standard output, so it is captured around Build.
    testing::internal::CaptureStdout();
    loader.Build(&scene);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Image not found"), std::string::npos);

    std::shared_ptr<sg::LayerRectangle> rectangle;
    std::shared_ptr<sg::LayerEllipse> ellipse;
    std::shared_ptr<sg::LayerPolygon> polygon;
    for (const auto& object : Objects("shapes")) {
        if (auto r = std::dynamic_pointer_cast<sg::LayerRectangle>(object)) rectangle = r;
        if (auto e = std::dynamic_pointer_cast<sg::LayerEllipse>(object)) ellipse = e;
        if (auto p = std::dynamic_pointer_cast<sg::LayerPolygon>(object)) polygon = p;
    }
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->Identifier, "box");
    EXPECT_EQ(rectangle->Handle, Vec2f(0, 0));  // shapes anchor at the top-left by default
    EXPECT_EQ(rectangle->Location(), Vec2f(1, 2));
    EXPECT_FLOAT_EQ(rectangle->Width(), 10);
    EXPECT_FLOAT_EQ(rectangle->Height(), 6);
    EXPECT_FLOAT_EQ(rectangle->Rotation, 1);
    EXPECT_EQ(rectangle->Orientation, 1);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_FLOAT_EQ(ellipse->Z, 3);
    EXPECT_FLOAT_EQ(ellipse->Rotation, 0.5f);
    EXPECT_FLOAT_EQ(ellipse->Width(), 4);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->Type, 0);  // no "type": a polygon that draws nothing
    EXPECT_EQ(polygon->VertexList.size(), 3u);
    // The width is the span of the vertices' x values, 0 to 10.
    EXPECT_FLOAT_EQ(polygon->Width(), 10);
    auto line = Only<sg::LayerPolygon>("lines");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Type, 2);
    // Three numbers make only one x, y pair; the lone trailing number is dropped.
    EXPECT_EQ(line->VertexList.size(), 1u);
    // handleX was given, and handleY stays at the shape default of 0.
    EXPECT_EQ(line->Handle, Vec2f(0.5f, 0));
    EXPECT_FALSE(line->Visible);

    // The tile set registers its tiles with the block's handle; the scene gets nothing.
    auto tile = sg::VirtualTilesetContent->GetImage("s6tiles.1");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Handle(), Vec2f(0, 0));
    EXPECT_EQ(tile->Rect(), platform::Recti(16, 0, 32, 16));

    // Atlas frames: five fields only, the first registration wins.
    auto hero = sg::SceneLoaderContent->GetImage("s6hero");
    ASSERT_NE(hero, nullptr);
    // The first atlas's s6hero, 32 wide and 48 high from (0, 0), survives the second atlas's
    // 8:8:4:4.
    EXPECT_EQ(hero->Rect(), platform::Recti(0, 0, 32, 48));
    EXPECT_EQ(sg::SceneLoaderContent->GetImage("s6short"), nullptr);
    auto odd = sg::SceneLoaderContent->GetImage("s6odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->Rect(), platform::Recti(0, 0, 8, 8));
    // s6second is new, so the second atlas still adds it.
    ASSERT_NE(sg::SceneLoaderContent->GetImage("s6second"), nullptr);
}

TEST_F(SceneLoaderTest, LoadsAndDrawsAWholeScene) {
    // Makes sure the application object exists before a window is opened.
    testsupport::App();
    // The atlas: red on the left half, green on the right.
    platform::Pixmap atlas(64, 32);
    atlas.Clear(Color(1, 0, 0, 1));
    for (int x = 32; x < 64; ++x) {
        for (int y = 0; y < 32; ++y) atlas.SetPixelARGB(x, y, 0xFF00FF00);
    }
    ASSERT_TRUE(atlas.Save(dir + "s7atlas.png"));
    Write("s7atlas.txt", "s7red:0:0:32:32\ns7green:32:0:32:32\n");
    Picture("s7tiles.png", 32, 32, Color(0, 0, 1, 1));
    // The first block has no class and sets the scene's name and size. The sprites name atlas
    // frames rather than files, so s7red and s7green resolve through the TexturePacker block
    // listed before them. Front has no Layer block and is made on demand after back, and the green
    // sprite carries groupify=pack for the group declared after it.
    Write("s7.txt",
          "name=demo\nwidth=128\nheight=96\n\n"
          "class=TexturePacker\nimagePath=s7atlas.png\ndataPath=s7atlas.txt\n\n"
          "class=VirtualTileset\nimagePath=s7tiles.png\ntileWidth=16\ntileHeight=16\n\n"
          "class=Layer\nname=back\n\n"
          "class=LayerSprite\nlayer=back\nimagePath=s7red\nx=20\ny=20\n\n"
          "class=LayerSprite\nlayer=back\nimagePath=s7green\nx=100\ny=20\ngroupify=pack\n\n"
          "class=LayerGroup\nlayer=back\nname=pack\nx=0\ny=0\n\n"
          "class=LayerRectangle\nlayer=front\nwidth=20\nheight=10\nx=10\ny=60\n\n"
          "class=LayerEllipse\nlayer=front\nwidth=10\nheight=6\nx=70\ny=70\n\n"
          "class=LayerPolygon\nlayer=front\ntype=1\nvertices=0,0,20,0\nx=90\ny=60\n\n"
          "class=LayerObject\nlayer=front\nx=5\ny=5\nwidth=2\nheight=2");

    // A hidden window the size of the scene, 128 by 96.
    platform::Window window("scene", {0, 0, 128, 96}, platform::WindowFlags::Hidden);
    sg::Scene world(&window);
    sg::Camera::New(&world);
    sg::SceneLoader loader("s7.txt", &world);
    EXPECT_EQ(world.Name, "demo");
    // Only back and front are layers; the scene, atlas and tile set blocks add none.
    ASSERT_EQ(world.Layers.Length(), 2);
    EXPECT_EQ(world.Layers[0]->Name, "back");
    EXPECT_EQ(world.Layers[1]->Name, "front");
    // A 32 by 32 picture cut into 16 by 16 tiles gives indices 0 to 3, so .3 is the last tile.
    EXPECT_NE(sg::VirtualTilesetContent->GetImage("s7tiles.3"), nullptr);

    world.Update();
    auto target = testsupport::MakeTarget(128, 96);
    world.Draw(*target.canvas);
    struct Probe {
        int x, y;
        Color color;
    };
    // A centred 32 by 32 frame at (20, 20) spans 4 to 35 on both axes, so (6, 6) is red and (37,
    // 20) is background. The rectangle's handle is its top-left, which puts its left edge at x 10
    // for y 60 to 70.
    const Probe probes[] = {
        {20, 20, Color(1, 0, 0, 1)},  // the atlas's red frame, centred on (20, 20)
        {6, 6, Color(1, 0, 0, 1)},   {37, 20, Color(0, 0, 0, 1)}, {100, 20, Color(0, 1, 0, 1)},  // the green frame
        {10, 65, Color(1, 1, 1, 1)},  // the rectangle's left edge (outline width 1)
        {20, 65, Color(0, 0, 0, 1)},  // inside the frame
        {70, 70, Color(1, 1, 1, 1)},  // the ellipse
        {85, 70, Color(0, 0, 0, 1)},
    };
    for (const auto& p : probes) {
        // Each pixel only has to be within a tolerance of 8 of the expected colour.
        EXPECT_TRUE(testsupport::Near(target.Pixel(p.x, p.y), p.color, 8))
            << "(" << p.x << ", " << p.y << ") " << testsupport::Describe(target.Pixel(p.x, p.y));
    }

    // Group members are named by "groupify" and moved by the scene's Groupify.
    world.Groupify();
    // The group is found by its name; its one member is the green sprite, the only block with
    // groupify=pack.
    auto group = std::dynamic_pointer_cast<sg::LayerGroup>(world.GetObject("pack").Object);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Members.Length(), 1);
}
