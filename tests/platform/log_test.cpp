#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/log.h"
#include "support/testsupport.h"

using namespace platform;

TEST(Log, WritesTheLineWholeAndFlushesItAtOnce) {
    // A stream on a file is fully buffered, with room for every line: what
    // reaches the file before it is closed got there by the log's own flush.
    struct Case {
        std::string_view line;
        std::string written;
    };
    const std::string withNul("a\0b", 3);
    const Case cases[] = {
        {"Sound not found: asset::sfx/boom.ogg", "Sound not found: asset::sfx/boom.ogg\n"},
        {"", "\n"},
        {"Größe: 100%s %d", "Größe: 100%s %d\n"},
        {withNul, withNul + "\n"},
    };
    const std::string path = testsupport::TempDir() + "log.txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::string expected;
    for (const Case& c : cases) {
        Log(c.line, file);
        expected += c.written;
        EXPECT_EQ(LoadString(path), expected) << "after \"" << c.line << "\"";
    }
    std::fclose(file);
}

TEST(Log, GoesToStandardOutputByDefault) {
    testing::internal::CaptureStdout();
    Log("No audio device: sound is off");
    LogImageNotFound("/tmp/gone.png");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "No audio device: sound is off\nImage not found: /tmp/gone.png\n");
}
