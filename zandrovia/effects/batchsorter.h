// Zandrovia: the draw order of the shot and effect layers.
//
// The canvas batches sprites until the texture or the blend mode changes,
// so a layer whose sprites alternate between images costs one draw call per
// change: every explosion alone brings five (flare, ring, smoke, flare,
// spark). BatchSorter orders a layer's draw list by blend mode and then by
// texture, keeping the order of equal sprites and leaving the floating
// objects (listed last by the culling pass: the laser) last. For additive
// sprites the order never changes the picture; among alpha-blended ones
// (smoke, dust) only sprites of different images may swap which covers
// which. The game gives it to BulletsLayer and EffectsLayer.
//
// Each object's key (its blend mode and LayerObject::BatchTexture) is read
// once per sort, not in every comparison.
//
// Depends on kestrum-scenegraph (ISorter, LayerObject).
#pragma once

#include <vector>

#include "kestrum-scenegraph/layer.h"

class BatchSorter : public kestrum::scenegraph::ISorter {
public:
    void Sort(kestrum::scenegraph::ObjectList& list) override;

private:
    struct Keyed {
        int blend;
        // Ordered by address: only that equal textures come together matters.
        const platform::Texture* texture;
        kestrum::scenegraph::LayerObjectPtr object;
    };
    // The objects being sorted with their keys; kept between sorts so that
    // a frame allocates nothing.
    std::vector<Keyed> keyed_;
};
