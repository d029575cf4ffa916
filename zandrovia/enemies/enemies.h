// Zandrovia: the constants shared by the enemies and their shots.
#pragma once

// Distance kept from the view's edges and from the ground when an attacker
// picks a point to glide to.
constexpr int AttackerMargin = 80;
// Speed of an AttackerBullet in units per update.
constexpr int AttackerBulletSpeed = 12;
// Climb per update of a rocket on its pad, and its flight speed.
constexpr int RocketSpeed = 3;
// Radians per update by which a rocket turns.
constexpr float RocketTurnRate = 0.1f;
// Speed of a TankBullet in units per update.
constexpr int TankBulletSpeed = 8;
