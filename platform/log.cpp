// The program's diagnostic lines.
#include "platform/log.h"

#include <string>

namespace platform {

void Log(std::string_view line, std::FILE* stream) {
    // Written by size with fwrite, because a string_view need not end in a null character.
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// Goes to standard output, Log's default stream.
void LogImageNotFound(std::string_view path) { Log("Image not found: " + std::string(path)); }

}  // namespace platform
