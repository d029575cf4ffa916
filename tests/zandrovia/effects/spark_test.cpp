// Muzzle flashes in the real Game screen's picture: lit sparks of ships,
// attackers and tanks cost no draw calls of their own, and they look as
// additive glows drawn right after their owners do.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kestrum-scenegraph/layer.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "zandrovia/driver/gamedriver.h"
#include "zandrovia/effects/spark.h"
#include "zandrovia/enemies/attacker.h"
#include "zandrovia/enemies/tank.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/squadron/player.h"

TEST(Spark, LitSparksShareTheBatchOfTheirOwnersAndLookAsAdditiveGlows) {
    gamedriver::GameDriver game;
    game.BuildGround();
    game.StartPlay();
    std::vector<std::shared_ptr<Spark>> sparks;
    for (const int spot : {1, 3, 8}) {
        const auto ship = game.AddShip(spot);
        sparks.push_back(ship->Spark);
        sparks.push_back(ship->TrackerSpark);
    }
    const float x[] = {300, 500, 700, 900};
    for (int i = 0; i < 4; ++i) {
        const auto attacker = i % 2 ? Attacker::New(GameLayer.get(), HunterFrames, HunterGhostFrames, 1, 1)
                                    : Attacker::New(GameLayer.get(), SawcerFrames, SawcerGhostFrames, 1, 1);
        attacker->Location({x[i], 300});
        attacker->Spark->Location(attacker->Location());
        sparks.push_back(attacker->Spark);
        const auto tank = Tank::New(GameLayer.get());
        tank->Location({x[i] + 60, soil->Y() - (soil->Height() + tank->Height()) * 0.5f});
        sparks.push_back(tank->Spark);
    }

    int unlitCalls = 0;
    const auto unlit = game.Render(&unlitCalls);
    for (const auto& spark : sparks) {
        spark->Alpha(0.8f);
        spark->Enabled(true);
    }
    int litCalls = 0;
    const auto lit = game.Render(&litCalls);
    ASSERT_TRUE(unlit && lit);
    EXPECT_EQ(litCalls, unlitCalls);

    // The same sparks drawn as plain additive sprites, each in a batch of
    // its own: the picture is the same to the last bit.
    for (const auto& spark : sparks) spark->BlendMode = platform::BlendMode::Additive;
    const auto additive = game.Render();
    ASSERT_TRUE(additive);
    int differing = 0, glowing = 0;
    for (int y = 0; y < lit->Height(); ++y) {
        for (int xp = 0; xp < lit->Width(); ++xp) {
            differing += lit->GetPixelARGB(xp, y) != additive->GetPixelARGB(xp, y);
            glowing += lit->GetPixelARGB(xp, y) != unlit->GetPixelARGB(xp, y);
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(glowing, 1000);
}
