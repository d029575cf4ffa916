// Repair of mutated Ogg streams: the pages are found as the decoder's page
// check finds them (the capture pattern "OggS", a 27-byte header, the
// segment table and the body it declares) and libogg writes their checksums.
#include "oggpages.h"

#include <ogg/ogg.h>

#include <cstring>

namespace fuzzsupport {
namespace {

constexpr std::size_t kHeaderSize = 27;
constexpr std::size_t kFlagsAt = 5;
constexpr std::size_t kSegmentsAt = 26;
constexpr std::uint8_t kEndOfStream = 0x04;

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

// The checksum as libogg writes it (over the whole page, its own field
// taken as zero). The header ends with the segment table.
void WriteChecksum(std::uint8_t* page, std::size_t length) {
    const std::size_t header = kHeaderSize + page[kSegmentsAt];
    ogg_page view{page, static_cast<long>(header), page + header, static_cast<long>(length - header)};
    ogg_page_checksum_set(&view);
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
