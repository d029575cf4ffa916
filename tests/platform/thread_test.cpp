// Work on a thread of its own: the result comes through the future, a
// dropped future leaves the work behind without waiting, and
// a refused thread gives no future and one log line.
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace {

TEST(Thread, TheWorkRunsElsewhereAndItsResultComesThroughTheFuture) {
    std::future<std::thread::id> id = platform::StartThread([] { return std::this_thread::get_id(); });
    ASSERT_TRUE(id.valid());
    EXPECT_NE(id.get(), std::this_thread::get_id());
}

// Unlike a future of std::async, dropping the future does not wait for the
// work: a caller can leave behind work that may never end.
TEST(Thread, ADroppedFutureLeavesTheWorkBehind) {
    auto gate = std::make_shared<std::promise<void>>();
    auto ended = std::make_shared<std::promise<void>>();
    {
        std::future<int> result = platform::StartThread([opened = gate->get_future().share(), ended] {
            opened.wait();
            ended->set_value();
            return 1;
        });
        ASSERT_TRUE(result.valid());
    }
    // Reached while the work still waits at its gate.
    gate->set_value();
    EXPECT_EQ(ended->get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

TEST(Thread, ARefusedThreadGivesNoFutureRunsNothingAndIsLoggedOnce) {
    // As in a process whose threads were never refused.
    platform::ForgetThreadRefusal();
    platform::RefuseThreads(true);
    testing::internal::CaptureStdout();
    bool ran = false;
    const std::future<void> first = platform::StartThread([&ran] { ran = true; });
    const std::future<void> second = platform::StartThread([&ran] { ran = true; });
    const std::string output = testing::internal::GetCapturedStdout();
    platform::RefuseThreads(false);
    EXPECT_FALSE(first.valid());
    EXPECT_FALSE(second.valid());
    EXPECT_FALSE(ran);
    EXPECT_EQ(output, "A thread could not be started (" +
                          std::make_error_code(std::errc::resource_unavailable_try_again).message() +
                          "): its work runs on the main thread, more slowly\n");

    // Threads are asked for again once the system has them.
    std::future<int> later = platform::StartThread([] { return 2; });
    ASSERT_TRUE(later.valid());
    EXPECT_EQ(later.get(), 2);
}

}  // namespace
