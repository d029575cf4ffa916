// The tests' helper that runs a test in a process of its own
// (testsupport::InOwnProcess): however the test ends there, it ends so here.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/testsupport.h"

namespace {

// How the test ends in its own process.
constexpr const char* kEnding = "ZANDROVIA_TEST_ENDING";

// A pass shows what the test wrote there, a failure fails the test here with
// its output, a skip skips it with the reason, and a process that ends in
// the middle of the test is a failure.
TEST(OwnProcess, HowTheTestEndsThereIsHowItEndsHere) {
    const std::optional<std::string> there = testsupport::GetEnv(kEnding);
    if (there && testsupport::InOwnProcess()) {
        if (*there == "fail") ADD_FAILURE() << "failed there";
        if (*there == "skip") GTEST_SKIP() << "skipped there";
        if (*there == "exit") std::exit(3);
        std::printf("ran there\n");
        return;
    }

    using testing::TestPartResult;
    struct Case {
        const char* ending;
        std::optional<TestPartResult::Type> result;  // nothing for a pass
        const char* text;                            // in the result's message; for a pass in the output
    };
    const Case cases[] = {
        {"pass", std::nullopt, "ran there"},
        {"fail", TestPartResult::kNonFatalFailure, "failed there"},
        {"skip", TestPartResult::kSkip, "skipped there"},
        {"exit", TestPartResult::kNonFatalFailure, "exit code 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        const testsupport::ScopedEnv ending(kEnding, c.ending);
        testing::TestPartResultArray results;
        testing::internal::CaptureStdout();
        bool here = true;
        {
            const testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            here = testsupport::InOwnProcess();
        }
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(here) << "the test would go on here as well";
        if (!c.result) {
            EXPECT_EQ(results.size(), 0);
            EXPECT_NE(output.find(c.text), std::string::npos) << output;
            continue;
        }
        ASSERT_EQ(results.size(), 1);
        const TestPartResult& result = results.GetTestPartResult(0);
        EXPECT_EQ(result.type(), *c.result);
        EXPECT_NE(std::string(result.message()).find(c.text), std::string::npos) << result.message();
    }
}

}  // namespace
