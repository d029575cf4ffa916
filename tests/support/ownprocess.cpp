// Tests that run in a process started for them alone (see InOwnProcess in
// testsupport.h).
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "platform/files.h"
#include "platform/system.h"
#include "testsupport.h"

namespace testsupport {
namespace {

// Names the one test ("Suite.Name") that a process was started for.
constexpr const char* kProcessOfTest = "ZANDROVIA_TEST_PROCESS_OF";

// Bounds of the test's process: a test that hangs there ends with a failure
// instead of holding up the run for good.
constexpr int kTimeLimitMs = 10 * 60 * 1000;
constexpr std::size_t kOutputLimit = std::size_t{16} << 20;

// The output of the test's process, each line indented, so that its lines
// do not read as this process's own.
std::string Indented(const std::string& output) {
    std::string indented;
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        const std::size_t next = end == std::string::npos ? output.size() : end + 1;
        indented += "    " + output.substr(start, next - start);
        start = next;
    }
    if (!indented.empty() && indented.back() != '\n') indented += '\n';
    return indented;
}

// What the test itself wrote in its process (with the reason of a skip):
// the lines between the test framework's lines that begin and end it.
std::string TestOutput(const std::string& output, const std::string& name) {
    const std::size_t start = output.find("[ RUN      ] " + name);
    const std::size_t from = output.find('\n', start);
    const std::size_t ended = output.find(" ] " + name + " (", start);
    if (start == std::string::npos || from == std::string::npos || ended == std::string::npos) return output;
    // From the line after the first to the start of the last.
    return output.substr(from + 1, output.rfind('\n', ended) - from);
}

// How the test's process ended, when that was not by itself with exit code 0.
std::string Ending(const platform::PipedProgram& run, const std::string& program) {
    using State = platform::PipedProgram::State;
    switch (run.GetState()) {
        case State::Exited: return "exit code " + std::to_string(run.ExitCode());
        case State::NotStarted: return "it could not be started: \"" + program + "\"";
        case State::TimedOut: return "it ran past " + std::to_string(kTimeLimitMs / 60000) + " minutes and was ended";
        case State::TooLong: return "it wrote more than " + std::to_string(kOutputLimit >> 20) + " MB and was ended";
        default: return "it was stopped";
    }
}

}  // namespace

bool InOwnProcess() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) {
        ADD_FAILURE() << "InOwnProcess is called inside a test only";
        return false;
    }
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    if (GetEnv(kProcessOfTest) == name) return true;

    const std::string program = platform::AppPath();
    platform::PipedProgram run;
    {
        // The environment is the child's own copy from its start on.
        const ScopedEnv marker(kProcessOfTest, name);
        // Sharding could leave the one test out.
        const ScopedEnv shards("GTEST_TOTAL_SHARDS", std::nullopt);
        const ScopedEnv shard("GTEST_SHARD_INDEX", std::nullopt);
        run.Start(program, {"--gtest_filter=" + name, "--gtest_repeat=1", "--gtest_brief=0", "--gtest_color=no"},
                  kTimeLimitMs, kOutputLimit);
    }
    while (run.Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(10));

    const std::string& output = run.Output();
    const bool succeeded = run.GetState() == platform::PipedProgram::State::Exited && run.ExitCode() == 0;
    const auto reported = [&output, &name](const char* result) {
        return output.find(std::string(result) + " " + name + " (") != std::string::npos;
    };
    if (succeeded && reported("[  SKIPPED ]")) {
        [&] {
            GTEST_SKIP() << name << " was skipped in a process of its own\n" << Indented(TestOutput(output, name));
        }();
        return false;
    }
    if (succeeded && reported("[       OK ]")) {
        std::printf("%s ran in a process of its own\n%s", name.c_str(), Indented(TestOutput(output, name)).c_str());
        std::fflush(stdout);
        return false;
    }
    ADD_FAILURE() << name << " failed in a process of its own ("
                  << (succeeded ? "it ended without running the test" : Ending(run, program)) << "):\n"
                  << Indented(output);
    return false;
}

}  // namespace testsupport
