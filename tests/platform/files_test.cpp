#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/winapi.h"
#else
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "support/testsupport.h"

using namespace platform;

namespace {

using testsupport::ScopedEnv;

// Puts the assets folder back to its default after each test.
class Files : public testing::Test {
protected:
    void TearDown() override { SetAssetsDir(""); }
    std::string dir_ = testsupport::TempDir();
};

// The names in a folder (of ASCII letters), sorted.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

#ifdef _WIN32
std::string OwnProcessId() { return std::to_string(::GetCurrentProcessId()); }
#else
std::string OwnProcessId() { return std::to_string(::getpid()); }
#endif

// A new file that this process holds as a save holds its temporary file
// while it writes: locked (flock) on Linux, open without sharing on Windows.
class HeldFile {
public:
    explicit HeldFile(const std::string& path) {
#ifdef _WIN32
        handle_ = ::CreateFileW(platform::win::Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
#else
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) Release();
#endif
    }
    ~HeldFile() { Release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

#ifdef _WIN32
    bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }
    void Release() {
        if (Held()) ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    bool Held() const { return fd_ >= 0; }
    void Release() {
        if (Held()) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
#endif
};

}  // namespace

TEST_F(Files, HomeFolderFromUserProfileThenHome) {
    {
        ScopedEnv profile("USERPROFILE", "C:\\Users\\Anna");
        ScopedEnv home("HOME", "/home/ignored");
        EXPECT_EQ(HomeDir(), "C:/Users/Anna/");
    }
    {
        ScopedEnv profile("USERPROFILE", std::nullopt);
        ScopedEnv home("HOME", "/home/anna");
        EXPECT_EQ(HomeDir(), "/home/anna/");
    }
    {
        ScopedEnv profile("USERPROFILE", "");
        ScopedEnv home("HOME", "/home/anna/");
        EXPECT_EQ(HomeDir(), "/home/anna/");
    }
    {
        // Neither is set: the password database still knows the home folder
        // (Windows has none: the working folder then).
        ScopedEnv profile("USERPROFILE", std::nullopt);
        ScopedEnv home("HOME", std::nullopt);
        const std::string home_dir = HomeDir();
        ASSERT_FALSE(home_dir.empty());
        EXPECT_EQ(home_dir.back(), '/');
        EXPECT_EQ(GetFileType(home_dir), FileType::Directory) << home_dir;
    }
}

TEST_F(Files, AssetsFolderBesideTheExecutableUnlessOverridden) {
    {
        ScopedEnv assets("ZANDROVIA_ASSETS", std::nullopt);
        const std::string app = AppDir();
        ASSERT_EQ(app.back(), '/');
#ifdef _WIN32
        EXPECT_EQ(GetFileType(app + "test-platform.exe"), FileType::File) << app;
#else
        EXPECT_EQ(GetFileType(app + "test-platform"), FileType::File) << app;
#endif
        EXPECT_EQ(AssetsDir(), app + "assets/");
        // The executable's folder, not the working folder.
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        EXPECT_EQ(AppDir(), app);
        std::filesystem::current_path(previous);
    }
    {
        ScopedEnv assets("ZANDROVIA_ASSETS", "/opt/zandrovia/assets");
        EXPECT_EQ(AssetsDir(), "/opt/zandrovia/assets/");
        SetAssetsDir("/data/assets");
        EXPECT_EQ(AssetsDir(), "/data/assets/");
        SetAssetsDir("");
        EXPECT_EQ(AssetsDir(), "/opt/zandrovia/assets/");
    }
}

TEST_F(Files, AssetPathsResolveIntoTheAssetsFolder) {
    SetAssetsDir("/data/assets/");
    struct Case {
        const char* path;
        const char* resolved;
    };
    const Case cases[] = {
        {"asset::sprites/ship.png", "/data/assets/sprites/ship.png"},
        {"asset::", "/data/assets/"},
        {"asset::../x.txt", "/data/assets/../x.txt"},
        {"asset::/abs/x.png", "/abs/x.png"},
        {"asset::C:/x.png", "C:/x.png"},
        {"asset::C:\\x.png", "C:\\x.png"},
        {"sprites/ship.png", "sprites/ship.png"},
        {"/abs/x.png", "/abs/x.png"},
        {"C:/x.png", "C:/x.png"},
        {"../x.txt", "../x.txt"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RealPath(c.path), c.resolved) << c.path;

    for (const char* path : {"/x", "\\x", "C:/x", "c:\\x", "C:"}) EXPECT_TRUE(IsAbsolutePath(path)) << path;
    for (const char* path : {"x", "./x", "asset::x", "1:/x", ""}) EXPECT_FALSE(IsAbsolutePath(path)) << path;
}

TEST_F(Files, TextRoundTripsByteForByte) {
    const std::string path = dir_ + "prefs.txt";
    const std::string text = std::string(
                                 "player=J\xC3\xBCrgen Gr\xC3\xB6\xC3\x9F"
                                 "e\r\nlevel=\xC3\x84\xC3\x96\xC3\x9C\n") +
                             std::string("\0\xFF\xFE end", 7);
    ASSERT_TRUE(SaveString(text, path));
    EXPECT_EQ(LoadString(path), text);
    // A shorter text replaces the whole file.
    ASSERT_TRUE(SaveString("x", path));
    EXPECT_EQ(LoadString(path), "x");
    // No temporary file is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 1);

    SetAssetsDir(dir_);
    EXPECT_EQ(LoadString("asset::prefs.txt"), "x");
}

// A user's folder may have any name: paths are UTF-8 texts on every system.
TEST_F(Files, ProfileFolderWithLettersBeyondAscii) {
    const std::string profile = dir_ + "J\xC3\xBCrgen Gro\xC3\x9F \xE6\x9D\xB1\xE4\xBA\xAC";
    ASSERT_TRUE(std::filesystem::create_directory(
        std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(profile.data()), profile.size()))));
    ScopedEnv userProfile("USERPROFILE", profile);
    ASSERT_EQ(HomeDir(), profile + "/");
    const std::string prefs = HomeDir() + ".zandrovia.pref.dat";
    EXPECT_EQ(GetFileType(HomeDir()), FileType::Directory);
    ASSERT_TRUE(SaveString("levelIndex=3", prefs));
    ASSERT_TRUE(SaveString("levelIndex=4", prefs));
    EXPECT_EQ(LoadString(prefs), "levelIndex=4");
    EXPECT_EQ(GetFileType(prefs), FileType::File);
    // The file is where the folder's name says, and nothing is left beside it.
    const auto names = [](const std::filesystem::path& folder) {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::u8string name = entry.path().filename().u8string();
            found.emplace_back(name.begin(), name.end());
        }
        return found;
    };
    EXPECT_EQ(names(std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(dir_.data()), dir_.size()))),
              std::vector<std::string>{profile.substr(dir_.size())});
    EXPECT_EQ(
        names(std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(profile.data()), profile.size()))),
        std::vector<std::string>{".zandrovia.pref.dat"});
    EXPECT_TRUE(DeleteFile(prefs));
    EXPECT_EQ(GetFileType(prefs), FileType::None);
}

TEST_F(Files, MissingAndEmptyFilesAreToldApart) {
    EXPECT_EQ(LoadString(dir_ + "missing.txt"), "");
    EXPECT_FALSE(TryLoadString(dir_ + "missing.txt").has_value());
    ASSERT_TRUE(SaveString("", dir_ + "empty.txt"));
    const auto empty = TryLoadString(dir_ + "empty.txt");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "");
    EXPECT_FALSE(TryLoadString(dir_).has_value()) << "a folder is not a text file";
    EXPECT_FALSE(SaveString("x", dir_ + "no/such/folder/file.txt"));
}

// A file that is not there is told from one that is there but cannot be
// read, and a failed save says why.
TEST_F(Files, FailedReadsAndSavesSayWhy) {
    ASSERT_TRUE(SaveString("x", dir_ + "file.txt"));
    ASSERT_TRUE(std::filesystem::create_directory(dir_ + "folder"));
    std::error_code error = std::make_error_code(std::errc::io_error);
    EXPECT_TRUE(TryLoadString(dir_ + "file.txt", &error));
    EXPECT_FALSE(error) << error.message();
    for (const std::string& missing : {dir_ + "missing.txt", dir_ + "gone/file.txt", dir_ + "file.txt/inside.txt"}) {
        EXPECT_FALSE(TryLoadString(missing, &error));
        EXPECT_EQ(error, std::errc::no_such_file_or_directory) << missing << ": " << error.message();
    }
    EXPECT_FALSE(TryLoadString(dir_ + "folder", &error));
    EXPECT_TRUE(error && error != std::errc::no_such_file_or_directory) << error.message();

    EXPECT_FALSE(SaveString("x", dir_ + "folder", &error));
    EXPECT_EQ(error, std::errc::is_a_directory) << error.message();
    EXPECT_FALSE(SaveString("x", dir_ + "gone/file.txt", &error));
#ifdef _WIN32
    EXPECT_TRUE(error);
#else
    EXPECT_EQ(error, std::errc::no_such_file_or_directory) << error.message();
#endif
    EXPECT_TRUE(SaveString("y", dir_ + "file.txt", &error));
    EXPECT_FALSE(error) << error.message();
}

TEST_F(Files, FailedSaveLeavesNothingBehind) {
    // A folder in the way: the write must fail, keep the folder and its
    // contents, and not leave the temporary file beside it.
    std::filesystem::create_directory(dir_ + "taken");
    ASSERT_TRUE(SaveString("keep", dir_ + "taken/inside.txt"));
    EXPECT_FALSE(SaveString("x", dir_ + "taken"));
    EXPECT_EQ(LoadString(dir_ + "taken/inside.txt"), "keep");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 1);
}

// A temporary file that its writer still holds stays, whatever its process
// id says: a copy of the game in another container or sandbox shares the
// home folder but not the process ids, so its running save may carry the id
// of no process here. Once the writer lets go, it is a killed save's leftover.
TEST_F(Files, TemporaryThatAWriterHoldsSurvivesOtherSaves) {
    const std::string path = dir_ + "prefs.txt";
    const std::string temp = path + ".tmp-999999999";
    ASSERT_TRUE(SaveString("old", path));
    {
        HeldFile writer(temp);
        ASSERT_TRUE(writer.Held());
        std::error_code error;
        EXPECT_TRUE(SaveString("new", path, &error)) << error.message();
        RemoveStaleTemporaries(path);
        EXPECT_EQ(GetFileType(temp), FileType::File);
        EXPECT_EQ(LoadString(path), "new");
    }
    ASSERT_TRUE(SaveString("newer", path));
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"prefs.txt"});
}

#ifndef _WIN32
// Real writers in two process namespaces: a copy of the game in a namespace
// of its own (where its first process is process 1) saves the file while
// this process does, and sees this process's id as one of no process.
// Neither may take the other's temporary file between its write and its
// rename.
TEST_F(Files, SavesInAnotherProcessNamespaceDoNotFailEachOther) {
    const std::string path = dir_ + "prefs.txt";
    const auto failedSaves = [&path] {
        int failed = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < end) failed += SaveString("levelIndex=3", path) ? 0 : 1;
        return failed;
    };
    constexpr int kNoNamespaces = 77;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A user namespace too, so that it needs no privileges.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0) ::_exit(kNoNamespaces);
        const pid_t first = ::fork();
        if (first == 0) ::_exit(failedSaves() == 0 ? 0 : 1);
        int status = 0;
        if (first < 0 || ::waitpid(first, &status, 0) != first || !WIFEXITED(status)) ::_exit(2);
        ::_exit(WEXITSTATUS(status));
    }
    const int failed = failedSaves();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespaces) GTEST_SKIP() << "no process namespaces for this user";
    EXPECT_EQ(failed, 0) << "saves here failed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "saves in the other namespace failed";
    EXPECT_EQ(LoadString(path), "levelIndex=3");
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"prefs.txt"});
}
#endif

// A temporary file that a killed save left an hour ago goes, at the next
// save and at the clean-up a program may run at start.
TEST_F(Files, OldTemporaryOfAnEndedProcessIsRemoved) {
    for (const bool bySave : {false, true}) {
        const std::string path = dir_ + (bySave ? "saved.txt" : "started.txt");
        const std::string temp = path + ".tmp-999999999";
        ASSERT_TRUE(SaveString("levelIndex=", temp));
        std::filesystem::last_write_time(temp, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        if (bySave) {
            ASSERT_TRUE(SaveString("levelIndex=2", path));
        } else {
            RemoveStaleTemporaries(path);
        }
        EXPECT_EQ(GetFileType(temp), FileType::None) << temp;
    }
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"saved.txt"});
}

// A temporary file of the save's own name that a writer holds (a process of
// the same id in another process namespace: two containers whose game is
// process 1 in each) is not taken from it, and the save does not fail: it
// writes under another name, which the clean-ups know too.
TEST_F(Files, SaveWritesBesideATemporaryOfItsOwnNameThatAWriterHolds) {
    const std::string path = dir_ + "prefs.txt";
    const std::string temp = path + ".tmp-" + OwnProcessId();
    ASSERT_TRUE(SaveString("old", path));
    HeldFile writer(temp);
    ASSERT_TRUE(writer.Held());
    std::error_code error;
    EXPECT_TRUE(SaveString("new", path, &error)) << error.message();
    EXPECT_EQ(LoadString(path), "new");
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"prefs.txt", "prefs.txt.tmp-" + OwnProcessId()}));
    // Once let go, it is a leftover that the next save removes.
    writer.Release();
    EXPECT_TRUE(SaveString("newer", path, &error)) << error.message();
    EXPECT_EQ(LoadString(path), "newer");
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"prefs.txt"});
}

#ifndef _WIN32
// File systems whose locks do not serve the clean-up. Each case's lock
// refusal holds for the saves' and clean-ups' own lock calls; the writers
// here hold their files with locks of their own, as writers elsewhere do.
class UnlockedFiles : public Files {
protected:
    void TearDown() override {
        RefuseFileLocks(0);
        Files::TearDown();
    }
    // A temporary file of the target by the writer's id (and turn), whose
    // last change was the given time ago.
    std::string Leftover(const std::string& path, const std::string& writer, std::chrono::minutes age) {
        const std::string temp = path + ".tmp-" + writer;
        EXPECT_TRUE(SaveString("levelIndex=", temp));
        std::filesystem::last_write_time(temp, std::filesystem::file_time_type::clock::now() - age);
        return temp;
    }
};

// A network home (NFS) grants an exclusive flock only on a file open for
// writing, and answers EBADF on one open for reading alone: there the
// clean-up still tells a killed save's leftover from a running save's file.
TEST_F(UnlockedFiles, OnANetworkHomeALeftoverGoesAndAWritersFileStays) {
    RefuseFileLocks(EBADF, true);
    const std::string path = dir_ + "prefs.txt";
    const std::string killed = Leftover(path, "999999999", std::chrono::minutes(0));
    HeldFile writer(path + ".tmp-999999998");
    ASSERT_TRUE(writer.Held());
    std::error_code error;
    EXPECT_TRUE(SaveString("levelIndex=4", path, &error)) << error.message();
    EXPECT_EQ(LoadString(path), "levelIndex=4");
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"prefs.txt", "prefs.txt.tmp-999999998"}));
    writer.Release();
    RemoveStaleTemporaries(path);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"prefs.txt"});
}

// A file system without locks (ENOLCK, EOPNOTSUPP) cannot tell a running
// save from a killed one: a leftover goes once it has not changed for ten
// minutes, unless its id names another process that runs here. A younger
// one stays and never fails a save, also one of the save's own name (the
// game in a container, process 1 on every run, killed during its save).
TEST_F(UnlockedFiles, WithoutLocksALeftoverGoesByItsAgeAndNeverFailsASave) {
    for (const int refusal : {ENOLCK, EOPNOTSUPP}) {
        RefuseFileLocks(refusal);
        const std::string path = dir_ + "prefs.txt";
        const std::string running = std::to_string(::getppid());
        const std::string own = OwnProcessId();
        const std::string kept[] = {
            Leftover(path, own, std::chrono::minutes(1)),
            Leftover(path, "999999999", std::chrono::minutes(9)),
            Leftover(path, running, std::chrono::minutes(60)),
        };
        const std::string gone[] = {
            Leftover(path, own + "-3", std::chrono::minutes(11)),
            Leftover(path, "999999998", std::chrono::minutes(60)),
            Leftover(path, "999999997-1", std::chrono::minutes(60)),
        };
        for (const char* text : {"levelIndex=5", "levelIndex=6"}) {
            std::error_code error;
            EXPECT_TRUE(SaveString(text, path, &error)) << refusal << ": " << error.message();
            EXPECT_EQ(LoadString(path), text) << refusal;
        }
        for (const std::string& temp : kept) EXPECT_EQ(GetFileType(temp), FileType::File) << refusal << ": " << temp;
        for (const std::string& temp : gone) EXPECT_EQ(GetFileType(temp), FileType::None) << refusal << ": " << temp;
        EXPECT_EQ(Names(dir_).size(), 4u) << refusal << ": the saves left a temporary file";

        // Ten minutes on, only the running process's file is left.
        for (const std::string& temp : kept) {
            std::filesystem::last_write_time(temp,
                                             std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10));
        }
        RemoveStaleTemporaries(path);
        EXPECT_EQ(Names(dir_), (std::vector<std::string>{"prefs.txt", "prefs.txt.tmp-" + running})) << refusal;
        std::filesystem::remove(kept[2]);
    }
}
#endif

TEST_F(Files, DeleteRenameAndFileTypes) {
    const std::string file = dir_ + "a.txt";
    ASSERT_TRUE(SaveString("a", file));
    EXPECT_EQ(GetFileType(file), FileType::File);
    EXPECT_EQ(GetFileType(dir_), FileType::Directory);
    EXPECT_EQ(GetFileType(dir_ + "missing"), FileType::None);

    ASSERT_TRUE(RenameFile(file, dir_ + "b.txt"));
    EXPECT_EQ(GetFileType(file), FileType::None);
    EXPECT_EQ(LoadString(dir_ + "b.txt"), "a");
    EXPECT_FALSE(RenameFile(dir_ + "missing", dir_ + "c.txt"));

    EXPECT_TRUE(DeleteFile(dir_ + "b.txt"));
    EXPECT_EQ(GetFileType(dir_ + "b.txt"), FileType::None);
    EXPECT_FALSE(DeleteFile(dir_ + "b.txt"));
    std::filesystem::create_directory(dir_ + "sub");
    EXPECT_FALSE(DeleteFile(dir_ + "sub")) << "folders are not deleted as files";
    EXPECT_EQ(GetFileType(dir_ + "sub"), FileType::Directory);
}

TEST(FilePaths, ExtensionAndFolderParts) {
    struct Case {
        const char* path;
        const char* ext;
        const char* stripped;
        const char* dir;
    };
    const Case cases[] = {
        {"a/b.png", ".png", "a/b", "a"},
        {"x.tar.gz", ".gz", "x.tar", ""},
        {"a.b/c", "", "a.b/c", "a.b"},
        {"dir\\f.txt", ".txt", "dir\\f", "dir"},
        {"c", "", "c", ""},
        {"/abs/file.", ".", "/abs/file", "/abs"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractExt(c.path), c.ext) << c.path;
        EXPECT_EQ(StripExt(c.path), c.stripped) << c.path;
        EXPECT_EQ(ExtractDir(c.path), c.dir) << c.path;
    }
}
