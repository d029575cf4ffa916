// Zandrovia: which kind of actor a layer object is.
#include "zandrovia/objectkind.h"

#include "zandrovia/effects/ghostedsprite.h"
#include "zandrovia/enemies/tank.h"

std::vector<GhostedSprite*> HitFlashSprites(kestrum::scenegraph::LayerObject* object) {
    switch (KindOf(object)) {
        case ObjectKind::Tank: {
            auto* tank = static_cast<Tank*>(object);
            return {tank->Turret.get(), tank->Wheels.get()};
        }
        // Only these classes give these kinds, and they are ghosted sprites.
        case ObjectKind::Attacker:
        case ObjectKind::Launcher:
        case ObjectKind::Rocket:
        case ObjectKind::Saucer:
        case ObjectKind::Spider: return {static_cast<GhostedSprite*>(object)};
        default: return {};
    }
}
