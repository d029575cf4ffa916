// The page repair of the ogg fuzz target's mutator, on the game's own voice
// files: checksums written as libogg writes them, damaged files that decode
// again once repaired, and cut-off or padded files reduced to their whole
// pages without a byte read or written beyond them.
#include "oggpages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/wav.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const char* const kVoices[] = {"gratz", "laser", "nuke", "powerup", "shield", "tracker", "welldone"};

Bytes Voice(std::string_view name) {
    const char* assets = std::getenv("ZANDROVIA_ASSETS");
    const std::string bytes =
        platform::LoadString(std::string(assets ? assets : "assets") + "/sfx/voices/" + std::string(name) + ".ogg");
    return Bytes(bytes.begin(), bytes.end());
}

std::optional<platform::DecodedSound> Decode(const Bytes& bytes) {
    return platform::DecodeOgg(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Where each page of an undamaged file starts, and its end.
std::vector<std::size_t> PageBounds(const Bytes& bytes) {
    std::vector<std::size_t> bounds{0};
    while (bounds.back() < bytes.size()) {
        const std::size_t at = bounds.back();
        const std::size_t segments = bytes[at + 26];
        std::size_t length = 27 + segments;
        for (std::size_t k = 0; k < segments; ++k) length += bytes[at + 27 + k];
        bounds.push_back(at + length);
    }
    return bounds;
}

TEST(OggPages, UndamagedFilesAreLeftAsTheyAre) {
    for (const char* name : kVoices) {
        SCOPED_TRACE(name);
        const Bytes original = Voice(name);
        ASSERT_TRUE(Decode(original));
        Bytes bytes = original;
        EXPECT_EQ(fuzzsupport::RepairOggPages(bytes.data(), bytes.size()), original.size());
        EXPECT_EQ(bytes, original);
    }
}

TEST(OggPages, ADamagedPageDecodesAgainOnceRepaired) {
    const Bytes original = Voice("laser");
    const auto sound = Decode(original);
    ASSERT_TRUE(sound);
    // A letter of the encoder's name in the comment header, the first packet
    // of the second page: changing it changes no sample.
    const std::size_t page = PageBounds(original)[1];
    const std::size_t body = page + 27 + original[page + 26];
    ASSERT_EQ(std::string(original.begin() + body, original.begin() + body + 7), "\x03vorbis");
    Bytes bytes = original;
    bytes[body + 11] ^= 0x20;
    EXPECT_FALSE(Decode(bytes));

    EXPECT_EQ(fuzzsupport::RepairOggPages(bytes.data(), bytes.size()), original.size());
    const auto repaired = Decode(bytes);
    ASSERT_TRUE(repaired);
    EXPECT_EQ(repaired->channels, sound->channels);
    EXPECT_EQ(repaired->sampleRate, sound->sampleRate);
    EXPECT_EQ(repaired->samples, sound->samples);
}

TEST(OggPages, BytesOutsideWholePagesAreDropped) {
    const Bytes original = Voice("nuke");
    const std::vector<std::size_t> bounds = PageBounds(original);
    ASSERT_GE(bounds.size(), 4u);
    // Junk between the second and the third page, and after the last one the
    // first half of a page that starts out as the third page does.
    Bytes bytes(original.begin(), original.begin() + bounds[2]);
    bytes.insert(bytes.end(), 100, 'O');
    bytes.insert(bytes.end(), original.begin() + bounds[2], original.end());
    bytes.insert(bytes.end(), original.begin() + bounds[2], original.begin() + (bounds[2] + bounds[3]) / 2);
    EXPECT_FALSE(Decode(bytes));

    bytes.resize(fuzzsupport::RepairOggPages(bytes.data(), bytes.size()));
    EXPECT_EQ(bytes, original);
}

TEST(OggPages, ACutOffFileKeepsItsWholePagesTheLastEndingTheStream) {
    const Bytes original = Voice("laser");
    const std::vector<std::size_t> bounds = PageBounds(original);
    const auto sound = Decode(original);
    ASSERT_TRUE(sound);
    // Every length, each in a buffer of its own, so the sanitizer build
    // reports any byte touched past the end.
    std::size_t whole = 0;  // the pages that fit
    for (std::size_t size = 0; size < original.size(); ++size) {
        while (bounds[whole + 1] <= size) ++whole;
        Bytes bytes(original.begin(), original.begin() + size);
        const std::size_t kept = fuzzsupport::RepairOggPages(bytes.data(), bytes.size());
        ASSERT_EQ(kept, bounds[whole]) << "cut at " << size;
        if (kept == 0) {
            ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), original.begin())) << "cut at " << size;
        }
    }

    // Cut off in the last page, the pages before it decode to the start of the sound.
    const std::size_t last = bounds[bounds.size() - 2];
    Bytes bytes(original.begin(), original.begin() + last + 100);
    EXPECT_FALSE(Decode(bytes));
    bytes.resize(fuzzsupport::RepairOggPages(bytes.data(), bytes.size()));
    ASSERT_EQ(bytes.size(), last);
    const auto shorter = Decode(bytes);
    ASSERT_TRUE(shorter);
    EXPECT_GT(shorter->samples.size(), 0u);
    EXPECT_LT(shorter->samples.size(), sound->samples.size());
    EXPECT_TRUE(std::equal(shorter->samples.begin(), shorter->samples.end(), sound->samples.begin()));
}

}  // namespace
