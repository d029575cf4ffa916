/*
 * Tests the asset cache. Each Get call builds a key from the path as written, plus the shader and
 * flags, size or map paths where they apply. A hit returns the stored object. A miss loads from
 * the assets folder once and records the result even when loading fails, so a failure is never
 * retried. Each kind keeps its own list of records with a count and index accessors, and a full
 * list grows before the request that needs another slot. The fixture points the assets folder at a
 * fresh temporary directory for each test, so files can be added or removed behind the cache's
 * back. The last test covers the global NullContent and Content caches and the placeholders taken
 * from them.
 */
#include "kestrum-framework/contentmanager.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "kestrum-framework/config.h"
#include "platform/files.h"
#include "platform/image.h"
#include "support/testsupport.h"

namespace fw = kestrum::framework;
using platform::Shader;

namespace {

// A real font from the shared test assets, copied into the private folder by the tests that must
// load one.
std::string FontFile() { return testsupport::AssetsDir() + "kestrum-framework/fonts/arial.ttf"; }

// A private assets folder for each test, so files can be added and removed
// behind the cache's back.
class ContentManagerTest : public ::testing::Test {
protected:
    // From here on every relative asset path resolves inside dir_, so each test starts with an
    // empty folder.
    void SetUp() override {
        dir_ = testsupport::TempDir();
        platform::SetAssetsDir(dir_);
    }
    // The assets folder is reset before the directory is deleted, so no lookup resolves into a
    // folder that is gone.
    void TearDown() override {
        platform::SetAssetsDir("");
        // The cache goes first: it holds its fonts' files open, and an open
        // file cannot be deleted on every system (on Windows the folder's
        // removal then never ends).
        content_.reset();
        // With an error_code, remove_all reports failure through it instead of throwing, and the
        // expectation turns a failed deletion into a failed test.
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
        EXPECT_FALSE(error) << error.message();
    }

    // Creates the parent folders first, so nested paths such as "sprites/ship.png" can be saved,
    // and returns the full path.
    std::string File(const std::string& relative) const {
        const std::filesystem::path path = dir_ + relative;
        std::filesystem::create_directories(path.parent_path());
        return path.string();
    }
    void WriteImage(const std::string& relative, int width, int height) const {
        platform::Pixmap pixmap(width, height);
        pixmap.Clear(platform::Color::White());
        ASSERT_TRUE(pixmap.Save(File(relative)));
    }
    void CopyIn(const std::string& from, const std::string& relative) const {
        std::filesystem::copy_file(from, File(relative), std::filesystem::copy_options::overwrite_existing);
    }
    void Remove(const std::string& relative) const { std::filesystem::remove(dir_ + relative); }

    std::string dir_;
    // A new cache for each test. TearDown resets it before it deletes the folder.
    std::unique_ptr<fw::ContentManager> content_ = std::make_unique<fw::ContentManager>();
};

}  // namespace

TEST_F(ContentManagerTest, SecondRequestReturnsTheSameObjectWithoutTouchingTheDisk) {
    WriteImage("sprites/ship.png", 4, 2);
    const auto first = content_->GetImage("sprites/ship.png", nullptr, 12);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Width(), 4);
    // With the file gone, the second request can only be answered from the cache.
    Remove("sprites/ship.png");
    // It is the very same shared_ptr, and the count stays at 1.
    EXPECT_EQ(content_->GetImage("sprites/ship.png", nullptr, 12), first);
    EXPECT_EQ(content_->ImageCount, 1);
    // ImagePath maps a cached image back to the path it was requested under.
    EXPECT_EQ(content_->ImagePath(first), "sprites/ship.png");
}

TEST_F(ContentManagerTest, KeysArePathsAsWrittenWithShaderAndFlags) {
    WriteImage("sprites/ship.png", 4, 2);
    const auto plain = content_->GetImage("sprites/ship.png", nullptr, 12);
    ASSERT_TRUE(plain);
    // A null shader stands for the "sprite" shader, in the key as well.
    EXPECT_EQ(content_->GetImage("sprites/ship.png", Shader::GetShader("sprite"), 12), plain);
    EXPECT_EQ(content_->ImageCount, 1);

    // The asset:: prefix, a backslash and flags 0 all name the same file, yet each makes a
    // distinct key and loads an Image of its own.
    const auto prefixed = content_->GetImage("asset::sprites/ship.png", nullptr, 12);
    const auto backslashed = content_->GetImage("sprites\\ship.png", nullptr, 12);
    const auto unfiltered = content_->GetImage("sprites/ship.png", nullptr, 0);
    ASSERT_TRUE(prefixed && backslashed && unfiltered);
    EXPECT_NE(prefixed, plain);
    EXPECT_NE(backslashed, plain);
    EXPECT_NE(unfiltered, plain);
    // The flags reach the texture, 0 here against 12 for the others.
    EXPECT_EQ(unfiltered->GetTexture()->Flags(), 0);
    // Keys keep the case as written: another spelling is another entry, which
    // finds the file only where the file system ignores case (Windows).
    const bool ignoresCase = platform::GetFileType(dir_ + "Sprites/Ship.png") == platform::FileType::File;
    const auto otherCase = content_->GetImage("Sprites/Ship.png", nullptr, 12);
    EXPECT_NE(otherCase, plain);
    EXPECT_EQ(otherCase != nullptr, ignoresCase) << "the key is the path as written";
    // Five entries: plain, prefixed, backslashed, unfiltered and the other-case key, which is
    // recorded whether or not it loaded. ImageAt follows the order of the requests.
    EXPECT_EQ(content_->ImageCount, 5);
    EXPECT_EQ(content_->ImageAt(0), plain);
    EXPECT_EQ(content_->ImageAt(3), unfiltered);
}

TEST_F(ContentManagerTest, MissesAreRememberedAndNeverRetried) {
    // Each first request for a file that is not there records a miss.
    EXPECT_EQ(content_->GetImage("sprites/late.png", nullptr, 12), nullptr);
    EXPECT_EQ(content_->GetSound("sfx/late.ogg"), nullptr);
    EXPECT_EQ(content_->GetString("texts/late.txt"), "");
    EXPECT_EQ(content_->GetLight("lights/late.png", nullptr, 12), nullptr);

    // The files appear afterwards: the cache keeps answering with its miss.
    WriteImage("sprites/late.png", 2, 2);
    WriteImage("lights/late.png", 2, 2);
    CopyIn(std::string(std::getenv("ZANDROVIA_TEST_DATA")) + "/sine.ogg", "sfx/late.ogg");
    ASSERT_TRUE(platform::SaveString("hello", File("texts/late.txt")));
    EXPECT_EQ(content_->GetImage("sprites/late.png", nullptr, 12), nullptr);
    EXPECT_EQ(content_->GetSound("sfx/late.ogg"), nullptr);
    EXPECT_EQ(content_->GetString("texts/late.txt"), "");
    EXPECT_EQ(content_->GetLight("lights/late.png", nullptr, 12), nullptr);
    // One record per kind, four in all. The second round added nothing.
    EXPECT_EQ(content_->ImageCount + content_->SoundCount + content_->StringCount + content_->LightCount, 4);

    // A fresh cache does load them.
    fw::ContentManager fresh;
    EXPECT_TRUE(fresh.GetImage("sprites/late.png", nullptr, 12));
    EXPECT_TRUE(fresh.GetSound("sfx/late.ogg"));
    EXPECT_EQ(fresh.GetString("texts/late.txt"), "hello");
    // A repeated hit returns the same text without adding a record.
    EXPECT_EQ(fresh.GetString("texts/late.txt"), "hello");
    EXPECT_EQ(fresh.StringCount, 1);
}

TEST_F(ContentManagerTest, MissingFontPrintsItsResolvedPathOnce) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(content_->GetFont("fonts/none.ttf", 16, nullptr), nullptr);
    EXPECT_EQ(content_->GetFont("fonts/none.ttf", 16, nullptr), nullptr);
    // The miss prints its path with the asset:: prefix, and only once, because the second call
    // finds the recorded miss.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "asset::fonts/none.ttf\n");
    EXPECT_EQ(content_->FontCount, 1);
}

TEST_F(ContentManagerTest, FontSizesMatchExactlyAndNaNNeverMatches) {
    CopyIn(FontFile(), "fonts/sans.ttf");
    const auto small = content_->GetFont("fonts/sans.ttf", 16, nullptr);
    // 16.5 is not 16: sizes are compared exactly.
    const auto larger = content_->GetFont("fonts/sans.ttf", 16.5f, nullptr);
    ASSERT_TRUE(small && larger);
    EXPECT_NE(small, larger);
    // The font shader stands for a null shader in the key, as sprite does for images.
    EXPECT_EQ(content_->GetFont("fonts/sans.ttf", 16, Shader::GetShader("font")), small);
    EXPECT_EQ(content_->FontCount, 2);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    testing::internal::CaptureStdout();  // no font loads at a NaN size
    content_->GetFont("fonts/sans.ttf", nan, nullptr);
    content_->GetFont("fonts/sans.ttf", nan, nullptr);
    testing::internal::GetCapturedStdout();
    // NaN never compares equal, even to itself, so each NaN request misses the cache and adds an
    // entry: 2 + 2 = 4.
    EXPECT_EQ(content_->FontCount, 4);
}

TEST_F(ContentManagerTest, BumpImagesAreKeyedByTheirMapsAndMayLackOptionalMaps) {
    WriteImage("scene/wall.png", 4, 4);
    WriteImage("scene/wall_n.png", 4, 4);
    // No normal or specular map: the empty paths must stay empty, not become the assets folder.
    const auto bare = content_->GetBump("scene/wall.png", "", "", 1, true, nullptr, 12);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->NormalTexture(), nullptr);
    // The normal and specular map paths are part of the key, so adding a normal map makes a new
    // entry.
    const auto normal = content_->GetBump("scene/wall.png", "scene/wall_n.png", "", 2, false, nullptr, 12);
    ASSERT_TRUE(normal);
    EXPECT_NE(normal, bare);
    EXPECT_TRUE(normal->NormalTexture());
    // Specularity, the flip and the flags are recorded but are not part of the key.
    EXPECT_EQ(content_->GetBump("scene/wall.png", "", "", 5, false, Shader::GetShader("bump"), 0), bare);
    EXPECT_EQ(content_->BumpCount, 2);
    EXPECT_EQ(content_->BumpAt(1), normal);
    EXPECT_EQ(content_->Bumps[1]->Specularity, 2);
    EXPECT_FALSE(content_->Bumps[1]->FlipNormalY);
    // A named normal map that does not exist makes the whole request return null.
    EXPECT_EQ(content_->GetBump("scene/wall.png", "scene/none.png", "", 1, true, nullptr, 12), nullptr);
}

TEST_F(ContentManagerTest, ConfigsAreSharedAndAMissingOneIsOneEmptyLine) {
    ASSERT_TRUE(platform::SaveString("speed=3\nname=\"Ada\"", File("data/settings.txt")));
    const auto settings = content_->GetConfig("data/settings.txt");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->ReadInt("speed", 0), 3);
    EXPECT_EQ(content_->GetConfig("data/settings.txt"), settings);

    const auto missing = content_->GetConfig("data/none.txt");
    ASSERT_TRUE(missing);
    // A missing file still gives a Config, holding the one empty line that Load leaves.
    EXPECT_EQ(missing->Lines(), 1);
    EXPECT_EQ(missing->Data[0], "");
    EXPECT_EQ(content_->GetConfig("data/none.txt"), missing);
    // Configs are indexed in request order: settings at 0, the miss at 1.
    EXPECT_EQ(content_->ConfigAt(1), missing);
}

TEST_F(ContentManagerTest, EveryListGrowsToTwiceItsCountPlusTenBeforeTheRequestThatNeedsIt) {
    struct Kind {
        const char* name;
        std::function<void(fw::ContentManager&, const std::string&)> get;
        std::function<std::size_t(const fw::ContentManager&)> length;
        // initial is a list's length before any request, and grown is its expected length once it
        // has grown.
        std::size_t initial, grown;
    };
    const std::vector<Kind> kinds = {
        {"images", [](auto& c, auto& p) { c.GetImage(p, nullptr, 12); }, [](auto& c) { return c.Images.size(); }, 64,
         138},
        {"configs", [](auto& c, auto& p) { c.GetConfig(p); }, [](auto& c) { return c.Configs.size(); }, 64, 138},
        {"sounds", [](auto& c, auto& p) { c.GetSound(p); }, [](auto& c) { return c.Sounds.size(); }, 32, 74},
        {"strings", [](auto& c, auto& p) { c.GetString(p); }, [](auto& c) { return c.Strings.size(); }, 32, 74},
        {"fonts", [](auto& c, auto& p) { c.GetFont(p, 10, nullptr); }, [](auto& c) { return c.Fonts.size(); }, 16, 42},
        {"lights", [](auto& c, auto& p) { c.GetLight(p, nullptr, 12); }, [](auto& c) { return c.Lights.size(); }, 16,
         42},
        {"bumps", [](auto& c, auto& p) { c.GetBump(p, "", "", 1, true, nullptr, 12); },
         [](auto& c) { return c.Bumps.size(); }, 16, 42},
    };
    testing::internal::CaptureStdout();  // the missing fonts print their paths
    for (const Kind& kind : kinds) {
        fw::ContentManager content;
        EXPECT_EQ(kind.length(content), kind.initial) << kind.name;
        // Distinct missing paths fill every initial slot with a miss record.
        for (std::size_t i = 0; i < kind.initial; ++i) kind.get(content, "missing/" + std::to_string(i));
        EXPECT_EQ(kind.length(content), kind.initial) << kind.name << ": full, not yet grown";
        kind.get(content, "missing/0");  // a hit grows the full list as well
        // Growth is twice the count plus ten: 64 becomes 138, 32 becomes 74 and 16 becomes 42.
        EXPECT_EQ(kind.length(content), kind.grown) << kind.name;
    }
    testing::internal::GetCapturedStdout();

    // Growth keeps every record in place and fills the new slots.
    fw::ContentManager content;
    // Strings grow from 32 to 74 at request 33, then to 2 × 74 + 10 = 158 at request 75. All 139
    // requests fit in that.
    for (int i = 0; i < 139; ++i) content.GetString("missing/" + std::to_string(i));
    EXPECT_EQ(content.Strings.size(), 158u);
    EXPECT_EQ(content.Strings[73]->Path, "missing/73");
    // Every slot, used or not, holds a record object.
    for (const auto& record : content.Strings) ASSERT_TRUE(record);
}

TEST_F(ContentManagerTest, AddImageRegistersUnderTheImagesOwnShaderAndFlags) {
    auto pixmap = std::make_shared<platform::Pixmap>(3, 3);
    auto frame = std::make_shared<platform::Image>(pixmap, 12, Shader::GetShader("sprite"));
    auto other = std::make_shared<platform::Image>(pixmap, 12, Shader::GetShader("sprite"));
    // AddImage returns the image when it takes the key, which is built from the image's own shader
    // and flags.
    EXPECT_EQ(content_->AddImage(frame, "atlas/frame1"), frame);
    EXPECT_EQ(content_->GetImage("atlas/frame1", nullptr, 12), frame);
    // A key already taken refuses a second image and returns null. A null image is refused as
    // well.
    EXPECT_EQ(content_->AddImage(other, "atlas/frame1"), nullptr);
    EXPECT_EQ(content_->GetImage("atlas/frame1", nullptr, 12), frame);
    EXPECT_EQ(content_->AddImage(nullptr, "atlas/none"), nullptr);
    EXPECT_EQ(content_->ImageCount, 1);

    // Under flags 0 the same path is another key.
    auto unfiltered = std::make_shared<platform::Image>(pixmap, 0, Shader::GetShader("sprite"));
    EXPECT_EQ(content_->AddImage(unfiltered, "atlas/frame1"), unfiltered);
    // Lights are kept in a list of their own, so the same image and path can be registered there
    // too.
    EXPECT_EQ(content_->AddLight(frame, "atlas/frame1"), frame);
    EXPECT_EQ(content_->GetLight("atlas/frame1", Shader::GetShader("sprite"), 12), frame);
}

TEST_F(ContentManagerTest, ContentListNamesTheEntriesOfTheKindsTheFilterMentions) {
    content_->GetConfig("data/a.txt");
    content_->GetSound("sfx/b.ogg");
    content_->GetImage("gui/c.png", nullptr, 12);
    testing::internal::CaptureStdout();
    content_->GetFont("fonts/d.ttf", 12, nullptr);
    testing::internal::GetCapturedStdout();
    // An empty filter names no kind, so nothing is listed.
    EXPECT_EQ(content_->ContentList(""), "");
    // Kind names are found anywhere in the filter without regard to case. Each entry is listed as
    // Kind=path on its own line, misses included.
    EXPECT_EQ(content_->ContentList("Sound and CONFIG"), "Config=data/a.txt\nSound=sfx/b.ogg");
    EXPECT_EQ(content_->ContentList("image,font"), "Font=fonts/d.ttf\nImage=gui/c.png");
    // The filter names a kind that has no entries.
    EXPECT_EQ(content_->ContentList("light"), "");
}

TEST_F(ContentManagerTest, ImageWalkSkipsMissesAndStopsAtTheEnds) {
    WriteImage("a.png", 1, 1);
    WriteImage("c.png", 1, 1);
    const auto a = content_->GetImage("a.png", nullptr, 12);
    content_->GetImage("b.png", nullptr, 12);
    const auto c = content_->GetImage("c.png", nullptr, 12);
    ASSERT_TRUE(a && c);
    // NextImage passes over the b.png miss. At the last image it returns that same image rather
    // than wrapping around.
    EXPECT_EQ(content_->NextImage(a), c);
    EXPECT_EQ(content_->NextImage(c), c);
    EXPECT_EQ(content_->PreviousImage(c), a);
    EXPECT_EQ(content_->PreviousImage(a), a);

    const auto stranger = std::make_shared<platform::Image>(std::make_shared<platform::Pixmap>(1, 1));
    // An image that was never cached gives null here and an empty path.
    EXPECT_EQ(content_->NextImage(stranger), nullptr);
    EXPECT_EQ(content_->ImagePath(stranger), "");

    // SetImageHandle sets the handle on every loaded image.
    content_->SetImageHandle({0.5f, 1});
    EXPECT_EQ(a->Handle(), platform::Vec2f(0.5f, 1));
    EXPECT_EQ(c->Handle(), platform::Vec2f(0.5f, 1));
}

TEST_F(ContentManagerTest, AccessorsOutsideTheRecordedEntriesGiveNothing) {
    content_->GetString("missing.txt");
    // Neither -1 nor indices past the recorded entries give anything, even those inside the lists'
    // preallocated slots, such as 5 and 64.
    for (int index : {-1, 1, 5, 64, 1000}) {
        EXPECT_EQ(content_->ImageAt(index), nullptr) << index;
        EXPECT_EQ(content_->StringAt(index), "") << index;
        EXPECT_EQ(content_->ConfigAt(index), nullptr) << index;
        EXPECT_EQ(content_->SoundAt(index), nullptr) << index;
        EXPECT_EQ(content_->FontAt(index), nullptr) << index;
        EXPECT_EQ(content_->LightAt(index), nullptr) << index;
        EXPECT_EQ(content_->BumpAt(index), nullptr) << index;
    }
}

TEST_F(ContentManagerTest, PlaceholdersComeFromTheirOwnCache) {
    WriteImage("kestrum-framework/images/test.png", 8, 8);
    CopyIn(FontFile(), "kestrum-framework/fonts/arial.ttf");
    // Fresh global caches, so the font counts below start at zero.
    fw::NullContent = std::make_shared<fw::ContentManager>();
    fw::Content = std::make_shared<fw::ContentManager>();

    const auto own = std::make_shared<platform::Image>(std::make_shared<platform::Pixmap>(1, 1));
    EXPECT_EQ(fw::NullImage(own), own);
    // NullImage replaces only null, using the test image cached in NullContent, and it returns the
    // same placeholder each time.
    const auto placeholder = fw::NullImage(nullptr);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(fw::NullImage(nullptr), placeholder);
    const auto shared = fw::Content->GetImage("kestrum-framework/images/test.png", nullptr, 12);
    ASSERT_TRUE(shared);
    // The same file requested through Content is a different object, because the two caches do not
    // share entries.
    EXPECT_NE(shared, placeholder);

    const auto font = fw::NullFont(nullptr);
    ASSERT_TRUE(font);
    // The placeholder font is loaded at size 16 into NullContent alone.
    EXPECT_EQ(font->Size(), 16);
    EXPECT_EQ(fw::NullFont(font), font);
    EXPECT_EQ(fw::NullContent->FontCount, 1);
    EXPECT_EQ(fw::Content->FontCount, 0);

    fw::NullContent.reset();
    fw::Content.reset();
    // InitContentManagerUnit creates both global caches again.
    fw::InitContentManagerUnit();
    EXPECT_TRUE(fw::NullContent && fw::Content);
}
