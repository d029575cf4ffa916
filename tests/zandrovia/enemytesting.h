// Small helpers of the tests of enemies and play: shots in flight, what a
// layer holds, and the enemies that keep a level open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestrum-framework/objectpool.h"
#include "kestrum-scenegraph/layer.h"
#include "zandrovia/effects/scoremessage.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/objectkind.h"

namespace enemytesting {

// The pool's objects in flight (enabled).
template <typename T>
int InFlight(const kestrum::framework::ObjectPool<T>& pool) {
    int count = 0;
    for (int i = 0; i < pool.Count; ++i) count += pool.Item(i)->Enabled();
    return count;
}

// The enabled objects of a kind in the layer.
inline std::vector<kestrum::scenegraph::LayerObjectPtr> OfKind(const kestrum::scenegraph::Layer& layer,
                                                               ObjectKind kind) {
    std::vector<kestrum::scenegraph::LayerObjectPtr> found;
    for (const auto& object : layer.GetAllLayerObjects(true, true)) {
        if (KindOf(object.get()) == kind) found.push_back(object);
    }
    return found;
}

// The texts of the score labels in the layer, in grid order.
inline std::vector<std::string> Labels(const kestrum::scenegraph::Layer& layer) {
    std::vector<std::string> texts;
    for (const auto& object : layer.GetAllLayerObjects(true, true)) {
        if (const auto* label = dynamic_cast<const ScoreMessage*>(object.get())) texts.push_back(label->Text);
    }
    return texts;
}

// The enemies in GameLayer that keep the level open (attackers, tanks,
// spiders, saucers and rockets), enabled or not, in the targeting's scan order.
inline std::vector<kestrum::scenegraph::LayerObjectPtr> Enemies() {
    std::vector<kestrum::scenegraph::LayerObjectPtr> enemies;
    ForEachObject(GameLayer.get(), [&](const kestrum::scenegraph::LayerObjectPtr& object) {
        switch (KindOf(object.get())) {
            case ObjectKind::Attacker:
            case ObjectKind::Tank:
            case ObjectKind::Spider:
            case ObjectKind::Saucer:
            case ObjectKind::Rocket: enemies.push_back(object); break;
            default: break;
        }
    });
    return enemies;
}

// Removes every enemy that keeps the level open, as if each had been destroyed
// without a score or an explosion.
inline void RemoveEnemies() {
    for (const auto& enemy : Enemies()) enemy->Remove();
}

}  // namespace enemytesting
