/*
 * Tests InputDevice, which samples the platform mouse on each Update and derives per-button Down,
 * Hit and Released flags, and also tests the free touch queries. The fixture resets the shared
 * platform mouse and touch state before and after each test, so a button held in one test cannot
 * leak into the next. After each Update the tests call FrameDone to end the platform frame; the
 * tap case shows that a release is only seen after it.
 */
#include "kestrum-framework/input.h"

#include <gtest/gtest.h>

#include "platform/input.h"

namespace fw = kestrum::framework;

namespace {

// The expected flags of button 1 after one update.
struct Sample {
    bool down, hit, released;
};

class InputDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Mouse().Reset();
        platform::Touch().Reset();
    }
    void TearDown() override {
        platform::Mouse().Reset();
        platform::Touch().Reset();
    }
};

}  // namespace

TEST_F(InputDeviceTest, EdgesLastOneUpdatePerPress) {
    fw::InputDevice device;
    // Button 1 is held for three updates and then let go. Hit is true only on the first held
    // update, and Released only on the first free one.
    const bool held[] = {false, true, true, true, false, false};
    const Sample expected[] = {
        {false, false, false}, {true, true, false},  {true, false, false},
        {true, false, false},  {false, false, true}, {false, false, false},
    };
    for (int i = 0; i < 6; ++i) {
        platform::Mouse().SetButton(1, held[i]);
        device.Update();
        platform::Mouse().FrameDone();
        EXPECT_EQ(device.Down[1], expected[i].down) << "update " << i;
        EXPECT_EQ(device.Hit[1], expected[i].hit) << "update " << i;
        EXPECT_EQ(device.Released[1], expected[i].released) << "update " << i;
        // Only button 1 changes, so no other button may report a hit.
        EXPECT_FALSE(device.Hit[2] || device.Hit[3]);
    }
}

TEST_F(InputDeviceTest, DevicesSampleIndependently) {
    platform::Mouse().SetButton(3, true);  // already held when the devices are made
    // Both devices are made while button 3 is already down. Each still reports a Hit on its own
    // first Update, so every device keeps its own edge state.
    fw::InputDevice scene, gui;
    scene.Update();
    EXPECT_TRUE(scene.Hit[3]);
    gui.Update();
    EXPECT_TRUE(gui.Hit[3]) << "reading one device does not clear the other";
    EXPECT_TRUE(scene.Hit[3]);

    // A press and release between two updates (a tap): the press in one
    // update, the release in the next.
    platform::Mouse().SetButton(2, true);
    // The press and the release both happen before a single Update. The device reports the press
    // now and the release after FrameDone and the next Update, so a quick tap is not lost.
    platform::Mouse().SetButton(2, false);
    scene.Update();
    EXPECT_TRUE(scene.Hit[2]);
    EXPECT_FALSE(scene.Released[2]);
    platform::Mouse().FrameDone();
    scene.Update();
    EXPECT_FALSE(scene.Hit[2]);
    EXPECT_TRUE(scene.Released[2]);

    scene.UpdateButton(0);
    scene.UpdateButton(7);  // ignored
    // InitFields clears Down and Latch, so button 3 reads as up even though the mouse still holds
    // it.
    scene.InitFields();
    EXPECT_FALSE(scene.Down[3]);
    EXPECT_EQ(scene.Latch[3], 0);
}

TEST_F(InputDeviceTest, TouchQueries) {
    EXPECT_FALSE(fw::TouchActive());
    EXPECT_EQ(fw::FirstTouch(), -1);
    EXPECT_EQ(fw::TouchCount(), 0);
    platform::Touch().SetFinger(1, true, {});
    platform::Touch().SetFinger(4, true, {});
    EXPECT_EQ(fw::FirstTouch(), 1);
    // With fingers 1 and 4 down, TouchCount is 5: one past the highest active finger index, not
    // the number of fingers. FirstTouch gives the lowest active index, or -1 when no finger is
    // down.
    EXPECT_EQ(fw::TouchCount(), 5);
}
