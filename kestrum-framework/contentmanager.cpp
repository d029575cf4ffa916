// Content manager: lookups by linear scan, loads through the platform.
#include "kestrum-framework/contentmanager.h"

#include "kestrum-framework/arrays.h"
#include "kestrum-framework/assetpath.h"
#include "kestrum-framework/config.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/text.h"

namespace kestrum::framework::contentmanager {

// Content stays null until InitContentManagerUnit runs, so the module initialiser must come before
// any use of it; NullContent may also be made lazily by NullImage or NullFont.
std::shared_ptr<ContentManager> Content;
std::shared_ptr<ContentManager> NullContent;

namespace {

// Every load in this file goes through Resolve with this prefix, while each record keeps the path
// in the caller's form, so lookups compare unresolved paths.
constexpr const char* AssetPrefix = "asset::";
// The texture flags for the loads that do not take the caller's flags: fonts, light images, bump
// images and the placeholder image.
constexpr int LoadFlags = platform::TextureFlags::FilterMipmap;

std::string Resolve(const std::string& path) { return assetpath::ResolvePath(path, AssetPrefix); }

// The normal and specular maps of a bump image are optional: "" stays "" so
// that the platform builds the image without that map instead of trying to
// open the assets folder itself.
std::string ResolveOptional(const std::string& path) { return path.empty() ? path : Resolve(path); }

// Exact, case-sensitive equality. Byte equality of the UTF-8 texts is code
// unit equality of their UTF-16 forms, without converting on every scan step.
bool SamePath(const std::string& a, const std::string& b) { return a == b; }

// Fills every slot from `from` on with a new empty record.
template <typename Record>
void FillSlots(std::vector<std::shared_ptr<Record>>& list, std::size_t from) {
    for (std::size_t i = from; i < list.size(); ++i) {
        // Only null slots get a record, so records already in place stay the same objects after a
        // resize.
        if (!list[i]) list[i] = std::make_shared<Record>();
    }
}

template <typename Record>
void InitList(std::vector<std::shared_ptr<Record>>& list, int length) {
    list = arrays::ResizeArray(std::vector<std::shared_ptr<Record>>(), length);
    // Fills from 0, so every slot of a fresh list holds an empty record and NextSlot can
    // dereference any position below the size.
    FillSlots(list, 0);
}

// Grows a full list to count × 2 + 10 slots, keeping the records in place.
template <typename Record>
void ExpandList(std::vector<std::shared_ptr<Record>>& list, int count) {
    // Grows only when every slot is taken. Example: 16 slots holding 16 entries become 16 × 2 + 10
    // = 42; with 15 entries nothing changes.
    if (count < static_cast<int>(list.size())) return;
    const std::size_t old = list.size();
    list = arrays::ResizeArray(std::move(list), count * 2 + 10);
    FillSlots(list, old);
}

// The record at position count, made ready to take a new entry.
template <typename Record>
Record& NextSlot(std::vector<std::shared_ptr<Record>>& list, int& count) {
    // No bounds check: the caller must run the matching Expand first, which keeps count below the
    // size.
    Record& record = *list[static_cast<std::size_t>(count)];
    ++count;
    return record;
}

// The first of the count recorded entries that match; null when none.
template <typename Record, typename Match>
const Record* FindRecord(const std::vector<std::shared_ptr<Record>>& list, int count, Match match) {
    // Only the first count slots are scanned, so the empty records after them never match; a
    // lookup costs one comparison per recorded entry.
    for (int i = 0; i < count; ++i) {
        const Record& entry = *list[static_cast<std::size_t>(i)];
        if (match(entry)) return &entry;
    }
    return nullptr;
}

// A field of the record at a position 0 to count - 1; an empty value for any other index.
template <typename Record, typename Field>
Field FieldAt(const std::vector<std::shared_ptr<Record>>& list, int count, int index, Field Record::*field) {
    // The size test also covers a count larger than the list. The default Field is a null pointer
    // for the object fields and "" for StringAt.
    if (index < 0 || index >= count || index >= static_cast<int>(list.size())) return Field();
    return (*list[static_cast<std::size_t>(index)]).*field;
}

// Keys compare shaders by pointer, so a null request meets an entry made with the default only
// while GetShader returns the same pointer for that name.
platform::Shader* OrShader(platform::Shader* shader, const char* name) {
    return shader ? shader : platform::Shader::GetShader(name, "");
}

}  // namespace

// Each list starts full of empty records with its count at 0.
ContentManager::ContentManager() {
    InitBumps_();
    InitConfigs_();
    InitFonts_();
    InitImages_();
    InitLights_();
    InitSounds_();
    InitStrings_();
}

// Starting sizes: 16 for bumps, fonts and lights, 32 for sounds and strings, 64 for configs and
// images; each list grows on demand.
void ContentManager::InitBumps_() { InitList(Bumps, 16); }
void ContentManager::InitConfigs_() { InitList(Configs, 64); }
void ContentManager::InitFonts_() { InitList(Fonts, 16); }
void ContentManager::InitImages_() { InitList(Images, 64); }
void ContentManager::InitLights_() { InitList(Lights, 16); }
void ContentManager::InitSounds_() { InitList(Sounds, 32); }
void ContentManager::InitStrings_() { InitList(Strings, 32); }

void ContentManager::ExpandBumps_() { ExpandList(Bumps, BumpCount); }
void ContentManager::ExpandConfigs_() { ExpandList(Configs, ConfigCount); }
void ContentManager::ExpandFonts_() { ExpandList(Fonts, FontCount); }
void ContentManager::ExpandImages_() { ExpandList(Images, ImageCount); }
void ContentManager::ExpandLights_() { ExpandList(Lights, LightCount); }
void ContentManager::ExpandSounds_() { ExpandList(Sounds, SoundCount); }
void ContentManager::ExpandStrings_() { ExpandList(Strings, StringCount); }

ImagePtr ContentManager::GetImage(const std::string& path, platform::Shader* shader, int flags) {
    // Expanding before the lookup costs nothing on a hit and makes the NextSlot call below valid
    // on a miss.
    ExpandImages_();
    shader = OrShader(shader, "sprite");
    const Image_* hit = FindRecord(Images, ImageCount, [&](const Image_& entry) {
        return entry.Shader == shader && entry.Flags == flags && SamePath(entry.Path, path);
    });
    if (hit) return hit->Image;
    Image_& record = NextSlot(Images, ImageCount);
    // LoadImage applies OrShader again, which leaves the shader already chosen above unchanged.
    record.Image = LoadImage(path, shader, flags);
    record.Path = path;
    record.Shader = shader;
    record.Flags = flags;
    return record.Image;
}

ImagePtr ContentManager::LoadImage(const std::string& path, platform::Shader* shader, int flags) {
    return platform::Image::Load(Resolve(path), OrShader(shader, "sprite"), flags);
}

FontPtr ContentManager::LoadFont(const std::string& path, float size, platform::Shader* shader) {
    return platform::Font::Load(Resolve(path), size, OrShader(shader, "font"), LoadFlags);
}

FontPtr ContentManager::GetFont(const std::string& path, float size, platform::Shader* shader) {
    shader = OrShader(shader, "font");
    // FindFont_ expands the list before its scan, so RecordFont_ can claim a slot right after a
    // miss.
    if (const Font_* hit = FindFont_(path, size, shader)) return hit->Font;
    return RecordFont_(LoadFont(path, size, shader), path, size, shader);
}

FontPtr ContentManager::AddFont(const FontPtr& font, const std::string& path, float size, platform::Shader* shader) {
    shader = OrShader(shader, "font");
    // A key already present leaves the cache unchanged and gives null, even when its entry holds
    // this very font.
    if (FindFont_(path, size, shader)) return nullptr;
    return RecordFont_(font, path, size, shader);
}

const Font_* ContentManager::FindFont_(const std::string& path, float size, platform::Shader* shader) {
    // Expanding here serves GetFont and AddFont alike: RecordFont_ only ever runs after FindFont_,
    // so it claims a slot without a check of its own.
    ExpandFonts_();
    // Exact Float equality: a NaN size never meets an entry.
    return FindRecord(Fonts, FontCount, [&](const Font_& entry) {
        return entry.Size == size && entry.Shader == shader && SamePath(entry.Path, path);
    });
}

FontPtr ContentManager::RecordFont_(const FontPtr& font, const std::string& path, float size,
                                    platform::Shader* shader) {
    Font_& record = NextSlot(Fonts, FontCount);
    record.Font = font;
    record.Size = size;
    record.Path = path;
    record.Shader = shader;
    if (!record.Font) platform::Log(Resolve(path));
    return record.Font;
}

// Sounds, strings and configs are keyed by path alone, so the same path always meets the first
// record whatever it holds.
SoundPtr ContentManager::GetSound(const std::string& path) {
    ExpandSounds_();
    const Sound_* hit = FindRecord(Sounds, SoundCount, [&](const Sound_& entry) { return SamePath(entry.Path, path); });
    if (hit) return hit->Sound;
    Sound_& record = NextSlot(Sounds, SoundCount);
    record.Sound = platform::Sound::Load(Resolve(path));
    record.Path = path;
    return record.Sound;
}

std::string ContentManager::GetString(const std::string& path) {
    ExpandStrings_();
    const String_* hit =
        FindRecord(Strings, StringCount, [&](const String_& entry) { return SamePath(entry.Path, path); });
    if (hit) return hit->Text;
    String_& record = NextSlot(Strings, StringCount);
    record.Text = platform::LoadString(Resolve(path));
    record.Path = path;
    return record.Text;
}

ConfigPtr ContentManager::GetConfig(const std::string& path) {
    ExpandConfigs_();
    const Config_* hit =
        FindRecord(Configs, ConfigCount, [&](const Config_& entry) { return SamePath(entry.Path, path); });
    if (hit) return hit->Config;
    Config_& record = NextSlot(Configs, ConfigCount);
    // Built from the resolved path on every miss, so this record always holds an object, never
    // null.
    record.Config = std::make_shared<config::Config>(Resolve(path));
    record.Path = path;
    return record.Config;
}

ImagePtr ContentManager::GetLight(const std::string& path, platform::Shader* shader, int flags) {
    ExpandLights_();
    shader = OrShader(shader, "light");
    const Light_* hit = FindRecord(Lights, LightCount, [&](const Light_& entry) {
        return entry.Shader == shader && entry.Flags == flags && SamePath(entry.Path, path);
    });
    if (hit) return hit->Image;
    Light_& record = NextSlot(Lights, LightCount);
    // The record keeps the flags passed in while the load uses LoadFlags, so two requests that
    // differ only in flags load the same file twice under two keys.
    record.Image = platform::Image::LoadLight(Resolve(path), shader, LoadFlags);
    record.Path = path;
    record.Shader = shader;
    record.Flags = flags;
    return record.Image;
}

ImagePtr ContentManager::GetBump(const std::string& diffuse, const std::string& normal, const std::string& specular,
                                 float specularity, bool flipNormalY, platform::Shader* shader, int flags) {
    ExpandBumps_();
    shader = OrShader(shader, "bump");
    // Specularity and flipNormalY are not compared, so a later request with other values gets the
    // image as first loaded.
    const Bump_* hit = FindRecord(Bumps, BumpCount, [&](const Bump_& entry) {
        return entry.Shader == shader && SamePath(entry.Diffuse, diffuse) && SamePath(entry.Normal, normal) &&
               SamePath(entry.Specular, specular);
    });
    if (hit) return hit->Image;
    Bump_& record = NextSlot(Bumps, BumpCount);
    // Only the diffuse path is always resolved; ResolveOptional keeps an empty normal or specular
    // path empty.
    record.Image = platform::Image::LoadBump(Resolve(diffuse), ResolveOptional(normal), ResolveOptional(specular),
                                             specularity, flipNormalY, shader, LoadFlags);
    record.Diffuse = diffuse;
    record.FlipNormalY = flipNormalY;
    record.Normal = normal;
    record.Shader = shader;
    record.Specular = specular;
    record.Specularity = specularity;
    record.Flags = flags;
    return record.Image;
}

namespace {

// AddImage and AddLight share their records' shape.
template <typename Record>
ImagePtr AddTo(std::vector<std::shared_ptr<Record>>& list, int& count, const ImagePtr& image, const std::string& path) {
    if (!image) return nullptr;
    platform::Shader* shader = image->GetShader();
    // The key comes from the image itself: its shader, and its texture's flags, or 0 when it has
    // no texture.
    const int flags = image->GetTexture() ? image->GetTexture()->Flags() : 0;
    // The duplicate test comes before ExpandList, so a refused add never grows the list.
    if (FindRecord(list, count, [&](const Record& entry) {
            return entry.Shader == shader && entry.Flags == flags && SamePath(entry.Path, path);
        })) {
        return nullptr;
    }
    ExpandList(list, count);
    Record& record = NextSlot(list, count);
    record.Image = image;
    record.Path = path;
    record.Shader = shader;
    record.Flags = flags;
    return image;
}

// The position of the first entry holding image under the image's own shader; -1 when none.
template <typename Record>
int FindImage(const std::vector<std::shared_ptr<Record>>& list, int count, const ImagePtr& image) {
    if (!image) return -1;
    for (int i = 0; i < count; ++i) {
        const Record& entry = *list[static_cast<std::size_t>(i)];
        // The entry's shader must also equal the image's current shader, so an image whose shader
        // differs from its recorded one is not found.
        if (entry.Image == image && entry.Shader == image->GetShader()) return i;
    }
    return -1;
}

}  // namespace

ImagePtr ContentManager::AddImage(const ImagePtr& image, const std::string& path) {
    return AddTo(Images, ImageCount, image, path);
}

ImagePtr ContentManager::AddLight(const ImagePtr& image, const std::string& path) {
    return AddTo(Lights, LightCount, image, path);
}

void ContentManager::SetImageHandle(platform::Vec2f handle) {
    for (int i = 0; i < ImageCount; ++i) {
        const ImagePtr& image = Images[static_cast<std::size_t>(i)]->Image;
        // Records holding null, from failed loads, are skipped.
        if (image) image->Handle(handle);
    }
}

std::string ContentManager::ContentList(std::string_view filter) const {
    const std::string lower = platform::ToLower(filter);
    std::string result;
    // A kind is listed when the filter contains its word anywhere: "image,light" lists both kinds.
    // Strings and bump images have no word and are never listed.
    auto list = [&](const char* word, const char* label, const auto& records, int count) {
        if (!platform::Contains(lower, word)) return;
        for (int i = 0; i < count; ++i) {
            // Lines are joined with newlines, so the result has none at its end and is "" when
            // nothing matches.
            if (!result.empty()) result += "\n";
            result += label;
            result += records[static_cast<std::size_t>(i)]->Path;
        }
    };
    list("config", "Config=", Configs, ConfigCount);
    list("font", "Font=", Fonts, FontCount);
    list("image", "Image=", Images, ImageCount);
    list("light", "Light=", Lights, LightCount);
    list("sound", "Sound=", Sounds, SoundCount);
    return result;
}

ImagePtr ContentManager::PreviousImage(const ImagePtr& image) const {
    const int at = FindImage(Images, ImageCount, image);
    if (at < 0) return nullptr;
    // Null records between are skipped. Example: entries A, null, B give PreviousImage(B) = A, and
    // PreviousImage(A) = A, since nothing lies before it.
    for (int i = at - 1; i >= 0; --i) {
        if (Images[static_cast<std::size_t>(i)]->Image) return Images[static_cast<std::size_t>(i)]->Image;
    }
    return image;
}

ImagePtr ContentManager::NextImage(const ImagePtr& image) const {
    const int at = FindImage(Images, ImageCount, image);
    if (at < 0) return nullptr;
    // Mirrors PreviousImage: with entries A, null, B, NextImage(A) is B and NextImage(B) is B.
    for (int i = at + 1; i < ImageCount; ++i) {
        if (Images[static_cast<std::size_t>(i)]->Image) return Images[static_cast<std::size_t>(i)]->Image;
    }
    return image;
}

std::string ContentManager::ImagePath(const ImagePtr& image) const {
    const int at = FindImage(Images, ImageCount, image);
    // FindImage stops at the first match, so an image recorded twice reports the path of its
    // earlier record.
    return at < 0 ? std::string() : Images[static_cast<std::size_t>(at)]->Path;
}

// All seven share FieldAt's range rule; the lists themselves stay public for code that walks them
// directly.
ImagePtr ContentManager::BumpAt(int index) const { return FieldAt(Bumps, BumpCount, index, &Bump_::Image); }
ConfigPtr ContentManager::ConfigAt(int index) const { return FieldAt(Configs, ConfigCount, index, &Config_::Config); }
FontPtr ContentManager::FontAt(int index) const { return FieldAt(Fonts, FontCount, index, &Font_::Font); }
ImagePtr ContentManager::ImageAt(int index) const { return FieldAt(Images, ImageCount, index, &Image_::Image); }
ImagePtr ContentManager::LightAt(int index) const { return FieldAt(Lights, LightCount, index, &Light_::Image); }
SoundPtr ContentManager::SoundAt(int index) const { return FieldAt(Sounds, SoundCount, index, &Sound_::Sound); }
std::string ContentManager::StringAt(int index) const { return FieldAt(Strings, StringCount, index, &String_::Text); }

void InitContentManagerUnit() {
    // Each pointer is made only while null, so a second call keeps both caches and everything
    // already loaded in them.
    if (!NullContent) NullContent = std::make_shared<ContentManager>();
    if (!Content) Content = std::make_shared<ContentManager>();
}

ImagePtr NullImage(const ImagePtr& image) {
    if (image) return image;
    // Drawing code may run before the module initialiser in tools and tests;
    // the placeholder must still be there rather than a crash.
    if (!NullContent) NullContent = std::make_shared<ContentManager>();
    // The placeholder sits in NullContent, so it is loaded once and adds no entry to Content.
    return NullContent->GetImage("kestrum-framework/images/test.png", nullptr, LoadFlags);
}

FontPtr NullFont(const FontPtr& font) {
    if (font) return font;
    if (!NullContent) NullContent = std::make_shared<ContentManager>();
    // The shader passed is null, so GetFont picks the platform's "font" shader, and every null
    // font maps to this one cached placeholder.
    return NullContent->GetFont("kestrum-framework/fonts/arial.ttf", 16, nullptr);
}

}  // namespace kestrum::framework::contentmanager
