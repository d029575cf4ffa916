// Work on a thread of its own: the one way the program starts one.
//
// A system may refuse a new thread (a capped process count, a container's
// process limit, a loaded desktop). That never ends the program: the
// caller gets no future and does the work itself, on its own thread,
// spread over frames where it can. The first refusal of a process is
// logged once.
//
// The thread is detached: a future dropped before its work ends does not
// wait for it (unlike one of std::async), so a caller that no longer needs
// the result can leave the work behind. A caller that must not outlive the
// work (it owns what the work touches) waits for the future itself.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

// Runs body on a new detached thread; false, after the log line of the
// first refusal, when the system (or RefuseThreads) refuses one.
bool StartDetachedThread(std::function<void()> body);

// Runs work on a new thread; its result (or exception) comes through the
// future. An invalid future when no thread could be started: the work was
// not run, and the caller runs it itself.
template <typename Work>
std::future<std::invoke_result_t<Work&>> StartThread(Work work) {
    using Result = std::invoke_result_t<Work&>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    if (!StartDetachedThread([task] { (*task)(); })) return {};
    return result;
}

// For tests: while on, every thread is refused as by a system at its limit.
void RefuseThreads(bool refuse);
// For tests: the next refusal is logged again, as the first of the process.
void ForgetThreadRefusal();

}  // namespace platform
