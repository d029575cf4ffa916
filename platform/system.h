// Operating-system services: external programs, the browser, the locale.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Runs program with the arguments exactly as given (no shell, so no character
// is interpreted) and waits for it; returns its exit code, or -1 when it
// could not be started. The child's standard output and error go to those of
// the caller unless outputPath is set, where its standard output is written.
int RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& outputPath = "");
// The command line that hands args to a Windows program unchanged, as its C
// runtime splits it: an argument without blanks, tabs, newlines or quotes
// stays as it is; any other (the empty one too) is put in quotes, with every
// quote escaped by a backslash and the backslashes before a quote or before
// the closing quote doubled. CommandLine quotes the program name (which
// holds no quotes) when it has blanks, and appends the quoted arguments.
std::string QuoteArgument(std::string_view arg);
std::string CommandLine(std::string_view program, const std::vector<std::string>& args);

// A program run alongside the caller, which never waits for it: started
// with an argument vector like RunProgram, its standard output read through
// a pipe by Poll, and ended at once when it runs past its time bound, writes
// past its output cap, is stopped, or the object goes. Its standard input
// is the null device and its error output the caller's; on Linux it
// inherits no other open file of the caller.
//
// It never outlives the caller's process, even one that is killed: on Linux
// the kernel kills it when the thread that started it ends (a parent-death
// signal, so start it from the main thread); on Windows it runs in a job
// object of its own, which ends it when the job's last handle closes, at the
// latest with the caller's process.
class PipedProgram {
public:
    enum class State {
        Idle,  // never started
        Running,
        Exited,      // ended by itself: ExitCode
        NotStarted,  // could not be started
        TimedOut,    // ended at its time bound
        TooLong,     // ended when its output passed the cap
        Stopped,     // ended by Stop, or by a new Start
    };

    PipedProgram();
    ~PipedProgram();
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    // Ends the program still running, then starts program ("asset::" paths
    // resolved; a name without a folder is searched for as RunProgram does)
    // with args, to run at most timeLimitMs and write at most outputLimit
    // bytes. False when it could not be started.
    bool Start(const std::string& program, const std::vector<std::string>& args, int timeLimitMs,
               std::size_t outputLimit);
    // Reads what the program has written since, and ends it when it is past
    // a bound; never waits. True while it runs.
    bool Poll();
    // Ends the program at once when it runs.
    void Stop();

    State GetState() const { return state_; }
    bool Running() const { return state_ == State::Running; }
    // What the program wrote to its standard output, up to the cap.
    const std::string& Output() const { return output_; }
    // The exit code when it Exited (on Linux 128 + the signal that ended it), else -1.
    int ExitCode() const { return exitCode_; }
    // The system's id of the process last started; 0 before.
    long long ProcessId() const { return processId_; }

private:
    // The system's handles of the running program (per system).
    struct Handles_;
    // Starts the program; false when it could not be started (per system).
    bool Launch_(const std::string& program, const std::vector<std::string>& args);
    // Reads what is there, up to one byte past the cap (per system).
    void Read_();
    // The exit code once the program has ended by itself (per system).
    std::optional<int> Ended_();
    // Ends the program if it still runs and closes its handles (per system).
    void Close_();
    // Ends the program; the state becomes state.
    void End_(State state);

    std::unique_ptr<Handles_> handles_;
    State state_ = State::Idle;
    std::string output_;
    std::size_t outputLimit_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    int exitCode_ = -1;
    long long processId_ = 0;
};

// The file name of a program as the system names it: name with ".exe" on Windows, name elsewhere.
std::string ProgramFileName(std::string_view name);
// Whether path names a file that the system would run as a program: on
// Linux a regular file with execute permission, on Windows a file that is
// no folder.
bool IsProgramFile(const std::string& path);
// Opens a URL in the default browser without waiting for it; false when it could not be started.
bool OpenUrl(const std::string& url);
// The C library's locale name after setlocale(LC_ALL, ""); when that gives
// nothing, the first of LC_ALL, LC_MESSAGES and LANG that is set. Number text
// stays locale-independent (LC_NUMERIC is put back to "C"). On Windows the
// first of LC_ALL, LC_MESSAGES and LANG that is set comes first, then the C
// runtime's name ("German_Germany.1252"), then the user's locale name ("de-DE").
std::string LocaleName();

}  // namespace platform
