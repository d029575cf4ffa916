/*
 * Tests for the framework's array helpers. Resizing a flat array keeps its common part, pads with
 * each type's empty value and leaves a copied argument alone. Growing a 2D grid keeps elements at
 * their column and row. The other tests cover splitting a text at its first separator, converting
 * between numbers and texts, loading a file of comma-separated integers, and shuffling. The
 * shuffle check runs the same generator reset twice and expects the same order both times.
 */
#include "kestrum-framework/arrays.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "support/testsupport.h"

namespace fw = kestrum::framework;

TEST(ResizeArray, KeepsTheCommonPartAndFillsWithEmptyValues) {
    std::vector<int> five{1, 2, 3, 4, 5};
    const int* storage = five.data();
    // Moving the vector in at its own length must give back its buffer, which the pointer taken
    // above verifies.
    five = fw::ResizeArray(std::move(five), 5);
    EXPECT_EQ(five.data(), storage) << "an unchanged length keeps the very same array";
    EXPECT_EQ(fw::ResizeArray(five, 8), (std::vector<int>{1, 2, 3, 4, 5, 0, 0, 0}));
    EXPECT_EQ(fw::ResizeArray(five, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(fw::ResizeArray(five, 0).empty());
    // A negative length counts as zero rather than failing.
    EXPECT_TRUE(fw::ResizeArray(five, -2).empty());
    EXPECT_EQ(five.size(), 5u) << "the argument is left as it was";

    EXPECT_EQ(fw::ResizeArray(std::vector<bool>{true}, 3), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(fw::ResizeArray(std::vector<std::string>{"a"}, 2), (std::vector<std::string>{"a", ""}));
    auto objects = fw::ResizeArray(std::vector<std::shared_ptr<int>>{std::make_shared<int>(1)}, 2);
    EXPECT_EQ(*objects[0], 1);
    EXPECT_EQ(objects[1], nullptr);
}

TEST(ExpandArray, GrowsToAtLeastTheSizeAndKeepsElementsInPlace) {
    fw::Array2D<int> grid(3, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) grid(c, r) = 10 * c + r + 1;

    auto taller = fw::ExpandArray(grid, 2, 4);
    EXPECT_EQ(taller.Columns(), 3);
    EXPECT_EQ(taller.Rows(), 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(taller(c, r), r < 2 ? 10 * c + r + 1 : 0) << c << "," << r;

    const int* storage = grid.Data();
    // A 3 × 2 grid asked for at least 1 × 1 is large enough already, so its storage must survive
    // the move.
    grid = fw::ExpandArray(std::move(grid), 1, 1);
    EXPECT_EQ(grid.Data(), storage) << "a grid that is large enough comes back as it is";

    // One side of zero gives an empty grid even when the other is 5.
    EXPECT_TRUE(fw::ExpandArray(fw::Array2D<int>(), 5, 0).Empty());
    EXPECT_TRUE(fw::ExpandArray(fw::Array2D<int>(), 0, 0).Empty());
    auto fresh = fw::ExpandArray(fw::Array2D<std::string>(), 2, 3);
    EXPECT_EQ(fresh.Columns(), 2);
    EXPECT_EQ(fresh.Rows(), 3);
    EXPECT_EQ(fresh(1, 2), "");
    EXPECT_EQ(fresh.Get(5, 5), "") << "a checked read outside gives the empty value";
}

TEST(Arrays, SplitInTwo) {
    struct Case {
        const char* text;
        const char* key;
        const char* value;
    };
    // Only the first "=" splits, and a text with no key or no separator yields two empty strings.
    const Case cases[] = {
        {"key=value", "key", "value"},
        {"a=b=c", "a", "b=c"},
        {"key=", "key", ""},
        {"=value", "", ""},
        {"plain", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::SplitInTwo(c.text, "="), (std::vector<std::string>{c.key, c.value})) << c.text;
    }
}

TEST(Arrays, NumberConversions) {
    // A leading space still parses, while a non-number and the empty text both give 0.
    EXPECT_EQ(fw::ToInt({"12", " 7", "x", ""}), (std::vector<int>{12, 7, 0, 0}));
    EXPECT_EQ(fw::ToFloat({"1.5", "2"}), (std::vector<float>{1.5f, 2.0f}));
    EXPECT_EQ(fw::ArrayToString(std::vector<int>{1, 2, 3}), "1,2,3");
    EXPECT_EQ(fw::ArrayToString(std::vector<float>{0.5f, 2}), "0.5,2");
    EXPECT_EQ(fw::ArrayToString(std::vector<int>{}), "");
}

TEST(Arrays, LoadIntArray) {
    const std::string dir = testsupport::TempDir();
    ASSERT_TRUE(platform::SaveString("4,5,,6", dir + "ints.txt"));
    ASSERT_TRUE(platform::SaveString("1,2\n3,4", dir + "lines.txt"));
    EXPECT_EQ(fw::LoadIntArray(dir + "ints.txt"), (std::vector<int>{4, 5, 0, 6}));
    // The line break leaves "2\n3" as one field, read as 2, so the file yields 1, 2, 4.
    EXPECT_EQ(fw::LoadIntArray(dir + "lines.txt"), (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(fw::LoadIntArray(dir + "missing.txt").empty());
}

TEST(Arrays, ShuffleArrayIsAPermutationAndLeavesTheInput) {
    platform::ResetRnd();
    // The repeated empty strings make the sorted comparison check how often each value occurs, not
    // just which values occur.
    const std::vector<std::string> input{"a", "b", "", "c", ""};
    auto shuffled = fw::ShuffleArray(input);
    EXPECT_EQ(input, (std::vector<std::string>{"a", "b", "", "c", ""}));
    auto sortedOut = shuffled;
    auto sortedIn = input;
    std::sort(sortedOut.begin(), sortedOut.end());
    std::sort(sortedIn.begin(), sortedIn.end());
    EXPECT_EQ(sortedOut, sortedIn);
    EXPECT_TRUE(fw::ShuffleArray({}).empty());

    // Resetting the generator again must reproduce the first shuffle exactly.
    platform::ResetRnd();
    EXPECT_EQ(fw::ShuffleArray(input), shuffled) << "the unseeded generator repeats the order";
}
