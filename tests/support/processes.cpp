// Processes that the tests start and watch.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include "platform/winapi.h"
#endif

#include "platform/files.h"
#include "platform/text.h"
#include "testsupport.h"

namespace testsupport {

#ifdef _WIN32

// Waits on a handle opened with only the right to wait on it. A process that cannot be opened
// counts as ended, which covers one that is already gone. The limit is passed to the wait as a
// count of milliseconds.
bool ProcessEnds(long long id, std::chrono::milliseconds most) {
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return true;
    const bool ended = ::WaitForSingleObject(process, static_cast<DWORD>(most.count())) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

#else

namespace {

// The fields after the name in /proc/<id>/stat ("state ppid ..."), and the
// name; nothing when there is no such process.
std::vector<std::string> ProcessStat(long long id, std::string* name = nullptr) {
    // The name sits between the first "(" and the last ")", because a name may itself hold spaces
    // or parentheses. The fields start two characters after the ")", past it and the following
    // space. For example, "42 (a b) S 1 ..." gives the name "a b" and the fields {"S", "1", ...}.
    // A stat that cannot be read has no "(" and gives no fields.
    const std::string stat = platform::LoadString("/proc/" + std::to_string(id) + "/stat");
    const std::size_t open = stat.find('(');
    const std::size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 > stat.size()) return {};
    if (name) *name = stat.substr(open + 1, close - open - 1);
    return platform::Split(stat.substr(close + 2), " ");
}

}  // namespace

// Reads the stat every 10 ms until it is gone or its state is "Z", a process that has ended but
// not yet been reaped. The state is checked before the deadline, so the last look happens after
// the time is up.
bool ProcessEnds(long long id, std::chrono::milliseconds most) {
    const auto end = std::chrono::steady_clock::now() + most;
    for (;;) {
        const std::vector<std::string> fields = ProcessStat(id);
        if (fields.empty() || fields[0] == "Z") return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::vector<int> ChildProcesses(int parent, const std::string& name) {
    std::vector<int> found;
    // Entries whose names do not read as a positive number, such as "self", are skipped. fields[1]
    // is the parent's id, and ended ("Z") processes are left out even when the name and parent
    // match.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const int id = platform::ToInt(entry.path().filename().string());
        std::string named;
        const std::vector<std::string> fields = id > 0 ? ProcessStat(id, &named) : std::vector<std::string>{};
        if (named == name && fields.size() > 1 && fields[0] != "Z" && platform::ToInt(fields[1]) == parent) {
            found.push_back(id);
        }
    }
    return found;
}

#endif

}  // namespace testsupport
