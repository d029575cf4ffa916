// Repair of mutated Ogg streams: the pages are found as the decoder's page
// check finds them (the capture pattern "OggS", a 27-byte header, the
// segment table and the body it declares) and their checksums are written as
// libogg computes them.
#include "oggpages.h"

#include <array>
#include <cstring>

namespace fuzzsupport {
namespace {

constexpr std::size_t kHeaderSize = 27;
constexpr std::size_t kFlagsAt = 5;
constexpr std::size_t kChecksumAt = 22;
constexpr std::size_t kSegmentsAt = 26;
constexpr std::uint8_t kEndOfStream = 0x04;

// Ogg's CRC-32: polynomial 0x04c11db7, most significant bit first, starting at 0.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t crc = byte << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04c11db7u : crc << 1;
        table[byte] = crc;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// The length of the whole page that starts at page, or 0 when no page
// starts there or it runs past the available bytes.
std::size_t PageLength(const std::uint8_t* page, std::size_t available) {
    if (available < kHeaderSize || std::memcmp(page, "OggS", 4) != 0) return 0;
    const std::size_t segments = page[kSegmentsAt];
    if (available - kHeaderSize < segments) return 0;
    std::size_t length = kHeaderSize + segments;
    for (std::size_t segment = 0; segment < segments; ++segment) length += page[kHeaderSize + segment];
    return length <= available ? length : 0;
}

// The checksum covers the whole page with its own field taken as zero; it is
// stored least significant byte first.
void WriteChecksum(std::uint8_t* page, std::size_t length) {
    std::memset(page + kChecksumAt, 0, 4);
    std::uint32_t crc = 0;
    for (std::size_t at = 0; at < length; ++at) crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ page[at]) & 0xFF];
    for (std::size_t k = 0; k < 4; ++k) page[kChecksumAt + k] = static_cast<std::uint8_t>(crc >> (8 * k));
}

}  // namespace

std::size_t RepairOggPages(std::uint8_t* data, std::size_t size) {
    std::size_t kept = 0;  // the pages kept so far fill data[0, kept)
    std::size_t last = 0;  // where the last of them starts
    for (std::size_t at = 0; at < size;) {
        const std::size_t length = PageLength(data + at, size - at);
        if (length == 0) {
            ++at;  // not a page: look for the next one from the following byte
            continue;
        }
        if (at != kept) std::memmove(data + kept, data + at, length);
        WriteChecksum(data + kept, length);
        last = kept;
        kept += length;
        at += length;
    }
    if (kept > 0 && (data[last + kFlagsAt] & kEndOfStream) == 0) {
        data[last + kFlagsAt] |= kEndOfStream;
        WriteChecksum(data + last, kept - last);
    }
    return kept;
}

}  // namespace fuzzsupport
