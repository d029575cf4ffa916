// Zandrovia: a muzzle flash.
//
// A Spark is an additive glow that its owner lights (alpha 1) when firing,
// fades from its own update and keeps on the gun. It has no task manager of
// its own: nothing but its owner updates it. A spark made in a group moves
// with the group (ships, tanks); one made in a layer stays where its owner
// last put it (attackers, spiders).
//
// A spark is drawn right after its owner. Its images lie on the fleet's
// atlas page and it blends as AdditiveKeepAlpha (over the game's opaque
// picture the same as Additive), so a lit spark stays in the batch of the
// sprites around it instead of costing two draw calls.
//
// Depends on gamesprite.h.
#pragma once

#include <memory>

#include "zandrovia/effects/gamesprite.h"

class Spark : public GameSprite {
public:
    Spark() = default;
    static std::shared_ptr<Spark> New(kestrum::scenegraph::LayerGroup* group, const platform::ImagePtr& image);
    static std::shared_ptr<Spark> New(kestrum::scenegraph::Layer* layer, const platform::ImagePtr& image);

    // Lights the spark at full alpha; its owner calls it when it fires.
    void Light();
    // Lowers a lit spark's alpha by step and puts it out (disables it) once
    // the alpha falls below 0; an unlit spark is left alone. Its owner calls
    // it once per update.
    void Fade(float step);
};
