// Operating-system services: external programs, the browser and the locale.
// Programs are started with an argument vector (posix_spawn, fork and
// execve for the browser's opener, a vfork-like clone and execve for the
// piped programs), never through a shell, so no character of an argument is
// ever interpreted. On Windows, where a program receives one command line,
// the line is quoted so that the program's C runtime splits it back into
// exactly those arguments, and no command interpreter runs it.
#include "platform/system.h"

#ifdef _WIN32
#include "platform/winapi.h"
#else
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/files.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace platform {

std::string QuoteArgument(std::string_view arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) return std::string(arg);
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them: then each one
        // is doubled, and the quote itself escaped.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // The closing quote follows the last backslashes: they are doubled too.
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

std::string CommandLine(std::string_view program, const std::vector<std::string>& args) {
    // The program name is read up to the next quote when it starts with one,
    // with no escapes: a file name holds no quotes, so plain quotes do.
    std::string line = program.find_first_of(" \t") == std::string_view::npos ? std::string(program)
                                                                              : "\"" + std::string(program) + "\"";
    for (const std::string& arg : args) line += " " + QuoteArgument(arg);
    return line;
}

PipedProgram::PipedProgram() = default;

PipedProgram::~PipedProgram() { Stop(); }

bool PipedProgram::Start(const std::string& program, const std::vector<std::string>& args, int timeLimitMs,
                         std::size_t outputLimit) {
    Stop();
    output_.clear();
    exitCode_ = -1;
    outputLimit_ = outputLimit;
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeLimitMs, 0));
    state_ = Launch_(RealPath(program), args) ? State::Running : State::NotStarted;
    return Running();
}

bool PipedProgram::Poll() {
    if (!Running()) return false;
    Read_();
    std::optional<int> code;
    if (output_.size() <= outputLimit_) {
        code = Ended_();
        // What it wrote before it ended is all in the pipe by now.
        if (code) Read_();
    }
    if (output_.size() > outputLimit_) {
        output_.resize(outputLimit_);
        End_(State::TooLong);
    } else if (code) {
        exitCode_ = *code;
        End_(State::Exited);
    } else if (std::chrono::steady_clock::now() >= deadline_) {
        End_(State::TimedOut);
    }
    return Running();
}

void PipedProgram::Stop() {
    if (Running()) End_(State::Stopped);
}

void PipedProgram::End_(State state) {
    Close_();
    state_ = state;
}

#ifdef _WIN32

int RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& outputPath) {
    HANDLE output = nullptr;
    if (!outputPath.empty()) {
        output = ::CreateFileW(win::Wide(RealPath(outputPath)).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (output == INVALID_HANDLE_VALUE) return -1;
    }
    const HANDLE process = win::StartProcess(RealPath(program), args, nullptr, output);
    if (output != nullptr) ::CloseHandle(output);
    if (process == nullptr) return -1;
    const std::optional<int> code = win::WaitProcess(process, INFINITE);
    ::CloseHandle(process);
    return code.value_or(-1);
}

std::string ProgramFileName(std::string_view name) { return std::string(name) + ".exe"; }

bool IsProgramFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(win::Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

struct PipedProgram::Handles_ {
    Handles_() = default;
    ~Handles_() {
        for (const HANDLE handle : {output, process, job}) {
            if (handle != nullptr) ::CloseHandle(handle);
        }
    }
    Handles_(const Handles_&) = delete;
    Handles_& operator=(const Handles_&) = delete;

    HANDLE process = nullptr;
    // The read end of its output pipe.
    HANDLE output = nullptr;
    // Its job, which ends it (and whatever it started) when closed.
    HANDLE job = nullptr;
    bool ended = false;
};

bool PipedProgram::Launch_(const std::string& program, const std::vector<std::string>& args) {
    auto handles = std::make_unique<Handles_>();
    handles->job = ::CreateJobObjectW(nullptr, nullptr);
    if (handles->job == nullptr) return false;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    HANDLE write = nullptr;
    if (!::SetInformationJobObject(handles->job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
        !::CreatePipe(&handles->output, &write, nullptr, 0)) {
        return false;
    }
    const HANDLE input =
        ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    handles->process =
        win::StartProcess(program, args, input == INVALID_HANDLE_VALUE ? nullptr : input, write, handles->job);
    // The child has its own copies; the pipe ends when the child's copy closes.
    ::CloseHandle(write);
    if (input != INVALID_HANDLE_VALUE) ::CloseHandle(input);
    if (handles->process == nullptr) return false;
    processId_ = ::GetProcessId(handles->process);
    handles_ = std::move(handles);
    return true;
}

void PipedProgram::Read_() {
    char buffer[16384];
    while (output_.size() <= outputLimit_) {
        // A read only of what is there: ReadFile would wait for more.
        DWORD available = 0;
        if (!::PeekNamedPipe(handles_->output, nullptr, 0, nullptr, &available, nullptr) || available == 0) return;
        const std::size_t room =
            std::min({sizeof buffer, outputLimit_ + 1 - output_.size(), static_cast<std::size_t>(available)});
        DWORD got = 0;
        if (!::ReadFile(handles_->output, buffer, static_cast<DWORD>(room), &got, nullptr) || got == 0) return;
        output_.append(buffer, got);
    }
}

std::optional<int> PipedProgram::Ended_() {
    const std::optional<int> code = win::WaitProcess(handles_->process, 0);
    if (code) handles_->ended = true;
    return code;
}

void PipedProgram::Close_() {
    if (!handles_) return;
    if (handles_->process != nullptr && !handles_->ended) win::KillProcess(handles_->process);
    handles_.reset();
}

bool OpenUrl(const std::string& url) {
    // The shell also runs programs and opens files by their path, so only a
    // text with a scheme of at least two letters ("https:", not "C:") is a URL.
    const std::size_t colon = url.find(':');
    const auto schemeChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
               c == '.';
    };
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(url[0])) ||
        !std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), schemeChar)) {
        return false;
    }
    const HINSTANCE result = ::ShellExecuteW(nullptr, L"open", win::Wide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

std::string LocaleName() {
    // The C runtime takes the user's locale, and keeps it for the process.
    const char* set = std::setlocale(LC_ALL, "");
    std::string name;
    for (const wchar_t* variable : {L"LC_ALL", L"LC_MESSAGES", L"LANG"}) {
        if (const std::optional<std::string> value = win::Environment(variable); value && !value->empty()) {
            name = *value;
            break;
        }
    }
    if (name.empty() && set != nullptr && *set != '\0' && std::strcmp(set, "C") != 0) {
        // The runtime's name is in the ANSI code page ("Norwegian Bokmål_Norway.1252").
        const int size = ::MultiByteToWideChar(CP_ACP, 0, set, -1, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(std::max(size, 1)), L'\0');
        if (size > 0 && ::MultiByteToWideChar(CP_ACP, 0, set, -1, wide.data(), size) > 0) {
            name = win::Narrow(std::wstring_view(wide.c_str()));
        }
    }
    if (name.empty()) {
        wchar_t user[LOCALE_NAME_MAX_LENGTH] = {};
        if (::GetUserDefaultLocaleName(user, LOCALE_NAME_MAX_LENGTH) > 0) name = win::Narrow(user);
    }
    if (name.empty()) name = "C";
    // Number text must stay the same whatever the user's locale is.
    std::setlocale(LC_NUMERIC, "C");
    return name;
}

#else

namespace {

// A child's exit code from its wait status; 128 + the signal when a signal ended it.
int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Starts program (looked up on PATH when it holds no slash) with args; the
// child's standard output goes to outputPath when that is set. Returns the
// child's id, or -1 when it could not be started.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& outputPath) {
    if (program.empty()) return -1;
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (!outputPath.empty() && posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                                                O_WRONLY | O_CREAT | O_TRUNC, 0644) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    pid_t pid = -1;
    // glibc reports a failed exec (missing program, no permission, an output
    // file that cannot be opened) as the result of posix_spawnp itself.
    const int result = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
}

// The path of a program as the system would find it on PATH (a name with a
// slash as it is); "" when there is no such executable file.
std::string FindProgram(const std::string& name) {
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) return IsProgramFile(name) ? name : "";
    const char* variable = std::getenv("PATH");
    const std::string path = variable != nullptr ? variable : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string dir = end > start ? path.substr(start, end - start) : ".";
        std::string candidate = dir;
        candidate.append("/").append(name);
        if (IsProgramFile(candidate)) return candidate;
        start = end + 1;
    }
    return "";
}

// Waits for the child; its exit code, 128 + the signal when a signal ended it.
int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return ExitCodeOf(status);
}

// A file descriptor, closed with the object.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Moves the descriptor to a number above the standard ones, close-on-exec,
    // so that the child's dup2 onto 0 or 1 can never meet it there. False when that fails.
    bool AboveStandard() {
        if (fd_ > STDERR_FILENO) return true;
        if (fd_ < 0) return false;
        const int moved = ::fcntl(fd_, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        Reset(moved);
        return moved >= 0;
    }

private:
    int fd_;
};

// What the child of a piped program needs between its start and its exec,
// all made before the start.
struct ChildSetup {
    const char* path;
    char* const* argv;
    int input;
    int output;
    pid_t parent;
    int maxFd;
    // The errno of the step that failed; 0 when the exec was reached.
    int error = 0;
};

// Ends the child after a failed step, which it reports to the caller.
[[noreturn]] void FailChild(ChildSetup& setup) {
    setup.error = errno != 0 ? errno : ECHILD;
    ::_exit(127);
}

// The child of a piped program, from its start to its exec. It shares the
// caller's memory (as a vfork child does) while the caller's thread waits:
// only system calls, no allocation, nothing that another thread of the
// caller may hold a lock of.
int RunChild(void* data) {
    ChildSetup& setup = *static_cast<ChildSetup*>(data);
    // Killed when the thread that started it ends. The caller may have died
    // before the signal was set: its orphan then has another parent.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != setup.parent) FailChild(setup);
    // Default dispositions (a handler of the caller must not run here, and
    // an ignored signal would stay ignored across exec), then nothing blocked.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &defaults, nullptr);
    if (::dup2(setup.input, STDIN_FILENO) < 0 || ::dup2(setup.output, STDOUT_FILENO) < 0) FailChild(setup);
    // No other file of the caller comes along, whatever its flags.
    if (::close_range(3, ~0U, 0) != 0) {
        for (int fd = 3; fd < setup.maxFd; ++fd) ::close(fd);
    }
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(setup.path, setup.argv, environ);
    FailChild(setup);
}

}  // namespace

int RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& outputPath) {
    const pid_t pid = Spawn(RealPath(program), args, outputPath.empty() ? outputPath : RealPath(outputPath));
    return pid < 0 ? -1 : Wait(pid);
}

std::string ProgramFileName(std::string_view name) { return std::string(name); }

bool IsProgramFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

struct PipedProgram::Handles_ {
    // The child until it is reaped, then -1.
    pid_t pid = -1;
    // The read end of its output pipe, non-blocking.
    Descriptor output;
};

bool PipedProgram::Launch_(const std::string& program, const std::vector<std::string>& args) {
    // Found before the start: the child may not search (execvp allocates).
    const std::string path = FindProgram(program);
    if (path.empty()) return false;
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // Every descriptor made here is close-on-exec from the start, so a
    // program that another thread starts meanwhile does not inherit it.
    Descriptor input(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    Descriptor outputRead(ends[0]), outputWrite(ends[1]);
    if (!input.AboveStandard() || !outputWrite.AboveStandard()) return false;
    const long openMax = ::sysconf(_SC_OPEN_MAX);
    ChildSetup setup{path.c_str(), argv.data(),
                     input.Get(),  outputWrite.Get(),
                     ::getpid(),   openMax > 0 && openMax < 65536 ? static_cast<int>(openMax) : 65536};
    // The child runs on a stack of its own in the caller's memory, and this
    // thread waits until it has called exec or ended (CLONE_VFORK): a fork
    // would copy the tables of the game's large memory and then every page
    // the game writes until the exec, a hitch of tens of milliseconds.
    std::vector<char> stack(std::size_t{64} * 1024);
    // No signal handler of the caller may run in the child before it has
    // put the dispositions back to their defaults.
    sigset_t all, previous;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t pid = ::clone(RunChild, stack.data() + stack.size(), CLONE_VM | CLONE_VFORK | SIGCHLD, &setup);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (pid < 0) return false;
    if (setup.error != 0 || ::fcntl(outputRead.Get(), F_SETFL, O_NONBLOCK) != 0) {
        // Ended already, or killed here before it does anything.
        ::kill(pid, SIGKILL);
        Wait(pid);
        return false;
    }
    handles_ = std::make_unique<Handles_>();
    handles_->pid = pid;
    handles_->output.Reset(outputRead.Release());
    processId_ = pid;
    return true;
}

void PipedProgram::Read_() {
    char buffer[16384];
    while (output_.size() <= outputLimit_) {
        const std::size_t room = std::min(sizeof buffer, outputLimit_ + 1 - output_.size());
        const ssize_t got = ::read(handles_->output.Get(), buffer, room);
        if (got > 0) {
            output_.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            // The end of the output, or nothing more for now.
            return;
        }
    }
}

std::optional<int> PipedProgram::Ended_() {
    int status = 0;
    const pid_t done = ::waitpid(handles_->pid, &status, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR)) return std::nullopt;
    handles_->pid = -1;
    // Reaped by someone else (the caller ignores SIGCHLD): ended, code unknown.
    return done < 0 ? -1 : ExitCodeOf(status);
}

void PipedProgram::Close_() {
    if (!handles_) return;
    if (handles_->pid > 0) {
        ::kill(handles_->pid, SIGKILL);
        Wait(handles_->pid);
    }
    handles_.reset();
}

bool OpenUrl(const std::string& url) {
    // A URL starting with "-" would be read as an option by the opener.
    if (url.empty() || url.front() == '-') return false;
    const std::string opener = FindProgram("xdg-open");
    if (opener.empty()) return false;
    std::vector<char*> argv{const_cast<char*>(opener.c_str()), const_cast<char*>(url.c_str()), nullptr};
    // The opener may run as long as the browser does. A short-lived child
    // starts it and ends at once, so the opener belongs to the system's init
    // from the start and is reaped there; this waits only for the child.
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // Between fork and exec only async-signal-safe calls: the other
        // threads of the program did not come along.
        const pid_t started = ::fork();
        if (started == 0) {
            ::execve(argv[0], argv.data(), environ);
            ::_exit(127);
        }
        ::_exit(started < 0 ? 1 : 0);
    }
    return Wait(child) == 0;
}

std::string LocaleName() {
    std::string name;
    if (const char* set = std::setlocale(LC_ALL, ""); set != nullptr) name = set;
    if (name.empty() || name == "C" || name == "POSIX") {
        name.clear();
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(variable);
            if (value != nullptr && *value != '\0') {
                name = value;
                break;
            }
        }
        if (name.empty()) name = "C";
    }
    // Number text must stay the same whatever the user's locale is.
    std::setlocale(LC_NUMERIC, "C");
    return name;
}

#endif

}  // namespace platform
