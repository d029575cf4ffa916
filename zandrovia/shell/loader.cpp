// Zandrovia: the loader screen and its asset script.
#include "zandrovia/shell/loader.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <future>
#include <iterator>
#include <utility>
#include <vector>

#include "kestrum-framework/assetpath.h"
#include "kestrum-framework/contentmanager.h"
#include "kestrum-framework/gfx.h"
#include "kestrum-framework/taskmanager.h"
#include "kestrum-gui/gui.h"
#include "kestrum-scenegraph/camera.h"
#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/layersprite.h"
#include "kestrum-scenegraph/scene.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/thread.h"
#include "zandrovia/constants.h"
#include "zandrovia/effects/pooledemitter.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/shell/preparation.h"
#include "zandrovia/shell/spriteatlas.h"
#include "zandrovia/zandrovia.h"

// What the Game screen takes from the content caches as it sets up and
// plays its levels: the fonts of its texts (banners, hints, points, the
// HUD, the keyboards, the credits and the dialog) and the pictures of its
// GUI, its pointer, its trails and its pick-ups. The loader loads them
// beside its steps, on a thread of their own (rasterising the largest font
// takes longer than a frame lasts; with no thread to be had, one a frame),
// records them in the caches and uploads
// them, so that the Game screen finds them ready. A font or picture that
// the Game screen asks for in its first frame must be listed here.
struct GameContentItem {
    std::shared_ptr<kestrum::framework::ContentManager> cache;
    std::string path;
    float size = 0;  // a font's size; 0 for a picture
    platform::FontPtr font;
    platform::ImagePtr image;
};

namespace {

constexpr platform::Color NoTint{0, 0, 0, 0};
constexpr platform::Color White{1, 1, 1, 1};

void PrintTime(const char* label) { platform::Log(label + std::to_string(kestrum::framework::TaskTime())); }

// A sound loaded whole, or streamed while it plays; a missing or damaged file
// has printed its line and stays null, and the game goes on without it.
platform::SoundPtr LoadSound(const std::string& path, platform::Sound::Mode mode = platform::Sound::Whole) {
    return platform::Sound::Load(path, mode);
}

}  // namespace

platform::ImagePtr LoadImage(const std::string& path) {
    platform::ImagePtr image = platform::Image::Load(path, nullptr, platform::TextureFlags::FilterMipmap);
    if (!image) {
        platform::LogImageNotFound(path);
        return nullptr;
    }
    image->Handle({0.5f, 0.5f});
    return image;
}

std::shared_ptr<PooledEmitter> LoadEmitter(const std::string& path) {
    if (!platform::TryLoadString(platform::RealPath(kestrum::framework::ResolvePath(path, "asset::")))) {
        platform::Log("Particle file not found: " + path);
    }
    return std::make_shared<PooledEmitter>(path);
}

kestrum::scenegraph::ImageArray LoadAnimation(const std::string& path, int count, platform::Color tint) {
    if (count <= 0) return nullptr;
    const auto size = static_cast<std::size_t>(count);
    std::vector<std::string> framePaths(size), diskPaths(size);
    for (std::size_t i = 0; i < size; ++i) {
        framePaths[i] = AnimationFramePath(path, static_cast<int>(i));
        diskPaths[i] = platform::RealPath(framePaths[i]);
    }
    std::vector<platform::PixmapPtr> pixmaps(size);
    for (std::size_t i = 0; i < size; ++i) pixmaps[i] = platform::Pixmap::Load(diskPaths[i]);
    auto frames = std::make_shared<std::vector<platform::ImagePtr>>(size);
    const bool tinted = !(tint == NoTint);
    for (std::size_t i = 0; i < size; ++i) {
        platform::ImagePtr frame;
        if (tinted) {
            // A missing file gives no pixmap, and MaskImage of no pixmap gives no image.
            frame = kestrum::framework::MaskImage(std::move(pixmaps[i]), tint, platform::TextureFlags::FilterMipmap);
        } else if (pixmaps[i]) {
            frame =
                std::make_shared<platform::Image>(std::move(pixmaps[i]), platform::TextureFlags::FilterMipmap, nullptr);
        }
        if (!frame) {
            platform::LogImageNotFound(framePaths[i]);
            continue;
        }
        frame->Handle({0.5f, 0.5f});
        (*frames)[i] = std::move(frame);
    }
    return frames;
}

platform::PixmapPtr Silhouette(platform::PixmapPtr pixels, platform::Color tint) {
    if (!pixels) return nullptr;
    if (!(tint == platform::Color{1, 1, 1, 1})) {
        kestrum::framework::MaskPixmap(*pixels, tint);
        return pixels;
    }
    // Opaque white where the frame shows: one channel holds it.
    auto white = std::make_shared<platform::Pixmap>(pixels->Width(), pixels->Height(), platform::Pixmap::Alpha);
    const std::uint8_t* in = pixels->Data();
    std::uint8_t* out = white->Data();
    for (std::size_t i = 0; i < white->Bytes(); ++i) out[i] = in[i * 4 + 3] != 0 ? 255 : 0;
    return white;
}

kestrum::scenegraph::ImageArray LazyAnimation(const std::string& path, int count, platform::Color tint, int flags) {
    if (count <= 0) return nullptr;
    auto frames = std::make_shared<std::vector<platform::ImagePtr>>(static_cast<std::size_t>(count));
    const bool tinted = !(tint == NoTint);
    for (int i = 0; i < count; ++i) {
        const std::string framePath = AnimationFramePath(path, i);
        const platform::Vec2i size = platform::Pixmap::Size(framePath);
        if (size.x <= 0 || size.y <= 0) {
            platform::LogImageNotFound(framePath);
            continue;
        }
        // Measured once here; the source decodes the file when the frame is needed.
        platform::ImagePtr frame = platform::Image::FromSource(
            size.x, size.y,
            [framePath, tint, tinted] {
                platform::PixmapPtr pixels = platform::Pixmap::Load(framePath);
                return tinted ? Silhouette(std::move(pixels), tint) : pixels;
            },
            flags);
        frame->Handle({0.5f, 0.5f});
        (*frames)[static_cast<std::size_t>(i)] = std::move(frame);
    }
    return frames;
}

namespace {

// The animations in the order the loader's steps load them. The kinds the
// game layer draws among each other (ships, enemies, tanks, crushers, men
// and pick-ups, with their flash sets, and the shield, the launcher's foot
// and the muzzle flashes, single images) are packed onto the fleet's atlas
// pages, so that they draw in few batches. The two bosses come on their own
// and keep a texture per frame, measured here and decoded and uploaded only
// for the levels they appear in (levels.cpp): a page of theirs would be
// uploaded whole when one first appears, or held in memory by games that
// never meet one. A boss is drawn at the scale given (null: 1), which
// decides whether its frames need mipmaps.
struct Animation {
    const char* path;
    int count;
    ImageArray* frames;
    ImageArray* ghosts;
    bool packed;
    bool single = false;
    const float* scale = nullptr;
    // Where a single picture goes (in place of frames).
    platform::ImagePtr* image = nullptr;
};
const Animation animations[22] = {
    {"asset::sprites/cargo/", 20, &CargoFrames, &CargoGhostFrames, true},
    {"asset::sprites/hunter/", 21, &HunterFrames, &HunterGhostFrames, true},
    {"asset::sprites/player/", 16, &PlayerFrames, &PlayerGhostFrames, true},
    {"asset::sprites/launcher/", 18, &LauncherFrames, &LauncherGhostFrames, true},
    {"asset::sprites/rocket/", 16, &RocketFrames, &RocketGhostFrames, true},
    {"asset::sprites/saucer/", 26, &SaucerFrames, &SaucerGhostFrames, false, false, &SaucerScale},
    {"asset::sprites/sawcer/", 25, &SawcerFrames, &SawcerGhostFrames, true},
    {"asset::sprites/spider/frame.png", 66, &SpiderFrames, &SpiderGhostFrames, false},
    {"asset::sprites/tank/top/", 36, &TankTopFrames, &TankTopGhostFrames, true},
    {"asset::sprites/tank/wheels/", 24, &TankWheelFrames, &TankWheelGhostFrames, true},
    {"asset::sprites/crusher/", 50, &CrusherFrames, nullptr, true},
    {"asset::sprites/man/frame.png", 32, &ManFrames, nullptr, true},
    {"asset::sprites/pickups/laser/frame.png", 20, &LaserPickupFrames, nullptr, true},
    {"asset::sprites/pickups/nuke/frame.png", 20, &NukePickupFrames, nullptr, true},
    {"asset::sprites/shield.png", 1, nullptr, nullptr, true, true, nullptr, &ShieldImage},
    {"asset::sprites/pickups/shield/frame.png", 20, &ShieldPickupFrames, nullptr, true},
    {"asset::sprites/pickups/powerup/frame.png", 20, &PowerUpPickupFrames, nullptr, true},
    {"asset::sprites/pickups/tracker/frame.png", 20, &TrackerPickupFrames, nullptr, true},
    {"asset::sprites/foot.png", 1, nullptr, nullptr, true, true, nullptr, &FootImage},
    {"asset::sprites/spark_blue.png", 1, nullptr, nullptr, true, true, nullptr, &SparkBlueImage},
    {"asset::sprites/spark_purple.png", 1, nullptr, nullptr, true, true, nullptr, &SparkPurpleImage},
    {"asset::sprites/spark_red.png", 1, nullptr, nullptr, true, true, nullptr, &SparkRedImage},
};

// The path of an animation's frames: a path ending in "/" is a folder
// holding SpriteSet + "frame.png".
std::string FramesPath(const Animation& a) {
    const std::string path = a.path;
    return !a.single && path.back() == '/' ? path + SpriteSet + "frame.png" : path;
}

// The fleet's animations, and the place of animation n among them.
std::vector<SpriteAtlas::Animation> FleetAnimations() {
    std::vector<SpriteAtlas::Animation> members;
    for (const Animation& a : animations) {
        if (a.packed) members.push_back({FramesPath(a), a.count, a.ghosts != nullptr, a.single});
    }
    return members;
}

std::size_t FleetPlace(std::size_t n) {
    std::size_t place = 0;
    for (std::size_t k = 0; k < n; ++k) place += animations[k].packed;
    return place;
}

// The least scale on screen of a picture drawn at scale in the view of the camera.
float OnScreen(const kestrum::scenegraph::Camera& camera, float scale) {
    return scale * std::min(camera.Scale.x, camera.Scale.y) * camera.Zoom;
}

std::vector<GameContentItem> GameContent() {
    const auto& content = kestrum::framework::Content;
    const auto& gui = kestrum::gui::GuiContent;
    std::vector<GameContentItem> list;
    const auto font = [&](const auto& cache, const std::string& path, float size) {
        list.push_back({cache, path, size, nullptr, nullptr});
    };
    const auto picture = [&](const std::string& path) { list.push_back({content, path, 0, nullptr, nullptr}); };
    for (const float size : {128.0f, 64.0f, 28.0f}) font(content, TextFont, size);
    for (const float size : {21.0f, 30.0f}) font(content, TitleFont, size);
    for (const float size : {32.0f, 64.0f}) font(gui, TextFont, size);
    for (const float size : {16.0f, 21.0f, 32.0f}) font(gui, TitleFont, size);
    for (const char* path : {"particles/glow480.png", "particles/glow.png", "mouse.png"}) picture(path);
    for (const char* name : {"pause_idle",
                             "pause_down",
                             "window",
                             "sound_normal",
                             "sound_mouseover",
                             "sound_normal_off",
                             "sound_mouseover_off",
                             "music_normal",
                             "music_mouseover",
                             "music_normal_off",
                             "music_mouseover_off",
                             "restart_normal",
                             "restart_mouseover",
                             "reset_game_normal",
                             "reset_game_mouseover",
                             "resume_normal",
                             "resume_mouseover",
                             "homepage_button",
                             "homepage_button_mouseover",
                             "facebook_button",
                             "facebook_button_mouseover",
                             "twitter_button",
                             "twitter_button_mouseover",
                             "eye",
                             "korvello",
                             "dialog_window",
                             "dialog_button"}) {
        picture(std::string("gui/") + name + ".png");
    }
    return list;
}

// Loads the item; touches no cache, so it may run on another thread.
void LoadContentItem(GameContentItem& item) {
    if (item.size > 0) {
        item.font = kestrum::framework::ContentManager::LoadFont(item.path, item.size);
    } else {
        item.image = kestrum::framework::ContentManager::LoadImage(item.path);
    }
}

std::vector<GameContentItem> LoadContent(std::vector<GameContentItem> list) {
    for (GameContentItem& item : list) LoadContentItem(item);
    return list;
}

// Every picture and font the caches hold, queued for upload.
void QueueCachedContent() {
    for (const auto& cache : {kestrum::framework::Content, kestrum::gui::GuiContent, kestrum::framework::NullContent}) {
        if (!cache) continue;
        for (int i = 0; i < cache->ImageCount; ++i) PendingUploads.Add(cache->ImageAt(i));
        for (int i = 0; i < cache->FontCount; ++i) {
            if (const platform::FontPtr font = cache->FontAt(i)) PendingUploads.Add(font->Atlas());
        }
    }
}

platform::ImagePtr Queued(platform::ImagePtr image) {
    PendingUploads.Add(image);
    return image;
}

}  // namespace

Loader::Loader() {
    Scene = std::make_shared<kestrum::scenegraph::Scene>(Manager());
    const auto camera = kestrum::scenegraph::Camera::New(Scene.get());
    camera->SetVirtualWidth(ViewSize.x);
    const auto layer = kestrum::scenegraph::Layer::New(Scene.get());
    Splash_ =
        platform::Image::Load("asset::loader.jpg", nullptr, platform::TextureFlags::ForScale(OnScreen(*camera, 1)));
    if (!Splash_) platform::LogImageNotFound("asset::loader.jpg");
    const auto sprite = kestrum::scenegraph::LayerSprite::New(layer.get(), Splash_);
    sprite->Location(
        {static_cast<float>(camera->VirtualWidth()) * 0.5f, static_cast<float>(camera->VirtualHeight()) * 0.5f});
    // The bosses are drawn in the Game screen's view, of the same window.
    ViewScale_ = OnScreen(*camera, 1);

    // The fleet's pages are laid out from their frames' file headers, and
    // their GPU memory made, before the first frame: the driver clears the
    // memory of a page as it makes it, longer than a frame lasts, and
    // nothing is on the screen yet to stutter. Everything on the pages is
    // drawn at scale 1 (globals.h): mipmaps only where the window shows the
    // view smaller than its size.
    Fleet_ = std::make_unique<SpriteAtlas>(FleetAnimations(), platform::TextureFlags::ForScale(ViewScale_));
    for (const auto& page : Fleet_->Pages()) page->GetTexture()->Reserve();
}

Loader::~Loader() {
    // The content's thread reads the files and fonts that go with the loader.
    if (ContentLoading_.valid()) ContentLoading_.wait();
}

void Loader::OnUpdate() {
    Scene->Update();
    if (platform::Keyboard().KeyHit(platform::Key::Escape)) {
        if (platform::AppInstance* app = platform::AppInstance::Instance()) app->Terminate();
    }
}

void Loader::OnStop() {
    // Nothing shows the splash again.
    if (Splash_) Splash_->Discard();
}

void Loader::OnRender(platform::Canvas& canvas) {
    LoaderScreen::OnRender(canvas);
    Prepare_();
    // From the first step's frame on: the first frame puts the splash on
    // the screen, the second opens the sound device.
    if (Loaded > 0) RunPendingUploads(LoaderUploadTime);
    Scene->Draw(canvas);
    canvas.Flush();
    const int width = Manager() ? Manager()->Width() : canvas.Width();
    kestrum::framework::DrawProgressBar(canvas, static_cast<int>(width * 0.5), 16, static_cast<int>(width * 0.5), 2,
                                        Loaded, Steps, {0, 0.5f, 0, 1}, {0, 1, 0, 1}, 0.5f, 0.5f);
}

void Loader::Prepare_() {
    if (!ContentStarted_) {
        ContentStarted_ = true;
        // The first level's backdrop, and the Game screen's fonts and pictures.
        PrepareBackdrop();
        ContentLoading_ =
            platform::StartThread([list = GameContent()]() mutable { return LoadContent(std::move(list)); });
        // With no thread to be had they load here instead, one a frame.
        if (!ContentLoading_.valid()) ContentHere_ = GameContent();
    }
    if (ContentLoaded_) return;
    if (ContentLoading_.valid()) {
        if (ContentLoading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            AddContent_(ContentLoading_.get());
        }
    } else {
        if (ContentNext_ < ContentHere_.size()) LoadContentItem(ContentHere_[ContentNext_++]);
        if (ContentNext_ == ContentHere_.size()) AddContent_(std::move(ContentHere_));
    }
}

void Loader::AddContent_(std::vector<GameContentItem> items) {
    for (const GameContentItem& item : items) {
        if (item.size > 0) {
            item.cache->AddFont(item.font, item.path, item.size);
        } else if (item.image) {
            item.cache->AddImage(item.image, item.path);
        }
    }
    // The placeholder font, which a text without a font of its own draws with.
    kestrum::framework::NullFont(nullptr);
    QueueCachedContent();
    ContentLoaded_ = true;
}

void Loader::FinishPreparation_() {
    // The frames of the steps normally leave nothing to do here; on a slow
    // machine the rest is done in this frame, so that the Game screen
    // follows the last step as it always does and finds everything ready.
    if (ContentLoading_.valid()) ContentLoading_.wait();
    while (!ContentLoaded_) Prepare_();
    // What the steps loaded through the caches since they were queued (the emitters' pictures).
    QueueCachedContent();
    PendingUploads.Run(LONG_MAX);
}

void Loader::OnLoad() {
    using platform::Color;
    if (DebugPrints && Step()) PrintTime("MUSIC LOADING.... ");
    // The music streams: decoding it whole would hold the loader up for a
    // long frame and keep minutes of samples in memory.
    if (Step()) Music = LoadSound("asset::music/technosonavista.ogg", platform::Sound::Streamed);
    if (Step() && DebugPrints) platform::Log("DPI hor: " + std::to_string(GetDisplayDpi()));
    if (DebugPrints && Step()) PrintTime("LOADING.... ");
    if (Step()) BonusSound = LoadSound("asset::sfx/bonus.wav");
    if (Step()) Explosion1Sound = LoadSound("asset::sfx/explosion1.wav");
    if (Step()) Explosion2Sound = LoadSound("asset::sfx/explosion2.wav");
    if (Step()) ImpactSound = LoadSound("asset::sfx/impact.wav");
    if (Step()) Laser1Sound = LoadSound("asset::sfx/laser1.wav");
    if (Step()) Laser2Sound = LoadSound("asset::sfx/laser2.wav");
    if (Step()) PickupSound = LoadSound("asset::sfx/pickup.wav");
    if (Step()) Shoot1Sound = LoadSound("asset::sfx/shoot1.wav");
    if (Step()) Shoot2Sound = LoadSound("asset::sfx/shoot2.wav");
    if (Step()) WarningSound = LoadSound("asset::sfx/warning.wav");
    if (Step()) WhooshSound = LoadSound("asset::sfx/whoosh.wav");
    if (DebugPrints && Step()) PrintTime("LOAD MID0 ");
    // In the order of the Voice names.
    static const char* const voices[Voice::Count] = {"powerup", "laser",    "tracker", "shield",
                                                     "nuke",    "welldone", "gratz"};
    for (std::size_t v = 0; v < Voice::Count; ++v) {
        if (Step()) Voices[v] = LoadSound(std::string("asset::sfx/voices/") + voices[v] + ".ogg");
    }
    if (Step()) ExplosionEmitter = LoadEmitter("particles/explosion.txt");
    if (Step()) SmokeEmitter = LoadEmitter("particles/smoke.txt");
    if (Step()) DustEmitter = LoadEmitter("particles/dust.txt");
    if (DebugPrints && Step()) PrintTime("LOAD MID1 ");

    // The pages are uploaded once the last animation is on them, a slice a
    // frame; the bosses' frames are only measured here.
    const auto bossFlags = [&](const Animation& a) {
        return platform::TextureFlags::ForScale(ViewScale_ * (a.scale ? *a.scale : 1.0f));
    };
    auto frames = [&](std::size_t n) {
        const Animation& a = animations[n];
        if (!a.packed) return LazyAnimation(FramesPath(a), a.count, NoTint, bossFlags(a));
        const std::size_t place = FleetPlace(n);
        return Fleet_->Frames(place, NoTint);
    };
    auto ghosts = [&](std::size_t n) {
        const Animation& a = animations[n];
        if (!a.packed) return LazyAnimation(FramesPath(a), a.count, White, bossFlags(a));
        const std::size_t place = FleetPlace(n);
        return Fleet_->Flash(place, *a.frames, White);
    };
    // A single image of the fleet (null, after "Image not found: ", when it cannot be loaded).
    auto image = [&](std::size_t n) -> platform::ImagePtr {
        const ImageArray loaded = frames(n);
        return loaded ? loaded->front() : nullptr;
    };
    // Animation n into its global: its frames, or its single picture.
    auto load = [&](std::size_t n) {
        const Animation& a = animations[n];
        if (a.image) {
            *a.image = image(n);
        } else {
            *a.frames = frames(n);
        }
    };
    for (std::size_t n = 0; n < 10; ++n) {
        if (Step()) load(n);
    }
    if (DebugPrints && Step()) PrintTime("LOAD MID2 ");
    for (std::size_t n = 0; n < 10; ++n) {
        if (Step()) *animations[n].ghosts = ghosts(n);
    }
    if (DebugPrints && Step()) PrintTime("LOAD MID3 ");
    for (std::size_t n = 10; n < 18; ++n) {
        if (Step()) load(n);
    }
    if (DebugPrints && Step()) PrintTime("LOAD MID4 ");
    if (Step()) load(18);
    if (Step()) LaserRedImage = Queued(LoadImage("asset::sprites/laser_red.png"));
    if (Step()) LaserGreenImage = Queued(LoadImage("asset::sprites/laser_green.png"));
    if (Step()) PlayerBulletImage = Queued(LoadImage("asset::sprites/player_bullet.png"));
    if (Step()) PurpleBulletImage = Queued(LoadImage("asset::sprites/purple_bullet.png"));
    if (Step()) load(19);
    if (Step()) load(20);
    if (Step()) {
        load(21);
        // The last animation of the fleet: its pages are complete.
        Fleet_->Seal();
        for (const auto& page : Fleet_->Pages()) PendingUploads.Add(page);
    }
    if (Step()) SpiderBulletImage = Queued(LoadImage("asset::sprites/spider_bullet.png"));
    if (Step()) {
        TankBulletImage = Queued(LoadImage("asset::sprites/tank_bullet.png"));
        FinishPreparation_();
    }
    if (DebugPrints && Step()) PrintTime("LOAD ENDE ");
}
