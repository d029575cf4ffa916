// Zandrovia: which kind of actor a layer object is.
//
// The actors treat each other by kind: a ship reacts to an attacker, a
// crusher or a man differently, a shot hits only enemies, the laser and the
// tracker pick their targets among some kinds, and a level stays open while
// some kinds are left. Every such check goes through KindOf, many of them
// for every pair of the collision pass, so the kind is no search through an
// object's classes: each actor class hands its kind to its base at
// construction (the scene graph's LayerObject::Kind, which leaves the
// numbers to the game) and KindOf reads it back. A new actor class is given
// a kind here and passes KindValue of it to its base. An object of a derived
// class counts as its base (a class derived from Attacker makes attackers).
//
// Depends on kestrum-scenegraph (LayerObject).
#pragma once

#include <vector>

#include "kestrum-scenegraph/layerobject.h"

class GhostedSprite;

// Other is the scene graph's kind 0: every object of no game kind.
enum class ObjectKind {
    Other = 0,
    Player,
    PlayerBullet,
    AttackerBullet,
    TankBullet,
    Attacker,
    Launcher,
    Rocket,
    Tank,
    Saucer,
    SaucerLaser,
    Spider,
    Crusher,
    Man,
    Pickup,
};

// The number an actor class hands to its base for its kind.
constexpr int KindValue(ObjectKind kind) { return static_cast<int>(kind); }

// The kind of the object; Other for null and for objects of no game kind.
inline ObjectKind KindOf(const kestrum::scenegraph::LayerObject* object) {
    return object != nullptr ? static_cast<ObjectKind>(object->Kind()) : ObjectKind::Other;
}

// The sprites of an enemy that show its hit flash: the enemy itself for the
// kinds that are ghosted sprites (attackers, launchers, rockets and both
// bosses), the turret and wheels of a tank; empty otherwise.
std::vector<GhostedSprite*> HitFlashSprites(kestrum::scenegraph::LayerObject* object);
