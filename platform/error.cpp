// Fatal errors of the platform.
#include "platform/error.h"

#include <cstdlib>

#include "platform/log.h"

namespace platform {

void RuntimeError(std::string_view message) {
    Log(message);
    std::exit(-1);
}

}  // namespace platform
