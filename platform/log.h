// The program's diagnostic lines: failures a player or a maintainer should
// see (a file that will not load, a device that is missing) and the debug
// traces the game prints on request.
#pragma once

#include <cstdio>
#include <string_view>

namespace platform {

// Writes the line and a line break to the stream (standard output unless the
// caller says otherwise) and flushes it, so that the line is there at once
// for whoever reads the stream, even if the process ends or hangs next.
void Log(std::string_view line, std::FILE* stream = stdout);

// "Image not found: " and the path, the line every layer prints for an image
// it could not load.
void LogImageNotFound(std::string_view path);

}  // namespace platform
