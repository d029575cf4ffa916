// The Game screen's set-up, run by the real screen manager after the loader:
// the scene, its layers and pools, the laser, the start spots and the music.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kestrum-gui/guilayer.h"
#include "kestrum-scenegraph/camera.h"
#include "kestrum-scenegraph/collisionmonitor.h"
#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/scene.h"
#include "platform/app.h"
#include "platform/input.h"
#include "zandrovia/constants.h"
#include "zandrovia/driver/gamedriver.h"
#include "zandrovia/effects/pooledparticle.h"
#include "zandrovia/effects/screenshake.h"
#include "zandrovia/effects/trailparticle.h"
#include "zandrovia/enemies/attackerbullet.h"
#include "zandrovia/enemies/tankbullet.h"
#include "zandrovia/globals.h"
#include "zandrovia/squadron/laser.h"
#include "zandrovia/squadron/pickup.h"
#include "zandrovia/squadron/player.h"
#include "zandrovia/squadron/playerbullet.h"
#include "zandrovia/ui/togglebox.h"
#include "zandrovia/zandrovia.h"

namespace {

using kestrum::scenegraph::Layer;

// The objects of a layer by class, in grid order.
struct Census {
    // The class counts and the flag counts cover every object; enabled counts only the objects
    // that are both enabled and visible.
    int tank = 0, attacker = 0, player = 0, trail = 0, particle = 0, laser = 0, glow = 0, other = 0;
    int enabled = 0, readers = 0, writers = 0, tattooed = 0;
};

// The second loop visits the four enabled/visible flag pairs. Together these reach each object
// once, which is why the class totals match the pool sizes checked below.
Census Count(const Layer& layer) {
    Census c;
    for (const auto& object : layer.GetAllLayerObjects(true, true)) (void)object, ++c.enabled;
    for (bool enabled : {true, false}) {
        for (bool visible : {true, false}) {
            for (const auto& object : layer.GetAllLayerObjects(enabled, visible)) {
                const auto* o = object.get();
                // The first matching cast wins, so each object is counted in one class only. The
                // two glows are matched by identity with the laser's Glows.
                if (dynamic_cast<const TankBullet*>(o)) ++c.tank;
                else if (dynamic_cast<const AttackerBullet*>(o)) ++c.attacker;
                else if (dynamic_cast<const PlayerBullet*>(o)) ++c.player;
                else if (dynamic_cast<const TrailParticle*>(o)) ++c.trail;
                else if (dynamic_cast<const PooledParticle*>(o)) ++c.particle;
                else if (dynamic_cast<const Laser*>(o)) ++c.laser;
                else if (PlayerLaser && (object == PlayerLaser->Glows[0] || object == PlayerLaser->Glows[1])) ++c.glow;
                else ++c.other;
                // The bools add as 0 or 1.
                c.readers += o->CollisionRead();
                c.writers += o->CollisionWrite();
                c.tattooed += o->Tattooed;
            }
        }
    }
    return c;
}

// Every image and sound the squadron uses, as a failed load leaves them,
// while the object lives; the loaded ones come back.
class MissingSquadronFiles {
public:
    // The frame lists are replaced by 16 and 20 null image pointers. Both player lists share one
    // vector, and the images and sounds become null.
    MissingSquadronFiles() {
        PlayerFrames = PlayerGhostFrames = std::make_shared<std::vector<platform::ImagePtr>>(16);
        LaserPickupFrames = std::make_shared<std::vector<platform::ImagePtr>>(20);
        ShieldImage = SparkBlueImage = PlayerBulletImage = LaserGreenImage = nullptr;
        Shoot2Sound = PickupSound = Voices[Voice::Laser] = Explosion2Sound = nullptr;
    }
    // This puts back the assets captured in the members, so later tests see the loaded files
    // again.
    ~MissingSquadronFiles() {
        PlayerFrames = frames_;
        PlayerGhostFrames = ghosts_;
        LaserPickupFrames = laserFrames_;
        ShieldImage = images_[0], SparkBlueImage = images_[1], PlayerBulletImage = images_[2];
        LaserGreenImage = images_[3];
        Shoot2Sound = sounds_[0], PickupSound = sounds_[1], Voices[Voice::Laser] = sounds_[2];
        Explosion2Sound = sounds_[3];
    }
    // A copy would restore the assets a second time, so copying is removed.
    MissingSquadronFiles(const MissingSquadronFiles&) = delete;
    MissingSquadronFiles& operator=(const MissingSquadronFiles&) = delete;

private:
    // Default member initialisers run before the constructor body, so these capture the loaded
    // assets before the body clears the globals.
    const ImageArray frames_ = PlayerFrames, ghosts_ = PlayerGhostFrames, laserFrames_ = LaserPickupFrames;
    const platform::ImagePtr images_[4] = {ShieldImage, SparkBlueImage, PlayerBulletImage, LaserGreenImage};
    const platform::SoundPtr sounds_[4] = {Shoot2Sound, PickupSound, Voices[Voice::Laser], Explosion2Sound};
};

}  // namespace

// Constructing the driver runs the screen manager until the Game screen is current, its one-time
// set-up is done and the pointer is hidden.
TEST(GameSetUp, BuildsTheWorldOnceWithItsLayersPoolsLaserAndStartSpots) {
    gamedriver::GameDriver game;
    ASSERT_EQ(AppWindow->CurrentScreen(), GameScreen.get());
    EXPECT_FALSE(GameScreen->RunOncePending);
    EXPECT_FALSE(platform::Mouse().PointerVisible());

    ASSERT_TRUE(GameScene);
    ASSERT_TRUE(GameScene->CollisionMonitor);
    ASSERT_TRUE(GameCamera);
    EXPECT_EQ(GameCamera->VirtualWidth(), 1136);
    EXPECT_EQ(GameCamera->VirtualHeight(), 640);
    ASSERT_EQ(GameScene->Layers.Length(), 5);
    const std::shared_ptr<Layer> order[] = {BackgroundLayer, GameLayer, BulletsLayer, EffectsLayer, FrontLayer};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(GameScene->Layers[i], order[i]) << i;
        EXPECT_EQ(order[i]->TileSize(), (platform::Vec2i{1136, 1136}));
    }

    // 14 tank shots, 8 attacker shots and 18 player shots make 40 objects, and all 40 are
    // tattooed. There are 18 readers, as many as player shots, and 22 writers, as many as 14 + 8
    // enemy shots. All pooled objects wait disabled.
    const Census bullets = Count(*BulletsLayer);
    EXPECT_EQ(bullets.tank, 14);
    EXPECT_EQ(bullets.attacker, 8);
    EXPECT_EQ(bullets.player, 18);
    EXPECT_EQ(bullets.other, 0);
    EXPECT_EQ(bullets.enabled, 0);
    EXPECT_EQ(bullets.readers, 18);
    EXPECT_EQ(bullets.writers, 22);
    EXPECT_EQ(bullets.tattooed, 40);
    // The effects layer holds 16 trails, 256 particles, the beam and its two glows, all disabled.
    const Census effects = Count(*EffectsLayer);
    EXPECT_EQ(effects.trail, 16);
    EXPECT_EQ(effects.particle, 256);
    EXPECT_EQ(effects.laser, 1);
    EXPECT_EQ(effects.glow, 2);
    EXPECT_EQ(effects.other, 0);
    EXPECT_EQ(effects.enabled, 0);
    for (const auto& layer : {BackgroundLayer, GameLayer, FrontLayer}) EXPECT_EQ(layer->CountLayerObjects(), 0);
    EXPECT_EQ(TankBulletPool.Count, 14);
    EXPECT_EQ(AttackerBulletPool.Count, 8);
    EXPECT_EQ(PlayerBulletPool.Count, 18);
    EXPECT_EQ(TrailPool.Count, 16);
    EXPECT_EQ(ParticlePool.Count, 256);
    // Each shell's PoolIndex equals its slot in the pool.
    for (int i = 0; i < 14; ++i) {
        const auto shell = TankBulletPool.Item(i);
        EXPECT_EQ(shell->Image(), TankBulletImage);
        EXPECT_EQ(shell->BlendMode, platform::BlendMode::Additive);
        EXPECT_EQ(shell->PoolIndex, i);
        EXPECT_TRUE(shell->ScoreSystem);
    }

    // The laser: transparent, disabled, tattooed, in no task manager.
    ASSERT_TRUE(PlayerLaser);
    EXPECT_FALSE(PlayerLaser->Enabled());
    EXPECT_EQ(PlayerLaser->Alpha(), 0);
    EXPECT_TRUE(PlayerLaser->Tattooed);
    EXPECT_TRUE(PlayerLaser->Floating);
    EXPECT_FALSE(PlayerLaser->TaskManager());
    EXPECT_EQ(PlayerLaser->Image(), LaserGreenImage);
    for (const auto& glow : PlayerLaser->Glows) {
        EXPECT_FALSE(glow->Enabled());
        EXPECT_TRUE(glow->Tattooed);
        EXPECT_EQ(glow->Color, (platform::Color{0, 1, 0, 1}));
        EXPECT_EQ(glow->Scale, (platform::Vec2f{0.5f, 0.5f}));
    }
    // Removing the beam or clearing the layers leaves it where it is.
    PlayerLaser->Remove();
    PlayerLaser->Glows[1]->Remove();
    GameScene->ClearLayers();
    EXPECT_EQ(PlayerLaser->Layer(), EffectsLayer.get());
    EXPECT_EQ(PlayerLaser->Glows[1]->Layer(), EffectsLayer.get());
    EXPECT_EQ(Count(*EffectsLayer).particle, 256);

    ASSERT_EQ(StartSpots.size(), 14u);
    // The x values step by 142 = 1136 / 8. Spot k (0 to 6) is on the row at y 96, and spot k + 7
    // is below it at y 192.
    const int xs[] = {142, 284, 426, 568, 710, 852, 994};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(StartSpots[static_cast<std::size_t>(k)], (platform::Vec2i{xs[k], 96})) << k;
        EXPECT_EQ(StartSpots[static_cast<std::size_t>(k + 7)], (platform::Vec2i{xs[k], 192})) << k;
    }

    ASSERT_TRUE(CameraShake);
    EXPECT_EQ(CameraShake->Target, GameCamera);
    for (const auto& root : GuiRoots) EXPECT_TRUE(root);
    EXPECT_TRUE(MousePointerRoot);
    // The music plays, as the switch is on.
    ASSERT_TRUE(Music);
    ASSERT_TRUE(MusicChannel);
    EXPECT_TRUE(MusicChannel->Playing());
}

// The scene, the laser and every pool count stay the same after a restart. BulletsLayer still
// holds 40 objects, so set-up did not add a second set of pools.
TEST(GameSetUp, ANewStartBuildsNothingAgain) {
    gamedriver::GameDriver game;
    const auto scene = GameScene;
    const auto laser = PlayerLaser;
    game.Frame(2);
    // A new game makes the screen current again: it is stopped, then started.
    GameScreen->Set();
    game.Frame(3);
    EXPECT_TRUE(GameScreen->Started);
    EXPECT_EQ(GameScene, scene);
    EXPECT_EQ(PlayerLaser, laser);
    EXPECT_EQ(GameScene->Layers.Length(), 5);
    EXPECT_EQ(TankBulletPool.Count + AttackerBulletPool.Count + PlayerBulletPool.Count, 40);
    EXPECT_EQ(TrailPool.Count, 16);
    EXPECT_EQ(ParticlePool.Count, 256);
    EXPECT_EQ(BulletsLayer->CountLayerObjects(), 40);
}

// The guard is declared after the driver, so it is destroyed first and the assets come back while
// the game still exists.
TEST(GameSetUp, MissingImagesAndSoundsDrawAndPlayNothingAndNeverCrash) {
    gamedriver::GameDriver game;
    const MissingSquadronFiles missing;

    game.StartPlay();
    game.HoldPlay = true;
    const auto ship = game.AddShip(3);
    // A ship with only null frames has no size.
    EXPECT_EQ(ship->Width(), 0);
    EXPECT_EQ(ship->Height(), 0);
    const auto laser = Laser::New(EffectsLayer.get());
    laser->Alpha(1);
    laser->Location({0, 0});
    laser->Location2({1136, 640});
    laser->Enabled(true);
    Pickup::New(GameLayer.get(), LaserPickupFrames, ship->Location());
    game.Frame(20);
    // The HUD and the pointer are not what this looks at.
    GuiRoots[GUI_MODE_PLAY]->Active = false;
    MousePointerRoot->Active = false;
    const auto pixels = game.Render();
    GuiRoots[GUI_MODE_PLAY]->Active = true;
    MousePointerRoot->Active = true;
    ASSERT_TRUE(pixels);
    // Nothing of the ship, its shots or the beam: the picture stays black.
    int lit = 0;
    // Every second pixel in each direction is sampled, 568 × 320 points in all.
    for (int y = 0; y < 640; y += 2) {
        for (int x = 0; x < 1136; x += 2) lit += (pixels->GetPixelARGB(x, y) & 0xFFFFFFu) != 0;
    }
    EXPECT_EQ(lit, 0);
    ship->OnOutro(nullptr);
    ship->Remove();
    // The beam of the test's own and its glows leave the effects layer.
    laser->Enabled(false);
    laser->Tattooed = false;
    laser->Remove();
    for (const auto& glow : laser->Glows) {
        glow->Tattooed = false;
        glow->Remove();
    }
}
