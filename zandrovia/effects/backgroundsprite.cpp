// Zandrovia: a background image that may turn slowly.
#include "zandrovia/effects/backgroundsprite.h"

#include "kestrum-scenegraph/layer.h"

// A still sprite gets no task manager, so OnUpdate never runs for it; a turning sprite given a
// null layer keeps its speed but joins no task manager either.
std::shared_ptr<BackgroundSprite> BackgroundSprite::New(kestrum::scenegraph::Layer* layer,
                                                        const platform::ImagePtr& image, float speed) {
    auto sprite = std::make_shared<BackgroundSprite>();
    sprite->Layer(layer);
    sprite->Image(image);
    if (speed != 0) {
        if (layer) sprite->TaskManager(layer->TaskManager);
        sprite->RotationSpeed = speed;
    }
    return sprite;
}

// Rotation grows without bound; for example, a speed of 0.001 gives 0.06 radians after 60 updates.
void BackgroundSprite::OnUpdate() { Rotation += RotationSpeed; }
