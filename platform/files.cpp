// Files, folders and asset paths. Every function that touches the disk
// resolves "asset::" paths first, so callers can pass them straight through.
#include "platform/files.h"

#ifdef _WIN32
#include "platform/winapi.h"
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAssetPrefix = "asset::";

std::string& AssetsOverride() {
    static std::string dir;
    return dir;
}

std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string Slashes(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

// Index of the last path separator, or npos.
std::size_t LastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

// Index of the extension's dot within the last path component, or npos.
std::size_t ExtensionDot(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return dot;
    const std::size_t separator = LastSeparator(path);
    if (separator != std::string_view::npos && separator > dot) return std::string_view::npos;
    return dot;
}

#ifdef _WIN32
using win::Environment;
using win::Narrow;
using win::Wide;

// A path from UTF-8 text (a narrow std::string would be read in the ANSI code page).
fs::path PathOf(std::string_view utf8) { return fs::path(Wide(utf8)); }
std::string TextOf(const fs::path& path) { return Narrow(path.native()); }
#else
fs::path PathOf(std::string_view path) { return fs::path(path); }
std::string TextOf(const fs::path& path) { return path.string(); }
#endif

fs::path DiskPath(std::string_view path) { return PathOf(RealPath(path)); }

// The file a path finally names: symbolic links are followed to their target,
// which need not exist yet. A loop of links stops after 40 steps.
fs::path FinalTarget(fs::path path) {
    for (int step = 0; step < 40; ++step) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)) || error) return path;
        const fs::path next = fs::read_symlink(path, error);
        if (error) return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// SaveString's temporary file is the target's name, this and the process
// id; where that name is taken, the id, a dash and a number.
std::string TemporarySuffix() { return ".tmp-"; }

// How many names a save tries before it gives up.
constexpr int kTemporaryNames = 64;

#ifdef _WIN32
using ProcessId = DWORD;
ProcessId CurrentProcess() { return ::GetCurrentProcessId(); }

// Whether the process is known to have ended (a process that cannot be
// looked at for want of rights still runs).
bool ProcessEnded(ProcessId id) {
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool ended = ::GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    ::CloseHandle(process);
    return ended;
}
#else
using ProcessId = pid_t;
ProcessId CurrentProcess() { return ::getpid(); }
bool ProcessEnded(ProcessId id) { return ::kill(id, 0) != 0 && errno == ESRCH; }
#endif

// The temporary file of the target that a save of this process tries in
// the given turn.
fs::path TemporaryPath(const fs::path& target, int turn) {
    std::string suffix = TemporarySuffix() + std::to_string(CurrentProcess());
    if (turn > 0) suffix += "-" + std::to_string(turn);
    fs::path temp = target;
#ifdef _WIN32
    temp += Wide(suffix);
#else
    temp += suffix;
#endif
    return temp;
}

// The process id that a temporary file's name (after the target's name and
// the suffix) gives: "<id>" or "<id>-<number>"; nullopt for other names.
std::optional<ProcessId> WriterOf(std::string_view name) {
    const std::size_t dash = name.find('-');
    const std::string_view id = name.substr(0, dash);
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(id) || (dash != std::string_view::npos && !digits(name.substr(dash + 1)))) return std::nullopt;
    return static_cast<ProcessId>(std::stol(std::string(id)));
}

// Whether a temporary file's writer may still be at work by its process id:
// a process of that id runs here, and it is not this one (whose saves hold
// their files). Copies of the game in other process namespaces (a sandboxed
// package, a container) share the home folder but not the ids, so an id of
// no process, or of this one, proves nothing either way: the file's hold
// (or its age) decides then.
bool WriterRuns(ProcessId writer) { return writer != CurrentProcess() && !ProcessEnded(writer); }

// Removes a save's temporary file that no save writes any more. A writer
// holds its temporary file for the whole save (on Linux an exclusive flock
// from its creation until after the rename, on Windows open without
// sharing), and the file is removed by one who can take that hold itself.
#ifdef _WIN32
void RemoveUnlessHeld(const fs::path& temp) {
    // Deleted when closed; opened without sharing, so not while anyone else
    // has it open. A link is removed itself, not its target.
    const HANDLE file = ::CreateFileW(temp.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
}
#else
// Where the file system refuses locks (a network home whose lock service
// does not answer, some FUSE mounts), a leftover that has not changed for
// this long goes: a save writes for milliseconds, not minutes.
constexpr auto kUnlockedLeftoverAge = std::chrono::minutes(10);

// The test seam's refusal of locks (see RefuseFileLocks).
struct LockRefusal {
    int error = 0;
    bool readOnlyOnly = false;
};
LockRefusal& Refusal() {
    static LockRefusal refusal;
    return refusal;
}

// flock, or the refusal a test asked for.
int Lock(int fd, int operation) {
    const LockRefusal refusal = Refusal();
    if (refusal.error != 0 && (!refusal.readOnlyOnly || (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY)) {
        errno = refusal.error;
        return -1;
    }
    return ::flock(fd, operation);
}

// Whether the path still names the open file: it was not removed, nor put in
// another's place, since it was opened.
bool StillNamed(int fd, const fs::path& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Whether the open file last changed long enough ago to be a leftover
// where no lock can tell.
bool LongUnchanged(const struct stat& file) {
    const auto changed = std::chrono::system_clock::from_time_t(file.st_mtime);
    return std::chrono::system_clock::now() - changed >= kUnlockedLeftoverAge;
}

void RemoveUnlessHeld(const fs::path& temp) {
    // Opened for writing where allowed: on a network home (NFS) an exclusive
    // lock is granted only on a file open for writing. Without waiting for
    // the lock: a writer holds it until its save is done. Not through a
    // link, nor a pipe or device of that name.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(temp.c_str(), O_WRONLY | kFlags);
    if (fd < 0) fd = ::open(temp.c_str(), O_RDONLY | kFlags);
    if (fd < 0) return;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
        bool stale = Lock(fd, LOCK_EX | LOCK_NB) == 0;
        // A file system that refuses locks cannot tell a running save from
        // a killed one: the file's age does.
        if (!stale && errno != EWOULDBLOCK && errno != EINTR) stale = LongUnchanged(opened);
        if (stale && StillNamed(fd, temp)) ::unlink(temp.c_str());
    }
    ::close(fd);
}
#endif

// Removes the temporary files of the target that saves killed before their
// rename left behind (see RemoveUnlessHeld), but none of a process that
// runs here: that also spares the temporaries of running saves of older
// builds, which take no lock.
void RemoveStaleTemporariesOf(const fs::path& target) {
    const std::string prefix = TextOf(target.filename()) + TemporarySuffix();
    std::error_code error;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = TextOf(it->path().filename());
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::optional<ProcessId> writer = WriterOf(std::string_view(name).substr(prefix.size()));
        if (writer && !WriterRuns(*writer)) RemoveUnlessHeld(it->path());
    }
}

// Gives the reason of a failure to a caller that asked for it; false.
bool Failed(std::error_code* error, std::error_code reason) {
    if (error != nullptr) *error = reason;
    return false;
}

#ifdef _WIN32
// Writes all of the text; false on the first error.
bool WriteAll(HANDLE file, std::string_view text) {
    while (!text.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
        DWORD count = 0;
        if (!::WriteFile(file, text.data(), chunk, &count, nullptr)) return false;
        text.remove_prefix(count);
    }
    return true;
}
#else
// Creates the temporary file and takes the writer's hold on it (see
// RemoveUnlessHeld); its descriptor, or -1 with errno set.
int CreateHeld(const fs::path& temp, mode_t mode) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0) return -1;
        // The only one to wait for is a clean-up that took the new file
        // before this lock: it holds it for the few calls that remove it.
        int locked;
        while ((locked = Lock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        // A file system without locks: the save goes on unguarded, as the
        // clean-ups there can take no hold either.
        if (locked != 0 || StillNamed(fd, temp)) return fd;
        // A clean-up removed it between its creation and the lock: again.
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// Writes all of the text; false on the first error other than an interruption.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = ::write(fd, text.data(), text.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}
#endif

// At most limit bytes of the file from its start.
std::optional<std::string> Read(std::string_view path, std::size_t limit, std::error_code* error) {
    // A folder opens like a file on Linux, but reading it fails: that (and
    // every other read error) is a failed load, not an empty text.
    if (error != nullptr) error->clear();
    const std::string disk = RealPath(path);
#ifdef _WIN32
    std::FILE* file = ::_wfopen(Wide(disk).c_str(), L"rb");
#else
    std::FILE* file = std::fopen(disk.c_str(), "rb");
#endif
    if (file == nullptr) {
        // A file where a folder of the path should be: the file is not there either.
        Failed(error, {errno == ENOTDIR ? ENOENT : errno, std::generic_category()});
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    std::size_t count;
    while (text.size() < limit &&
           (count = std::fread(buffer, 1, std::min(sizeof buffer, limit - text.size()), file)) > 0) {
        text.append(buffer, count);
    }
    const int failure = std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    if (failure != 0) {
        Failed(error, {failure, std::generic_category()});
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::optional<std::string> TryLoadString(std::string_view path, std::error_code* error) {
    return Read(path, std::string::npos, error);
}

std::optional<std::string> TryLoadHead(std::string_view path, std::size_t count, std::error_code* error) {
    return Read(path, count, error);
}

std::string LoadString(std::string_view path) { return TryLoadString(path).value_or(std::string()); }

void RemoveStaleTemporaries(std::string_view path) { RemoveStaleTemporariesOf(FinalTarget(DiskPath(path))); }

#ifndef _WIN32
void RefuseFileLocks(int error, bool readOnlyOnly) { Refusal() = {error, readOnlyOnly}; }
#endif

#ifdef _WIN32
bool SaveString(std::string_view text, std::string_view path, std::error_code* error) {
    // As on other systems: write beside the target, flush to the disk and
    // move over it in one step, so the old text stays until the new one is
    // whole. The new file takes the old one's hidden and system marks.
    if (error != nullptr) error->clear();
    const fs::path target = FinalTarget(DiskPath(path));
    RemoveStaleTemporariesOf(target);
    const DWORD old = ::GetFileAttributesW(target.c_str());
    const bool replacing = old != INVALID_FILE_ATTRIBUTES;
    if (replacing && (old & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Failed(error, std::make_error_code(std::errc::is_a_directory));
    }
    const DWORD marks = replacing ? old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM) : 0;
    // Opened without sharing, so that no clean-up removes it while it is
    // written (see RemoveUnlessHeld); from its close to its move, its id
    // guards it, as the clean-ups spare the files of running processes. A
    // name that a leftover still takes gives way to the next.
    fs::path temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD refusal = 0;
    for (int turn = 0; file == INVALID_HANDLE_VALUE && turn < kTemporaryNames; ++turn) {
        temp = TemporaryPath(target, turn);
        file =
            ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | marks, nullptr);
        if (file != INVALID_HANDLE_VALUE) break;
        refusal = ::GetLastError();
        // A folder, or a file on its way out, of that name refuses access.
        const bool taken =
            refusal == ERROR_FILE_EXISTS ||
            (refusal == ERROR_ACCESS_DENIED && ::GetFileAttributesW(temp.c_str()) != INVALID_FILE_ATTRIBUTES);
        if (!taken) break;
    }
    if (file == INVALID_HANDLE_VALUE) return Failed(error, {static_cast<int>(refusal), std::system_category()});
    // The first error is the reason.
    DWORD failure = WriteAll(file, text) && ::FlushFileBuffers(file) ? 0 : ::GetLastError();
    if (!::CloseHandle(file) && failure == 0) failure = ::GetLastError();
    if (failure == 0 &&
        !::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failure = ::GetLastError();
    }
    if (failure != 0) {
        ::DeleteFileW(temp.c_str());
        return Failed(error, {static_cast<int>(failure), std::system_category()});
    }
    return true;
}
#else
bool SaveString(std::string_view text, std::string_view path, std::error_code* error) {
    // Write beside the target, flush to the disk and rename over it, so a
    // failed or interrupted write never leaves a half-written file where the
    // old one was. A link is written through: its target gets the new text.
    if (error != nullptr) error->clear();
    const fs::path target = FinalTarget(DiskPath(path));
    RemoveStaleTemporariesOf(target);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        // Neither a folder nor a device or pipe is replaced by a file.
        return Failed(error, std::make_error_code(S_ISDIR(old.st_mode) ? std::errc::is_a_directory
                                                                       : std::errc::operation_not_supported));
    }
    // The clean-up above removed a killed save's leftover of this process's
    // name where it could tell one. A name still taken (a younger leftover
    // on a file system without locks, a save of a process of the same id in
    // another namespace) gives way to the next.
    fs::path temp;
    int fd = -1;
    for (int turn = 0; fd < 0 && turn < kTemporaryNames; ++turn) {
        temp = TemporaryPath(target, turn);
        fd = CreateHeld(temp, replacing ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Failed(error, {errno, std::generic_category()});
    // The first error is the reason.
    int failure = WriteAll(fd, text) ? 0 : errno;
    if (replacing) {
        // The new file keeps the old one's owner where that is allowed, and
        // its permissions (after the owner: a change of owner clears set-id bits).
        [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
        if (failure == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) failure = errno;
    }
    if (failure == 0 && ::fsync(fd) != 0) failure = errno;
    // Renamed while still held, so that no clean-up takes it before. The
    // text reached the disk with the fsync: an error of the close after
    // that cannot lose it.
    if (failure == 0 && ::rename(temp.c_str(), target.c_str()) != 0) failure = errno;
    if (failure != 0) ::unlink(temp.c_str());
    ::close(fd);
    if (failure != 0) return Failed(error, {failure, std::generic_category()});
    // The rename itself reaches the disk with the folder's entry.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
#endif

bool DeleteFile(std::string_view path) {
    const fs::path disk = DiskPath(path);
    std::error_code error;
    // Only files: a folder is never removed through this call.
    if (fs::is_directory(fs::symlink_status(disk, error))) return false;
    return fs::remove(disk, error) && !error;
}

bool RenameFile(std::string_view from, std::string_view to) {
    std::error_code error;
    fs::rename(DiskPath(from), DiskPath(to), error);
    return !error;
}

FileType GetFileType(std::string_view path) {
    std::error_code error;
    const fs::file_status status = fs::status(DiskPath(path), error);
    if (error) return FileType::None;
    if (fs::is_directory(status)) return FileType::Directory;
    if (fs::exists(status)) return FileType::File;
    return FileType::None;
}

std::string ExtractExt(std::string_view path) {
    const std::size_t dot = ExtensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string StripExt(std::string_view path) {
    const std::size_t dot = ExtensionDot(path);
    return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

std::string ExtractDir(std::string_view path) {
    const std::size_t separator = LastSeparator(path);
    return separator == std::string_view::npos ? std::string() : std::string(path.substr(0, separator));
}

#ifdef _WIN32
std::string HomeDir() {
    for (const wchar_t* variable : {L"USERPROFILE", L"HOME"}) {
        const std::optional<std::string> value = Environment(variable);
        if (value && !value->empty()) return WithSlash(Slashes(*value));
    }
    return "./";
}

std::string AppPath() {
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD size = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (size == 0) return {};
        if (size < name.size()) return Slashes(Narrow(std::wstring_view(name.data(), size)));
        // Cut short: the buffer was too small.
        if (name.size() >= 32768) return {};
        name.resize(name.size() * 2);
    }
}
#else
std::string HomeDir() {
    for (const char* variable : {"USERPROFILE", "HOME"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return WithSlash(Slashes(value));
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && *result->pw_dir != '\0') {
        return WithSlash(Slashes(result->pw_dir));
    }
    // No home folder at all: the working folder is the least surprising place.
    return "./";
}

std::string AppPath() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.string();
}
#endif

std::string AppDir() {
    const std::string exe = AppPath();
    const std::size_t separator = exe.rfind('/');
    if (separator != std::string::npos) return exe.substr(0, separator + 1);
    std::error_code error;
    const fs::path current = fs::current_path(error);
    return error ? std::string("./") : WithSlash(Slashes(TextOf(current)));
}

std::string AssetsDir() {
    if (!AssetsOverride().empty()) return AssetsOverride();
#ifdef _WIN32
    const std::optional<std::string> fromEnvironment = Environment(L"ZANDROVIA_ASSETS");
    if (fromEnvironment && !fromEnvironment->empty()) return WithSlash(Slashes(*fromEnvironment));
#else
    const char* fromEnvironment = std::getenv("ZANDROVIA_ASSETS");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') return WithSlash(Slashes(fromEnvironment));
#endif
    return AppDir() + "assets/";
}

void SetAssetsDir(std::string_view dir) {
    AssetsOverride() = dir.empty() ? std::string() : WithSlash(Slashes(std::string(dir)));
}

bool IsAbsolutePath(std::string_view path) {
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return path.size() >= 2 && isLetter(path[0]) && path[1] == ':';
}

std::string RealPath(std::string_view path) {
    if (!path.starts_with(kAssetPrefix)) return std::string(path);
    const std::string_view rest = path.substr(kAssetPrefix.size());
    if (IsAbsolutePath(rest)) return std::string(rest);
    return AssetsDir() + std::string(rest);
}

}  // namespace platform
