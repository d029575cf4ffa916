// Zandrovia: the game module's start-up, the main window and the Game screen.
#include "zandrovia/zandrovia.h"

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <string>

#include "kestrum-framework/contentmanager.h"
#include "kestrum-framework/framework.h"
#include "kestrum-framework/gfx.h"
#include "kestrum-framework/input.h"
#include "kestrum-framework/taskmanager.h"
#include "kestrum-gui/gui.h"
#include "kestrum-gui/guilayer.h"
#include "kestrum-scenegraph/camera.h"
#include "kestrum-scenegraph/collisionmonitor.h"
#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/scene.h"
#include "kestrum-scenegraph/scenegraph.h"
#include "kestrum-scenegraph/scoresystem.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/system.h"
#include "platform/text.h"
#include "zandrovia/constants.h"
#include "zandrovia/effects/batchsorter.h"
#include "zandrovia/effects/pooledparticle.h"
#include "zandrovia/effects/scoremessage.h"
#include "zandrovia/effects/screenshake.h"
#include "zandrovia/effects/trailparticle.h"
#include "zandrovia/enemies/attackerbullet.h"
#include "zandrovia/enemies/enemies.h"
#include "zandrovia/enemies/tankbullet.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/levels.h"
#include "zandrovia/localization/localization.h"
#include "zandrovia/objectkind.h"
#include "zandrovia/shell/loader.h"
#include "zandrovia/shell/preparation.h"
#include "zandrovia/shell/scoreservice.h"
#include "zandrovia/soundscheduler.h"
#include "zandrovia/squadron/laser.h"
#include "zandrovia/squadron/player.h"
#include "zandrovia/squadron/playerbullet.h"
#include "zandrovia/squadron/targeting.h"
#include "zandrovia/taskscheduler.h"
#include "zandrovia/ui/dialog.h"
#include "zandrovia/ui/notices.h"
#include "zandrovia/ui/togglebox.h"

namespace {

// The root of the current GUI mode, or null when GuiMode names none.
kestrum::gui::GuiLayer* LiveGuiRoot() {
    // A GuiMode outside GuiRoots' range, negative values included, gives null, and every caller
    // then skips the GUI update, draw or key event.
    if (GuiMode < 0 || GuiMode >= static_cast<int>(GuiRoots.size())) return nullptr;
    return GuiRoots[static_cast<std::size_t>(GuiMode)].get();
}

}  // namespace

// --- Game: set-up -------------------------------------------------------------

void Game::RunOnce() {
    using kestrum::scenegraph::Layer;
    if (DebugPrints) platform::Log("########runonce.....");
    // The system pointer stays hidden for the whole run; the MousePointer image takes its place.
    platform::Mouse().PointerVisible(false);
    GameScene = std::make_shared<kestrum::scenegraph::Scene>(Manager());
    GameScene->CollisionMonitor = std::make_shared<kestrum::scenegraph::CollisionMonitor>();
    GameCamera = kestrum::scenegraph::Camera::New(GameScene.get());
    // Only the virtual height is fixed, to ViewSize.y. The virtual width is the camera's own, and
    // it is read back below for the cells and the start spots.
    GameCamera->SetVirtualHeight(ViewSize.y);
    if (DebugPrints) platform::Log("Camera VWidth:" + std::to_string(GameCamera->VirtualWidth()));
    // One cell holds the whole view.
    const int cell = std::max(GameCamera->VirtualWidth(), GameCamera->VirtualHeight());
    // Each of the five layer globals is replaced by a fresh layer of the new scene with that cell
    // size.
    for (std::shared_ptr<Layer>* layer : {&BackgroundLayer, &GameLayer, &BulletsLayer, &EffectsLayer, &FrontLayer}) {
        *layer = Layer::New(GameScene.get());
        (*layer)->TileSize({cell, cell});
    }
    // Shots and effects are drawn grouped by blend mode and image, so they batch.
    const auto sorter = std::make_shared<BatchSorter>();
    // Both layers share the same sorter instance.
    BulletsLayer->Sorter = sorter;
    EffectsLayer->Sorter = sorter;
    // The pools are filled once, with fixed sizes: 14 tank shots, 8 attacker shots and 18 player
    // shots in the bullets layer, and 16 trail particles in the effects layer.
    TankBullet::FillPool(BulletsLayer.get(), 14);
    AttackerBullet::FillPool(BulletsLayer.get(), 8);
    PlayerBullet::FillPool(BulletsLayer.get(), 18);
    TrailParticle::FillPool(EffectsLayer.get(), 16, kestrum::framework::Content->GetImage("particles/glow480.png"));
    FillParticlePool(EffectsLayer.get());
    CameraShake = std::make_shared<ScreenShake>(GameCamera);
    PlayerLaser = Laser::New(EffectsLayer.get());

    const float vw = static_cast<float>(GameCamera->VirtualWidth());
    const float vh = static_cast<float>(GameCamera->VirtualHeight());
    // There are 14 spots in two rows of seven, at x = k/8 of the width for k = 1 to 7. Indices 0
    // to 6 sit at 15% of the height and indices 7 to 13 at 30%. With a width of 800, k = 1 gives x
    // = 100 at both index 0 and index 7.
    StartSpots.assign(14, {});
    for (int k = 1; k <= 7; ++k) {
        const int x = static_cast<int>(vw * (static_cast<float>(k) / 8.0f));
        StartSpots[static_cast<std::size_t>(k - 1)] = {x, static_cast<int>(vh * 0.15f)};
        StartSpots[static_cast<std::size_t>(k) + 6] = {x, static_cast<int>(vh * 0.3f)};
    }

    // StartMusic_ runs after InitGui_ so that MusicOn() reads the menu's music toggle rather than
    // the default of on that applies while no toggle exists.
    InitGui_();
    StartMusic_();
}

void Game::StartMusic_() {
    // Any playing channel is stopped first, so a restart always plays from the beginning and two
    // tracks never overlap.
    if (MusicChannel) MusicChannel->Stop();
    // The flag is cleared before the early return, so music that is missing or switched off leaves
    // no retry pending.
    MusicBeforeDevice_ = false;
    if (!Music || !MusicOn()) return;
    MusicChannel = Music->Play(true);
    // Music started before the sound device is available sets this flag. OnUpdate then calls
    // StartMusic_ once more when the device appears, unless the window is minimised.
    MusicBeforeDevice_ = !platform::AudioDevice::Instance().Available();
}

// --- Game: the frame ----------------------------------------------------------

void Game::OnUpdate() {
    // Mouse state is read first, because the pointer root's update later in this frame reads
    // MouseReleased.
    ReadInput_();
    // The attacker count feeds the level-end test further down in the same frame.
    AttackersLeft = CountAttackers(GameLayer.get());

    // The confirmation dialog of the pause menu (a reset of the progress).
    PollResetDialog();
    // The hall of fame's download and the score's post, which the frame never waits for.
    UpdateScoreService();

    // The sound toggle sets the scheduler's volume to either 1 or 0.
    if (GameSoundScheduler) GameSoundScheduler->Update(SoundOn() ? 1.0f : 0.0f, true);
    if (GameScheduler) GameScheduler->Update(true);
    if (CameraShake) CameraShake->Update();
    if (GameScene) GameScene->Update();
    kestrum::gui::GuiLayer* liveRoot = LiveGuiRoot();
    if (liveRoot) liveRoot->Update();

    // The music switch restarts the music from its beginning, or stops it.
    // Its one-frame flag counts only right after its menu ran: a menu closed
    // in the frame of the click keeps the flag until it runs again.
    if (liveRoot && MusicToggle && MusicToggle->Released && MusicToggle->Layer() == liveRoot) StartMusic_();
    // The sound device opens beside the loader and play, and may come only
    // after the music began (a slow sound server).
    if (MusicBeforeDevice_ && !Minimised_ && platform::AudioDevice::Instance().Available()) StartMusic_();
    // The pointer root updates in every GUI mode, after the live root.
    if (MousePointerRoot) MousePointerRoot->Update();
    UpdateNotices();

    // A wave cleared during play ends the level. If levelIndex equals LevelCount the game is
    // completed; otherwise the state becomes level-up. GameStates_ acts on the new state in this
    // same frame.
    if (gameState == STATE_PLAY && AttackersLeft == 0) {
        gameState = levelIndex == LevelCount ? STATE_COMPLETED : STATE_LEVEL_UP;
    }
    GameStates_();
    Swipe_();

    // A ship just made current is filed again, after the others of its cell.
    if (PendingPlayer) {
        // The ship is given back the layer it already has, and the pointer is then cleared, so
        // this re-filing happens only once per change.
        PendingPlayer->Layer(PendingPlayer->Layer());
        PendingPlayer = nullptr;
    }

    // Targeting, the laser and the flash's fade all stand still while the clock is halted. Flash
    // drops by 0.01 per frame, so from 1 it takes about 100 frames to fade.
    if (!kestrum::framework::TasksHalted()) {
        UpdateClosestLaserTarget(GameLayer.get());
        UpdateClosestLaserTarget(BulletsLayer.get());
        UpdateClosestTrackerTarget(GameLayer.get());
        UpdateLaser();
        if (Flash > 0) Flash -= 0.01f;
    }

    // Pictures needed soon (the next backdrop, a level's bosses), a slice a frame.
    RunPendingUploads(PlayUploadTime);

    // Escape and the cheat keys run last, after the whole frame has updated.
    Escape_();
    CheatKeys_();
}

void Game::ReadInput_() {
    MousePressed = platform::Mouse().ButtonPressed(1);
    MouseReleased = platform::Mouse().ButtonReleased(1);
}

void Game::Escape_() {
    // Escape while the clock runs saves and quits the app. While the clock is paused, whether from
    // the pause menu or after a minimise, it resumes play instead, like ClosePauseMenu.
    if (!platform::Keyboard().KeyHit(platform::Key::Escape)) return;
    if (!kestrum::framework::TasksPaused()) {
        SaveState();
        if (platform::AppInstance* app = platform::AppInstance::Instance()) app->Terminate();
    } else {
        GuiMode = GUI_MODE_PLAY;
        kestrum::framework::SetTasksPaused(false);
    }
}

void Game::CheatKeys_() {
    // keyS needs either the GUI editor or the cheat keys. With the editor on, it logs a snapshot
    // of the pause menu root; with cheats on, it also shakes the camera further down.
    const bool keyS = (GuiEditor || CheatKeys) && platform::Keyboard().KeyHit('s');
    if (GuiEditor && keyS && GuiRoots[GUI_MODE_PAUSE]) platform::Log(GuiRoots[GUI_MODE_PAUSE]->Snapshot());
    if (!CheatKeys) return;
    platform::KeyboardDevice& keys = platform::Keyboard();
    // Fingers count only while touch is active: two fingers act like Space and three like 'r'.
    const int fingers = kestrum::framework::TouchActive() ? kestrum::framework::TouchCount() : 0;
    if (keys.KeyHit(platform::Key::Space) || fingers == 2) {
        Fade = 0;
        gameState = STATE_LEVEL_UP + 3;
    }
    if (keys.KeyHit('g')) gameState = STATE_GAME_OVER;
    if (keys.KeyHit('n')) {
        Nuke();
        // 'n' nukes the screen and adds 100000 to the score.
        Score += 100000;
    }
    if (keys.KeyHit('p')) kestrum::framework::ToggleTasksFrozen();
    if (keys.KeyHit('r') || fingers == 3) gameState = STATE_NEW_GAME;
    if (keyS && CameraShake) CameraShake->Shake(250, 0.9f);
}

void Game::Swipe_() {
    // When the left button is up, SwipeLast resets to (0, 0), which marks that no drag is in
    // progress.
    if (!platform::Mouse().ButtonDown(1)) {
        SwipeLast = {0, 0};
        return;
    }
    if (!CameraShake) return;
    // Through the camera at rest: the shake moves the picture, not the hand.
    const platform::Vec2f location = CameraShake->SteadyMouseLocation(GameLayer.get());
    // The first sample of a drag, and any sample while the clock is halted, only records the
    // location. This keeps the ship from getting a jump measured from (0, 0).
    if ((SwipeLast.x == 0 && SwipeLast.y == 0) || kestrum::framework::TasksHalted()) {
        SwipeLast = location;
        return;
    }
    const platform::Vec2f delta = location - SwipeLast;
    // A quarter of the frame's movement is added to the velocity, so a drag of 40 units adds 10.
    // This happens only while the current ship exists and is enabled.
    if (CurrentPlayer && CurrentPlayer->Enabled()) CurrentPlayer->Velocity = CurrentPlayer->Velocity + delta * 0.25f;
    SwipeLast = location;
}

void Game::OnRender(platform::Canvas& canvas) {
    // Drawing goes in this order: the scene, the white flash, the black fade, the live GUI root,
    // and the pointer last so it is on top.
    if (GameScene) GameScene->Draw(canvas);
    if (Flash > 0) kestrum::framework::DrawFade(canvas, 1 - Flash, {1, 1, 1, 0.5f});
    kestrum::framework::DrawFade(canvas, Fade, {0, 0, 0, 1});
    if (kestrum::gui::GuiLayer* root = LiveGuiRoot()) root->Draw(canvas);
    if (MousePointerRoot) MousePointerRoot->Draw(canvas);
    // The debug overlay draws one line per particle counter, starting at y = 8 and stepping by the
    // font height. Without a font, every line lands at y = 8.
    if (DebugPrints) {
        const platform::FontPtr font = kestrum::framework::NullFont(canvas.Font());
        canvas.Font(font);
        canvas.BlendMode(platform::BlendMode::Alpha);
        canvas.Color({1, 1, 1, 1});
        float y = 8;
        for (const int count : ParticleCounts) {
            canvas.DrawText("counter: " + std::to_string(count), 8, y);
            y += font ? font->Height() : 0;
        }
    }
}

void Game::OnWindowEvent(platform::WindowEvent& event) {
    switch (event.type) {
        case platform::WindowEvent::Minimized:
            // Repeated minimise events are ignored, so PausedBeforeMinimise keeps the state from
            // before the first one.
            if (Minimised_) break;
            Minimised_ = true;
            if (Music && MusicChannel) MusicChannel->Paused(true);
            // The clock stands still while minimised, music or not: the
            // waves and messages must not run on unseen.
            PausedBeforeMinimise = kestrum::framework::TasksPaused();
            kestrum::framework::SetTasksPaused(true);
            break;
        case platform::WindowEvent::Restored:
            if (!Minimised_) break;
            Minimised_ = false;
            if (Music && MusicChannel) MusicChannel->Paused(false);
            // Restoring puts back the pause state from before the minimise, so a game minimised
            // from the pause menu comes back still paused.
            kestrum::framework::SetTasksPaused(PausedBeforeMinimise);
            break;
        // Closing the window saves the state, as Escape does before it quits.
        case platform::WindowEvent::Close: SaveState(); break;
        default: break;
    }
}

void Game::OnKeyEvent(platform::KeyEvent& event) {
    // Key events go to the live GUI root and to the pointer root; OnMouseEvent sends mouse events
    // only to the pointer root.
    if (kestrum::gui::GuiLayer* root = LiveGuiRoot()) root->SendKeyEvent(event);
    if (MousePointerRoot) MousePointerRoot->SendKeyEvent(event);
}

void Game::OnMouseEvent(platform::MouseEvent& event) {
    if (MousePointerRoot) MousePointerRoot->SendMouseEvent(event);
}

// --- The main window ----------------------------------------------------------

MainWindow::MainWindow(const std::string& title, int width, int height, int flags)
    : ScreenManager(title, width, height, flags) {
    ClearColor({0, 0, 0, 1});
    // The Game screen is built here but reached through the loader, which receives it as its next
    // screen.
    GameScreen = std::make_shared<Game>();
    Loader_ = std::make_unique<Loader>();
    Loader_->NextScreen(GameScreen.get());
    // A non-empty ZANDROVIA_FRAME_DUMP turns on frame dumping into that folder. A trailing slash
    // is added, so "out" becomes "out/", and screens.txt is emptied at the start.
    if (const char* folder = std::getenv("ZANDROVIA_FRAME_DUMP"); folder && *folder) {
        DumpFolder_ = folder;
        if (!platform::EndsWith(DumpFolder_, "/")) DumpFolder_ += "/";
        platform::SaveString("", DumpFolder_ + "screens.txt");
    }
}

MainWindow::~MainWindow() = default;

void MainWindow::OnRender(platform::Canvas& canvas) {
    // The screen that this frame runs (a hand-over made while rendering
    // shows from the next frame on).
    const bool game = CurrentScreen() == GameScreen.get();
    ScreenManager::OnRender(canvas);
    if (DumpFolder_.empty()) return;
    ++Frame_;
    // Every frame's top strip (where the progress bar is), and whole frames
    // now and then: whole frames are slow to encode.
    char name[32];
    // %03d pads the frame number to at least three digits: frame 7 gives "top007.png" and frame
    // 1234 gives "top1234.png".
    std::snprintf(name, sizeof name, "top%03d.png", Frame_);
    if (const auto strip = canvas.CopyPixmap({0, 0, Width(), 32})) strip->Save(DumpFolder_ + name);
    // Whole frames are saved on frames 1, 17, 33 and so on, and on every frame the Game screen
    // runs.
    if (Frame_ % 16 == 1 || game) {
        std::snprintf(name, sizeof name, "frame%03d.png", Frame_);
        if (const auto pixels = canvas.CopyPixmap({0, 0, Width(), Height()})) pixels->Save(DumpFolder_ + name);
    }
    char line[48];
    std::snprintf(line, sizeof line, "%d %s\n", Frame_, game ? "game" : "loader");
    // The log is rewritten whole each frame: its old text is loaded, the new line is appended, and
    // the result is saved again.
    platform::SaveString(platform::LoadString(DumpFolder_ + "screens.txt") + line, DumpFolder_ + "screens.txt");
    // With dumping on, the app ends after the Game screen's second rendered frame.
    if (game && ++GameFrames_ >= 2) {
        if (platform::AppInstance* app = platform::AppInstance::Instance()) app->Terminate();
    }
}

namespace {
// InitGameModule has run (since the process began, or since EndGameForTests).
bool ModuleStarted = false;
}  // namespace

void InitGameModule() {
    // The guard makes a second call do nothing until EndGameForTests clears the flag.
    if (ModuleStarted) return;
    ModuleStarted = true;
    // The framework, GUI and scene graph modules are set up first, then the game's own files, the
    // localization and the pooled particles.
    kestrum::framework::InitFrameworkModule();
    kestrum::gui::InitGuiModule();
    kestrum::scenegraph::InitScenegraphModule();
    InitConstantsFile();
    InitGlobalsFile();
    InitPlayerFile();
    InitLevelsFile();
    morvane::locale::InitLocalizationModule();
    InitPooledParticles();
}

namespace {
// This holds an app instance only when none existed before StartGame, so an instance set up
// elsewhere is never replaced.
std::unique_ptr<platform::AppInstance> OwnApp;
}

void StartGame() {
    InitGameModule();
    if (!platform::AppInstance::Instance()) OwnApp = std::make_unique<platform::AppInstance>();
    platform::AudioDevice::Instance().MasterVolume(MixVolume);
    Prefs = std::make_shared<kestrum::framework::Config>();
    // The preferences text is parsed into a fresh Config on each start.
    Prefs->Parse(LoadPrefsText());
    // The language is detected before the translation loads, so Load gets the detected code.
    Language = DetectLanguage();
    morvane::locale::LocInstance->Load("asset::translation.json", Language);
    if (DebugPrints) platform::Log(SystemLocale + " => " + Language);
    // The window comes last; its constructor builds the Game screen and the loader.
    AppWindow = std::make_shared<MainWindow>("Zandrovia", ViewSize.x, ViewSize.y, 0);
}

void EndGameForTests() {
    StopScoreService();
    if (MusicChannel) MusicChannel->Stop();
    MusicChannel = nullptr;
    // The screens go before their window, as at the end of the process.
    GameScreen = nullptr;
    AppWindow = nullptr;
    Prefs = nullptr;
    ForgetNotices();
    // The task manager is reset before the module starts again.
    kestrum::framework::InitTaskManagerUnit();
    // Clearing the flag lets InitGameModule run its whole set-up again.
    ModuleStarted = false;
    InitGameModule();
}

int ZandroviaMain() {
    // Only the first call starts the game and runs the app's loop; later calls return 0 at once.
    static bool started = false;
    if (started) return 0;
    started = true;
    StartGame();
    platform::AppInstance::Instance()->Run();
    return 0;
}

// A locale name containing "German", "de_DE" or "de-DE" gives "de". Any other name keeps current,
// so "en_US" with current "en" stays "en".
std::string LanguageForLocale(const std::string& localeName, const std::string& current) {
    if (platform::Contains(localeName, "German") || platform::Contains(localeName, "de_DE") ||
        platform::Contains(localeName, "de-DE")) {
        return "de";
    }
    return current;
}

std::string DetectLanguage() {
    // Sets both globals, SystemLocale and Language, and returns the new Language.
    SystemLocale = QuerySystemLocale();
    Language = LanguageForLocale(SystemLocale, Language);
    return Language;
}

std::string QuerySystemLocale() { return platform::LocaleName(); }

int GetDisplayDpi() {
    const platform::AppInstance* app = platform::AppInstance::Instance();
    // Returns 0 when there is no app instance; otherwise the desktop DPI is cut to an int.
    return app ? static_cast<int>(app->DesktopDpi()) : 0;
}

// For 0 to 99999999 the prefix makes t nine characters long before trimming, and values from
// 100000000 to 999999999 already have nine digits. For example, ZeroPad(42, 5) builds "000000042"
// and keeps the last five characters, "00042". ZeroPad(12345, 3) keeps "345". Values of 1000000000
// and up give "", and digits is capped at 9.
std::string ZeroPad(int value, int digits) {
    if (digits <= 0) return std::to_string(value);
    if (digits > 9) digits = 9;
    std::string t;
    if (value < 10) t = "00000000";
    else if (value < 100) t = "0000000";
    else if (value < 1000) t = "000000";
    else if (value < 10000) t = "00000";
    else if (value < 100000) t = "0000";
    else if (value < 1000000) t = "000";
    else if (value < 10000000) t = "00";
    else if (value < 100000000) t = "0";
    else if (value >= 1000000000) return "";
    t += std::to_string(value);
    if (static_cast<int>(t.size()) <= digits) return t;
    return t.substr(t.size() - static_cast<std::size_t>(digits));
}
