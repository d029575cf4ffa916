// Placing actors and filling and emptying the pools of pooled actors: an
// actor placed in a layer is updated by the layer's task manager, a pool is
// refilled from empty with actors that wait disabled in their layer, and a
// stray second return never frees a slot that was handed out again.
#include "zandrovia/actors.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kestrum-framework/objectpool.h"
#include "kestrum-scenegraph/layer.h"

namespace {

using kestrum::scenegraph::Layer;

struct PooledThing : kestrum::scenegraph::LayerObject {
    int PoolIndex = -1;
    // The layer this thing had when its set-up ran; how often it ran.
    kestrum::scenegraph::Layer* LayerAtSetUp = nullptr;
    int SetUps = 0;
};

}  // namespace

TEST(Actors, APlacedActorIsInTheLayerAndItsTaskManagerAndAFreeOneInNeither) {
    auto layer = Layer::New();
    for (Layer* target : {layer.get(), static_cast<Layer*>(nullptr)}) {
        SCOPED_TRACE(target ? "in a layer" : "free");
        auto actor = std::make_shared<kestrum::scenegraph::LayerObject>();
        PlaceInLayer(*actor, target);
        EXPECT_EQ(actor->Layer(), target);
        EXPECT_EQ(actor->TaskManager(), target ? layer->TaskManager : nullptr);
    }
}

TEST(Actors, AFilledPoolHoldsOnlyNewActorsPlacedSetUpAndWaitingDisabled) {
    auto layer = Layer::New();
    kestrum::framework::ObjectPool<PooledThing> pool;
    pool.Add(std::make_shared<PooledThing>());
    for (const int count : {3, 2}) {
        SCOPED_TRACE(count);
        FillActorPool(pool, layer.get(), count, [](PooledThing& thing) {
            thing.LayerAtSetUp = thing.Layer();
            ++thing.SetUps;
        });
        ASSERT_EQ(pool.Count, count);
        for (int i = 0; i < count; ++i) {
            const auto thing = pool.Item(i);
            EXPECT_EQ(thing->PoolIndex, i);
            EXPECT_EQ(thing->Layer(), layer.get());
            EXPECT_EQ(thing->TaskManager(), layer->TaskManager);
            EXPECT_EQ(thing->LayerAtSetUp, layer.get());
            EXPECT_EQ(thing->SetUps, 1);
            EXPECT_TRUE(thing->Tattooed);
            EXPECT_FALSE(thing->Enabled());
            EXPECT_FALSE(pool.Used[static_cast<std::size_t>(i)]);
        }
    }
}

TEST(Actors, AReturnedActorFreesItsSlotOnceAndStaysInItsLayer) {
    auto layer = Layer::New();
    kestrum::framework::ObjectPool<PooledThing> pool;
    FillActorPool(pool, layer.get(), 1, [](PooledThing&) {});
    const auto thing = pool.Acquire();
    ASSERT_TRUE(thing);
    thing->Enabled(true);
    ReturnToPool(pool, *thing);
    EXPECT_FALSE(thing->Enabled());
    EXPECT_FALSE(pool.Used[0]);
    EXPECT_EQ(thing->Layer(), layer.get());

    // Handed out again but not yet launched: a stray return leaves the slot taken.
    ASSERT_EQ(pool.Acquire(), thing);
    ReturnToPool(pool, *thing);
    EXPECT_TRUE(pool.Used[0]);
}
