// The tests' stand-in for the system's small programs, the same on every
// system (see TestProgram in testsupport.h).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After <windows.h>, which it needs.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// The first call measures the size including the terminating zero, so 1 means an empty string and
// 0 a failure. The second call writes that zero too, and pop_back removes it.
std::string Utf8(const wchar_t* wide) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return std::string();
    std::string text(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.pop_back();
    return text;
}
#endif

// The arguments as UTF-8, the program's own name first.
std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    // Split as the C runtime does, but without its trip through the ANSI code page.
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(Utf8(wide[i]));
    ::LocalFree(wide);
    return args;
#else
    return std::vector<std::string>(argv, argv + argc);
#endif
}

// An unset variable reads the same as one set to empty text.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// On Windows the UTF-8 path is widened, and n UTF-8 bytes never need more than n wide characters
// plus the terminator. size counts the terminator, hence the -1.
std::ofstream OpenFile(const std::string& path, std::ios::openmode mode) {
#ifdef _WIN32
    std::vector<wchar_t> wide(path.size() + 1);
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    return std::ofstream(std::wstring(wide.data(), size > 0 ? size - 1 : 0).c_str(), mode);
#else
    return std::ofstream(path, mode);
#endif
}

// Standard output without any newline translation.
void BinaryOutput() {
#ifdef _WIN32
    ::_setmode(::_fileno(stdout), _O_BINARY);
#endif
}

// A file that cannot be opened reads as empty text.
std::string ReadFile(const std::string& path) {
#ifdef _WIN32
    std::vector<wchar_t> wide(path.size() + 1);
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    std::ifstream in(std::wstring(wide.data(), size > 0 ? size - 1 : 0).c_str(), std::ios::binary);
#else
    std::ifstream in(path, std::ios::binary);
#endif
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The name the program was started as, without folder and ".exe".
std::string BaseName(const std::string& path) {
    // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // kept. ".exe" is cut only when a name remains, so "C:\x\wget.exe" gives "wget".
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    if (name.size() > 4 && (name.ends_with(".exe") || name.ends_with(".EXE"))) name.resize(name.size() - 4);
    return name;
}

// With FAKE_WGET_POSTS set, each run appends "run" to the log and each --post-data value to the
// posts file, so several runs add up. Otherwise the log is overwritten with every argument, one
// per line, and holds only the last run. 12 is the length of "--post-data=".
int FakeWget(const std::vector<std::string>& args) {
    const std::string posts = Environment("FAKE_WGET_POSTS");
    if (!posts.empty()) {
        OpenFile(Environment("FAKE_WGET_LOG"), std::ios::app | std::ios::binary) << "run\n";
        std::ofstream out = OpenFile(posts, std::ios::app | std::ios::binary);
        for (const std::string& arg : args) {
            if (arg.starts_with("--post-data=")) out << arg.substr(12) << '\n';
        }
    } else {
        std::ofstream log = OpenFile(Environment("FAKE_WGET_LOG"), std::ios::trunc | std::ios::binary);
        for (const std::string& arg : args) log << arg << '\n';
    }
    // Every --output-document target receives the contents of the FAKE_WGET_REPLY file, and "-"
    // sends them to standard output. 18 is the length of "--output-document=".
    for (const std::string& arg : args) {
        if (!arg.starts_with("--output-document=")) continue;
        const std::string file = arg.substr(18);
        if (file == "/dev/null" || file == "NUL") continue;
        const std::string reply = ReadFile(Environment("FAKE_WGET_REPLY"));
        if (file == "-") {
            BinaryOutput();
            std::fwrite(reply.data(), 1, reply.size(), stdout);
        } else {
            OpenFile(file, std::ios::trunc | std::ios::binary) << reply;
        }
    }
    return 0;
}

void Pause(int ms) {
#ifdef _WIN32
    ::Sleep(static_cast<DWORD>(ms));
#else
    ::usleep(static_cast<useconds_t>(ms) * 1000);
#endif
}

// Writes to the output until writing fails (the reader is gone).
int Flood() {
    BinaryOutput();
    const std::string block(65536, 'x');
    // Stops at the first short write or failed flush, so the exit code is 0 whichever ended it.
    while (std::fwrite(block.data(), 1, block.size(), stdout) == block.size() && std::fflush(stdout) == 0) {
    }
    return 0;
}

#ifndef _WIN32
// The numbers of the program's open files, one per line.
int OpenFiles() {
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) return 1;
    while (const dirent* entry = ::readdir(dir)) {
        // Skips "." and ".." and the descriptor that opendir itself holds, so only the files open
        // before the listing are printed.
        if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == ::dirfd(dir)) continue;
        std::printf("%s\n", entry->d_name);
    }
    ::closedir(dir);
    return 0;
}
#endif

}  // namespace

// Acts first on the name it was started as: a copy named wget is the fake wget, and one named tool
// exits with 7. Otherwise it acts on its first argument: "exit N", "sleep MS", "flood", "files"
// (not on Windows) or "args". Anything else exits with 2.
int main(int argc, char** argv) {
    const std::vector<std::string> args = Arguments(argc, argv);
    // Having no arguments at all, not even the program's name, ends the same way as an unknown
    // command.
    if (args.empty()) return 2;
    const std::string name = BaseName(args[0]);
    if (name == "wget") return FakeWget(args);
    if (name == "tool") return 7;
    if (args.size() >= 3 && args[1] == "exit") return std::atoi(args[2].c_str());
    if (args.size() >= 3 && args[1] == "sleep") {
        Pause(std::atoi(args[2].c_str()));
        return 0;
    }
    if (args.size() >= 2 && args[1] == "flood") return Flood();
#ifndef _WIN32
    if (args.size() >= 2 && args[1] == "files") return OpenFiles();
#endif
    if (args.size() >= 2 && args[1] == "args") {
        BinaryOutput();
        // Each argument is followed by a zero byte, so arguments holding spaces or newlines still
        // read back apart.
        for (std::size_t i = 2; i < args.size(); ++i) {
            std::fwrite(args[i].data(), 1, args[i].size(), stdout);
            std::fputc('\0', stdout);
        }
        // A flush that fails, for example on a closed output, gives exit code 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return 2;
}
