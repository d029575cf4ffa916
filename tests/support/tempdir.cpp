/*
 * Gives the tests their folders and helper programs as UTF-8 paths that end in "/" when they name
 * a folder. TempDir creates a fresh folder of a random name on each call. The assets and
 * screenshot folders come from environment variables, with fallbacks. The helper programs are
 * looked up beside the test executable, and the game one folder above it. ScreenshotDir falls back
 * to TempDir, so each such call makes a new folder.
 */
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include "platform/winapi.h"
#endif

#include "platform/files.h"
#include "platform/system.h"
#include "testsupport.h"

namespace testsupport {

namespace fs = std::filesystem;

std::string TempDir() {
    // Our paths are UTF-8 texts with "/" between the folders, on every system.
#ifdef _WIN32
    const std::string base = platform::win::Narrow(fs::temp_directory_path().generic_wstring());
    const auto path = [](const std::string& text) { return fs::path(platform::win::Wide(text)); };
#else
    const std::string base = fs::temp_directory_path().string();
    const auto path = [](const std::string& text) { return fs::path(text); };
#endif
    // A trailing "/" is added only when missing, so the random name always lands inside the
    // temporary folder.
    const std::string root = base.empty() || base.back() != '/' ? base + "/" : base;
    // A new folder of a random name: create_directory tells a new one from one that is there.
    static std::mt19937_64 random{std::random_device{}()};
    const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Up to 100 draws of a 6-letter name. create_directory returns false for a folder that already
    // exists, so a clash just draws again. After 100 failures the bare temporary folder itself is
    // returned.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = root + "zandrovia-test-";
        // 62 is the length of letters, so every index is inside it.
        for (int i = 0; i < 6; ++i) name += letters[random() % 62];
        std::error_code error;
        if (fs::create_directory(path(name), error)) return name + "/";
    }
    return root;
}

std::string AssetsDir() {
    const std::optional<std::string> dir = GetEnv("ZANDROVIA_ASSETS");
    // A variable that is set but empty gives "/". An unset one gives "assets/", relative to the
    // current working directory.
    return dir ? *dir + "/" : std::string("assets/");
}

std::string ScreenshotDir() {
    const std::optional<std::string> dir = GetEnv("ZANDROVIA_SCREENSHOTS");
    // Unlike the assets folder, an empty value here counts as unset.
    return dir && !dir->empty() ? *dir + "/" : TempDir();
}

std::string TestProgram() { return platform::AppDir() + platform::ProgramFileName("zandrovia-testprogram"); }

std::string RunnerParentProgram() { return platform::AppDir() + platform::ProgramFileName("zandrovia-runnerparent"); }

std::string GameProgram() { return platform::AppDir() + "../" + platform::ProgramFileName("Zandrovia"); }

}  // namespace testsupport
