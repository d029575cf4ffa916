// Zandrovia: the game-wide state shared by the screens, actors and levels.
#include "zandrovia/globals.h"

#include "zandrovia/constants.h"
#include "zandrovia/soundscheduler.h"
#include "zandrovia/squadron/player.h"
#include "zandrovia/taskscheduler.h"

// The step that GameStates_ runs; 0 is play.
int gameState = 0;
int GuiMode = 0;
int StateTimer = 0;
// 1 is full brightness; the level-up steps fade it to 0 and back.
float Fade = 1.0f;
float Flash = 0.0f;
bool manualPaused = false;
bool InstructionsSeen = false;
// Level 0 is the tutorial: when it is cleared its score is dropped and the instructions flag is
// written.
int levelIndex = 0;
int Score = 0;
int ShipsAlive = 0;
int WeaponLevel = 0;
int TrackerAmmo = 0;
int LaserAmmo = 0;
int TanksDestroyed = 0;
int AttackersLeft = 0;
bool MousePressed = false;
bool MouseReleased = false;
platform::Vec2f SwipeLast{0, 0};
std::string Language = "en";
std::string SystemLocale = "-";
std::string SpriteSet;
// Each series number runs from 1 to its last picture (gas 4, planet 7, soil 6, rocks 3), and Next
// wraps it back to 1 after each backdrop is built.
int GasVariant = 1;
int PlanetVariant = 1;
int SoilVariant = 1;
int RocksVariant = 1;

std::array<platform::SoundPtr, Voice::Count> Voices;
kestrum::framework::ObjectPool<AttackerBullet> AttackerBulletPool;
kestrum::framework::ObjectPool<PlayerBullet> PlayerBulletPool;
kestrum::framework::ObjectPool<TankBullet> TankBulletPool;
kestrum::framework::ObjectPool<TrailParticle> TrailPool;
std::shared_ptr<TaskScheduler> GameScheduler;
std::shared_ptr<SoundScheduler> GameSoundScheduler;
// Indexed by GuiMode, for example GuiRoots[GUI_MODE_PAUSE].
std::array<std::shared_ptr<kestrum::gui::GuiLayer>, 4> GuiRoots;

// The window is defined before the screens so that, at the end of the
// process, the screens are freed while their window still exists.
std::shared_ptr<MainWindow> AppWindow;
std::shared_ptr<Game> GameScreen;
std::shared_ptr<kestrum::framework::Config> Prefs;
std::shared_ptr<kestrum::scenegraph::Scene> GameScene;
std::shared_ptr<kestrum::scenegraph::Camera> GameCamera;
std::shared_ptr<kestrum::scenegraph::Layer> BackgroundLayer;
std::shared_ptr<kestrum::scenegraph::Layer> GameLayer;
std::shared_ptr<kestrum::scenegraph::Layer> BulletsLayer;
std::shared_ptr<kestrum::scenegraph::Layer> EffectsLayer;
std::shared_ptr<kestrum::scenegraph::Layer> FrontLayer;
// Set by InitBackground. While it is null, GroundLine is +infinity and SoilHeight is 0.
std::shared_ptr<kestrum::scenegraph::LayerSprite> soil;
std::shared_ptr<ScreenShake> CameraShake;
std::shared_ptr<Laser> PlayerLaser;
std::vector<platform::Vec2i> StartSpots;
std::shared_ptr<Player> CurrentPlayer;
std::shared_ptr<Player> PendingPlayer;
std::shared_ptr<kestrum::scenegraph::LayerObject> TrackerTarget;
std::shared_ptr<kestrum::scenegraph::LayerObject> LaserTarget;
// GameOn holds only once this banner exists and has faded below zero alpha.
std::shared_ptr<TextMessage> LevelBanner;
std::vector<ImageArray> LevelPickups;
std::shared_ptr<PooledEmitter> ExplosionEmitter;
std::shared_ptr<PooledEmitter> SmokeEmitter;
std::shared_ptr<PooledEmitter> DustEmitter;
platform::SoundPtr Music;
platform::ChannelPtr MusicChannel;
std::shared_ptr<kestrum::gui::GuiLayer> MousePointerRoot;
std::shared_ptr<Button> PauseButton;
std::shared_ptr<NameKeyboard> NameEntry;
std::shared_ptr<EmailKeyboard> EmailEntry;
std::shared_ptr<CreditBox> Credits;
std::shared_ptr<ToggleBox> MusicToggle;
std::shared_ptr<ToggleBox> SoundToggle;

platform::SoundPtr BonusSound;
platform::SoundPtr Explosion1Sound;
platform::SoundPtr Explosion2Sound;
platform::SoundPtr ImpactSound;
platform::SoundPtr Laser1Sound;
platform::SoundPtr Laser2Sound;
platform::SoundPtr PickupSound;
platform::SoundPtr Shoot1Sound;
platform::SoundPtr Shoot2Sound;
platform::SoundPtr WarningSound;
platform::SoundPtr WhooshSound;

platform::ImagePtr PlayerBulletImage;
platform::ImagePtr PurpleBulletImage;
platform::ImagePtr TankBulletImage;
platform::ImagePtr SpiderBulletImage;
platform::ImagePtr SparkBlueImage;
platform::ImagePtr SparkPurpleImage;
platform::ImagePtr SparkRedImage;
platform::ImagePtr LaserGreenImage;
platform::ImagePtr LaserRedImage;
platform::ImagePtr ShieldImage;
platform::ImagePtr FootImage;

ImageArray PlayerFrames, PlayerGhostFrames;
ImageArray CargoFrames, CargoGhostFrames;
ImageArray HunterFrames, HunterGhostFrames;
ImageArray SawcerFrames, SawcerGhostFrames;
ImageArray SaucerFrames, SaucerGhostFrames;
ImageArray LauncherFrames, LauncherGhostFrames;
ImageArray RocketFrames, RocketGhostFrames;
ImageArray TankTopFrames, TankTopGhostFrames;
ImageArray TankWheelFrames, TankWheelGhostFrames;
ImageArray CrusherFrames;
ImageArray SpiderFrames, SpiderGhostFrames;
ImageArray ManFrames;
ImageArray PowerUpPickupFrames;
ImageArray TrackerPickupFrames;
ImageArray NukePickupFrames;
ImageArray ShieldPickupFrames;
ImageArray LaserPickupFrames;

// Assigning {} empties the pools and drops the loaded voices and GUI roots. The schedulers are
// replaced with new ones after the reset, not cleared.
void InitGlobalsFile() {
    Voices = {};
    AttackerBulletPool = {};
    PlayerBulletPool = {};
    TankBulletPool = {};
    TrailPool = {};
    GuiRoots = {};
    ResetGameState(ResetScope::All);
    GameScheduler = std::make_shared<TaskScheduler>();
    GameSoundScheduler = std::make_shared<SoundScheduler>();
    SpriteSet = "";
    InstructionsSeen = false;
    Language = "en";
    SystemLocale = "-";
}

// The scopes nest: Level resets the ships, ammo, weapon level, tank count, current player and
// pickups; Game also resets Score; All also resets the step, the fades, the input, the targets,
// the banner and the backdrop series. LevelChange_ adds the ShipsAlive bonus to Score before
// calling this with Level, because the reset sets ShipsAlive to 0.
void ResetGameState(ResetScope scope) {
    LaserAmmo = 0;
    TrackerAmmo = 0;
    ShipsAlive = 0;
    TanksDestroyed = 0;
    WeaponLevel = 0;
    CurrentPlayer = nullptr;
    LevelPickups.clear();
    // Score carries over from one level to the next.
    if (scope == ResetScope::Level) return;

    Score = 0;
    // A new game keeps gameState and levelIndex. NewGame_ sets the state itself, and OnStart reads
    // the level from the preferences.
    if (scope == ResetScope::Game) return;

    gameState = STATE_PLAY;
    StateTimer = 0;
    Fade = 1.0f;
    Flash = 0.0f;
    GuiMode = GUI_MODE_PLAY;
    manualPaused = false;
    levelIndex = 0;
    AttackersLeft = 0;
    MousePressed = false;
    MouseReleased = false;
    SwipeLast = {0, 0};
    PendingPlayer = nullptr;
    TrackerTarget = nullptr;
    LaserTarget = nullptr;
    LevelBanner = nullptr;
    // Prepared pictures for the old series numbers are not cleared here; the next PrepareBackdrop
    // drops any whose paths no longer match.
    GasVariant = 1;
    PlanetVariant = 1;
    SoilVariant = 1;
    RocksVariant = 1;
    ManSpinSign = 1;
}
