// The kinds of the actors that are not enemies (the enemies have theirs in
// the enemy kinds test), and which sprites show a hit flash by kind.
#include "zandrovia/objectkind.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "zandrovia/effects/spark.h"
#include "zandrovia/enemies/attacker.h"
#include "zandrovia/enemies/attackerbullet.h"
#include "zandrovia/enemies/tankbullet.h"
#include "zandrovia/squadron/man.h"
#include "zandrovia/squadron/pickup.h"
#include "zandrovia/squadron/player.h"
#include "zandrovia/squadron/playerbullet.h"

TEST(ObjectKind, EveryActorClassGivesItsKindAndOtherObjectsHaveNone) {
    const std::pair<std::shared_ptr<kestrum::scenegraph::LayerObject>, ObjectKind> cases[] = {
        {std::make_shared<Player>(), ObjectKind::Player},
        {std::make_shared<PlayerBullet>(), ObjectKind::PlayerBullet},
        {std::make_shared<AttackerBullet>(), ObjectKind::AttackerBullet},
        {std::make_shared<TankBullet>(), ObjectKind::TankBullet},
        {std::make_shared<Man>(), ObjectKind::Man},
        {std::make_shared<Pickup>(), ObjectKind::Pickup},
        {std::make_shared<Spark>(), ObjectKind::Other},
        {std::make_shared<GhostedSprite>(), ObjectKind::Other},
        {std::make_shared<kestrum::scenegraph::LayerSprite>(), ObjectKind::Other},
        {nullptr, ObjectKind::Other},
    };
    for (const auto& [object, kind] : cases) EXPECT_EQ(KindOf(object.get()), kind) << static_cast<int>(kind);
}

TEST(ObjectKind, OnlyEnemiesFlashWhenHit) {
    const auto attacker = std::make_shared<Attacker>();
    EXPECT_EQ(HitFlashSprites(attacker.get()), std::vector<GhostedSprite*>{attacker.get()});
    // A ghosted sprite of no enemy kind (a ship's own sprite) does not.
    const auto sprite = std::make_shared<GhostedSprite>();
    EXPECT_TRUE(HitFlashSprites(sprite.get()).empty());
    EXPECT_TRUE(HitFlashSprites(std::make_shared<Player>().get()).empty());
    EXPECT_TRUE(HitFlashSprites(nullptr).empty());
}
