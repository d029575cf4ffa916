/*
 * Exercises DeltaTimer, which converts a millisecond clock into per-frame deltas measured against
 * a target frame rate, together with the debug-tools starting constants. A FakeClock supplies the
 * time that the timer reads when it is constructed, updated or reset.
 */
#include "kestrum-framework/deltatimer.h"

#include <gtest/gtest.h>

#include "kestrum-framework/axissign.h"
#include "kestrum-framework/debugtools.h"
#include "support/fakeclock.h"

namespace fw = kestrum::framework;

TEST(DeltaTimer, MeasuresAgainstTheTargetRate) {
    testsupport::FakeClock clock(1000);
    fw::DeltaTimer timer(60);
    EXPECT_EQ(timer.LastMs, 1000);
    for (int frame = 1; frame <= 60; ++frame) {
        // Sixty frames spaced 1000 / 60 ms apart end at exactly 2000 ms, so TotalMs reaches 1000
        // and each frame's Delta is about one frame at 60 per second.
        clock.now = 1000 + frame * 1000 / 60;
        timer.Update();
    }
    EXPECT_NEAR(timer.Delta, 1.0f, 0.05f);
    EXPECT_NEAR(timer.Seconds, 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(timer.TotalMs, 1000);

    timer.Scale = 0.5f;
    clock.now += 20;
    timer.Update();
    EXPECT_FLOAT_EQ(timer.ElapsedMs, 20);
    // 20 ms at a rate of 60 per second is 20 × 60 / 1000 = 1.2 frames, halved by Scale to 0.6;
    // ElapsedMs and TotalMs stay unscaled.
    EXPECT_FLOAT_EQ(timer.Delta, 0.6f);
    EXPECT_FLOAT_EQ(timer.TotalMs, 1020);

    timer.Update();  // same millisecond
    EXPECT_FLOAT_EQ(timer.Delta, 0);

    fw::DeltaTimer fromZero;
    EXPECT_EQ(fromZero.LastMs, 0);
    fromZero.Reset();
    EXPECT_EQ(fromZero.LastMs, clock.now);

    fw::DeltaTimer noRate(0);
    clock.now += 16;
    noRate.Update();
    EXPECT_EQ(noRate.Delta, 0) << "a target rate of 0 divides by nothing";
    EXPECT_EQ(noRate.Seconds, 0);
}

TEST(DebugConstants, StartingValues) {
    // SelectionMode is zeroed first so the check proves that InitDebugToolsUnit sets it to 1.
    fw::SelectionMode = 0;
    fw::InitDebugToolsUnit();
    EXPECT_EQ(fw::SelectionMode, 1);
    EXPECT_EQ(fw::DebugPalette[6], (platform::Color{1, 0.5f, 0, 1})) << "flag 6 is orange";
    EXPECT_EQ(fw::SelectionColor, (platform::Color{0, 0, 0.5f, 0.5f}));
    EXPECT_EQ(fw::EditorTextColor, (platform::Color{0, 1, 0, 0.5f}));
    static_assert(fw::RotationSign == -1 && fw::AxisSign == fw::RotationSign);
}
