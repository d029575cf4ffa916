// Zandrovia: the loader screen, the first screen the player sees.
//
// Shows the splash image with a thin green progress bar while its script
// loads the game's sounds, particle effects, sprite animations and single
// images, one step per frame (the framework's LoaderScreen grants the steps),
// then hands over to its next screen, the Game screen. Every result goes to
// a global of globals.h. A missing image or frame prints "Image not found: "
// with its path and stays null, a missing or unreadable particle file
// "Particle file not found: " with its path; loading goes on. The
// animations of the ships, enemies and pick-ups and their flash sets are
// packed onto shared atlas pages (SpriteAtlas); the two bosses keep a
// texture per frame, only measured here (their levels decode them).
//
// Beside its steps the loader makes ready what the Game screen draws from
// its first frame: the first level's backdrop, the fonts and pictures the
// Game screen takes from the content caches (loaded on a thread of their
// own, or one a frame where the system refuses a thread), and the upload
// of every texture (preparation.h), a slice a frame in the frames of the
// steps; the last step's frame finishes whatever is left. The sound device
// opens meanwhile (platform::AppInstance); the loader never waits for it.
//
// Depends on kestrum-framework (LoaderScreen, DrawProgressBar),
// kestrum-scenegraph (the splash scene), the sprite atlas and the game's
// globals.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "kestrum-framework/loaderscreen.h"
#include "kestrum-scenegraph/objectlist.h"
#include "platform/canvas.h"
#include "platform/image.h"

namespace kestrum::scenegraph {
class Scene;
}
class PooledEmitter;
class SpriteAtlas;
// A font or picture of the Game screen that the loader makes ahead (loader.cpp).
struct GameContentItem;

class Loader : public kestrum::framework::LoaderScreen {
public:
    // Builds the splash scene; becomes the current screen.
    Loader();
    ~Loader() override;

    // The splash: one camera, one layer, one sprite.
    std::shared_ptr<kestrum::scenegraph::Scene> Scene;

    // Updates the splash; Escape ends the program at once without saving.
    void OnUpdate() override;
    // One load step (through the framework), the splash and the progress bar.
    void OnRender(platform::Canvas& canvas) override;
    // The asset script: 61 steps, 69 with DebugPrints on.
    void OnLoad() override;
    // Releases the splash's texture.
    void OnStop() override;

private:
    // The work beside the steps, once a frame.
    void Prepare_();
    // In the last step's frame: whatever of that work is left.
    void FinishPreparation_();

    // The pages the animations of the ships, enemies and pick-ups are packed
    // onto, laid out before the first frame.
    std::unique_ptr<SpriteAtlas> Fleet_;
    platform::ImagePtr Splash_;
    // Window pixels per view unit, for the texture flags of the fleet and the bosses.
    float ViewScale_ = 1;
    // Records the loaded fonts and pictures in their caches and queues their upload.
    void AddContent_(std::vector<GameContentItem> items);

    // The Game screen's fonts and pictures, loading on their thread, or
    // (with no thread to be had) here, the next one at ContentNext_.
    bool ContentStarted_ = false;
    std::future<std::vector<GameContentItem>> ContentLoading_;
    std::vector<GameContentItem> ContentHere_;
    std::size_t ContentNext_ = 0;
    bool ContentLoaded_ = false;
};

// One image with its handle at its centre; null (after "Image not found: "
// and the path) when it cannot be loaded.
platform::ImagePtr LoadImage(const std::string& path);

// count numbered frames: the file name's extension dot becomes a four-digit
// frame number and the dot (frame.png → frame0000.png, frame0001.png, ...).
// With a tint other than (0, 0, 0, 0) each frame is a silhouette: every pixel
// whose alpha is not 0 takes the tint. Each frame's handle is its centre; a
// frame that cannot be loaded prints "Image not found: " and its path and
// stays null. Null for a count of 0 or less.
kestrum::scenegraph::ImageArray LoadAnimation(const std::string& path, int count, platform::Color tint);

// count numbered frames as LoadAnimation names and tints them, measured now
// from their files' headers and decoded (and tinted) when first needed;
// opaque white silhouettes take one channel. A frame whose file cannot be
// read prints "Image not found: " and its path and stays null.
kestrum::scenegraph::ImageArray LazyAnimation(const std::string& path, int count, platform::Color tint, int flags);

// The particle effect of a particle file; a file that cannot be read prints
// "Particle file not found: " and its path, and gives an effect that emits
// nothing.
std::shared_ptr<PooledEmitter> LoadEmitter(const std::string& path);
