// Ogg Vorbis decoding.
#include "fuzzsupport.h"
#include "oggpages.h"
#include "platform/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto sound = platform::DecodeOgg(std::string_view(reinterpret_cast<const char*>(data), size));
    if (sound && (sound->channels < 1 || sound->samples.size() % sound->channels != 0)) {
        fuzzsupport::Fail("a decoded sound of " + std::to_string(sound->channels) + " channels and " +
                          std::to_string(sound->samples.size()) + " samples");
    }
    return 0;
}

#ifdef ZANDROVIA_LIBFUZZER
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// The decoder refuses a file unless every page passes its checksum, so
// libFuzzer's own mutations almost never get past that check. Most mutated
// inputs are therefore repaired into whole pages with good checksums (see
// RepairOggPages); one in eight is left as mutated, so the refusal of
// damaged pages stays covered.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    const std::size_t mutated = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 8 == 0) return mutated;
    const std::size_t repaired = fuzzsupport::RepairOggPages(data, mutated);
    return repaired > 0 ? repaired : mutated;
}
#endif
