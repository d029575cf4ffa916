// Repair of mutated Ogg streams for the ogg fuzz target: the decoder takes a
// file only as whole pages, each with a good checksum, the last one ending the
// stream, so a mutation that changes a single byte is refused before any of
// the decoder runs. The repair gives such bytes the page structure back.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

// Keeps the whole Ogg pages of the bytes, in order, and drops everything
// else (bytes between pages, a cut-off page at the end); gives every page
// kept the checksum of its present content and marks the last one as the
// end of its stream. Works in place and returns the size of the pages kept:
// 0 when there is no whole page, and the bytes are then left as they are.
// Never reads or writes beyond size.
std::size_t RepairOggPages(std::uint8_t* data, std::size_t size);

}  // namespace fuzzsupport
