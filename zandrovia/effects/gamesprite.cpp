// Zandrovia: the sprite base of the game's own sprites.
#include "zandrovia/effects/gamesprite.h"

#include "kestrum-scenegraph/layergroup.h"

// The sprite gets a one-image frame set. A null image is kept as it is, and the sprite then draws
// nothing and measures 0.
std::shared_ptr<GameSprite> GameSprite::New(kestrum::scenegraph::Layer* layer, const platform::ImagePtr& image) {
    auto sprite = std::make_shared<GameSprite>();
    sprite->Layer(layer);
    sprite->Image(image);
    return sprite;
}

std::shared_ptr<GameSprite> GameSprite::New(kestrum::scenegraph::LayerGroup* group, const platform::ImagePtr& image) {
    auto sprite = std::make_shared<GameSprite>();
    sprite->Group(group);
    sprite->Image(image);
    return sprite;
}

// The frame array is moved in, so the sprite shares it with every other holder of that array.
std::shared_ptr<GameSprite> GameSprite::New(kestrum::scenegraph::LayerGroup* group,
                                            kestrum::scenegraph::ImageArray images) {
    auto sprite = std::make_shared<GameSprite>();
    sprite->Group(group);
    sprite->Images(std::move(images));
    return sprite;
}

// The framework's FrameImage picks the image for the base's Frame from the set, and gives null
// where the image is missing.
platform::ImagePtr GameSprite::FrameImage() const { return kestrum::scenegraph::FrameImage(Images(), Frame); }

float GameSprite::Width() const {
    // The image is read once into a local, so the null check and the size refer to the same image.
    // A missing frame measures 0, which keeps it out of collisions and ground lines.
    const platform::ImagePtr image = FrameImage();
    return image ? static_cast<float>(image->Width()) : 0.0f;
}

float GameSprite::Height() const {
    const platform::ImagePtr image = FrameImage();
    return image ? static_cast<float>(image->Height()) : 0.0f;
}

void GameSprite::Draw(platform::Canvas& canvas) {
    // Skipping LayerSprite::Draw is what keeps the framework's placeholder picture off the screen.
    if (!FrameImage()) {
        // Only the debug overlays of the base.
        LayerObject::Draw(canvas);  // NOLINT(bugprone-parent-virtual-call): the sprite has nothing to draw
        return;
    }
    LayerSprite::Draw(canvas);
}
