// Zandrovia: what every actor does to join play, and what the pooled actors
// (the shots, the pooled particles, the trails) do to fill their pool and to
// leave play.
//
// An actor is placed in its layer as it is built (in its New or its pool's
// fill). A pooled actor stays in its layer for the whole game (tattooed):
// disabled while its slot is free, enabled while its kind's ObjectPool has
// handed it out.
//
// Depends on kestrum-scenegraph (LayerObject, Layer) and kestrum-framework (ObjectPool).
#pragma once

#include <memory>

#include "kestrum-framework/objectpool.h"
#include "kestrum-scenegraph/layerobject.h"

// Files the actor in the layer and, when there is a layer, hands it to the
// layer's task manager, which updates it from then on. With a null layer the
// actor stays free and without a task manager. The actor must be owned by a
// std::shared_ptr already.
void PlaceInLayer(kestrum::scenegraph::LayerObject& actor, kestrum::scenegraph::Layer* layer);

// Empties the pool and fills it with count new actors, each placed in the
// layer, then given its own set-up (setup(actor)), tattooed, disabled and
// told its slot (PoolIndex).
template <typename T, typename Setup>
void FillActorPool(kestrum::framework::ObjectPool<T>& pool, kestrum::scenegraph::Layer* layer, int count, Setup setup) {
    pool.Clear();
    for (int i = 0; i < count; ++i) {
        auto actor = std::make_shared<T>();
        PlaceInLayer(*actor, layer);
        setup(*actor);
        actor->Tattooed = true;
        actor->Enabled(false);
        actor->PoolIndex = pool.Add(actor);
    }
}

// Frees the actor's slot and disables it; it stays in its layer. Only an
// actor in play (enabled) holds a slot, so a second call cannot free a slot
// that was handed out again.
template <typename T>
void ReturnToPool(kestrum::framework::ObjectPool<T>& pool, T& actor) {
    if (!actor.Enabled()) return;
    pool.Release(actor.PoolIndex);
    actor.Enabled(false);
}
