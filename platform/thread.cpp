// Work on a thread of its own.
#include "platform/thread.h"

#include <atomic>
#include <string>
#include <system_error>
#include <thread>

#include "platform/log.h"

namespace platform {
namespace {

// While set by RefuseThreads, StartDetachedThread fails without trying and logs the message of
// resource_unavailable_try_again, as if the system were at its limit.
std::atomic<bool> refused{false};
std::atomic<bool> logged{false};

void LogRefusal(const std::string& reason) {
    // The exchange lets only one caller write the line, even when refusals race, until
    // ForgetThreadRefusal clears the flag.
    if (logged.exchange(true)) return;
    Log("A thread could not be started (" + reason + "): its work runs on the main thread, more slowly");
}

}  // namespace

bool StartDetachedThread(std::function<void()> body) {
    if (refused) {
        LogRefusal(std::make_error_code(std::errc::resource_unavailable_try_again).message());
        return false;
    }
    try {
        // The std::thread object is destroyed at once, and destroying a joinable one would call
        // std::terminate; detach prevents this.
        std::thread(std::move(body)).detach();
    } catch (const std::system_error& error) {
        LogRefusal(error.code().message());
        return false;
    }
    return true;
}

void RefuseThreads(bool refuse) { refused = refuse; }

void ForgetThreadRefusal() { logged = false; }

}  // namespace platform
