// Zandrovia: the client of the hall-of-fame web service.
#include "zandrovia/shell/scoreservice.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/system.h"
#include "platform/text.h"
#include "zandrovia/constants.h"
#include "zandrovia/globals.h"
#include "zandrovia/ui/creditbox.h"

ScoreServiceLimits ScoreServiceBounds;

namespace {

using platform::PipedProgram;

// The requests on their way. Ended with the game, at its exit.
struct Requests {
    PipedProgram post;
    PipedProgram fetch;
    // A download is wanted: running, or waiting for the post to end.
    bool fetchWanted = false;
    std::vector<std::string> fetchArguments;
};

Requests& Pending() {
    static Requests requests;
    return requests;
}

// Starts the downloader for a request within the bounds.
void StartDownloader(PipedProgram& run, const std::vector<std::string>& args) {
    run.Start(WgetPath(), args, ScoreServiceBounds.KillAfterMs, ScoreServiceBounds.ReplyLimit);
}

// Why a request failed that ended as run did (TooLong, TimedOut, NotStarted or Stopped).
std::string Failure(const PipedProgram& run) {
    switch (run.GetState()) {
        case PipedProgram::State::NotStarted: return "the downloader could not be started";
        case PipedProgram::State::TimedOut: return "the score service did not answer in time";
        case PipedProgram::State::TooLong: return "the reply was too long";
        default: return "it was ended";
    }
}

// The line for a post that has ended, if it failed.
void ReportPost(const PipedProgram& post) {
    if (post.GetState() == PipedProgram::State::Exited) {
        if (post.ExitCode() != 0) platform::Log("Did NOT post score, the downloader failed");
    } else {
        platform::Log("Did NOT post score, " + Failure(post));
    }
}

// The outcome of a download: the reply goes to the credits box, which fills
// its list with it at its next update, and the outcome's line is printed.
void FinishFetch(const std::string& reply, const std::string& failure) {
    Pending().fetchWanted = false;
    if (!Credits) {
        platform::Log("Did NOT load highscore, creditbox not loaded");
        return;
    }
    Credits->HiscoreData = reply;
    platform::Log(failure.empty() ? "highscore loaded into credits" : "Did NOT load highscore, " + failure);
}

// The outcome of a download whose downloader has ended.
void FinishFetch(const PipedProgram& fetch) {
    if (fetch.GetState() != PipedProgram::State::Exited) {
        FinishFetch("", Failure(fetch));
    } else if (fetch.Output().empty()) {
        FinishFetch("", "no reply from the score service");
    } else {
        // The box still gets the text: it shows the title alone for it.
        FinishFetch(fetch.Output(), GetHiscoresFromData(fetch.Output()) ? "" : "the reply is not a hall of fame");
    }
}

void StartFetch(Requests& requests) {
    StartDownloader(requests.fetch, requests.fetchArguments);
    if (!requests.fetch.Running()) FinishFetch(requests.fetch);
}

// Ends a download that is wanted no more.
void EndFetch(Requests& requests, const std::string& why) {
    requests.fetch.Stop();
    FinishFetch("", why);
}

// The options both requests share: quiet, bounded, one try, and no file of
// the downloader's own in the home folder.
std::vector<std::string> CommonOptions() {
    return {"--quiet", "--timeout=" + std::to_string(ScoreServiceBounds.TimeoutSeconds), "--tries=1", "--no-hsts"};
}

}  // namespace

std::string ScoreServiceUrlFromEnvironment(const std::string& fallback) {
    const char* value = std::getenv(ScoreServiceUrlVariable);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

std::string WgetPath() {
    const std::string name = platform::ProgramFileName("wget");
    const std::string bundled = platform::AssetsDir() + name;
    return platform::IsProgramFile(bundled) ? bundled : name;
}

std::string ScoreRecord(int score, const std::string& name, const std::string& email, int level,
                        const std::string& version, const std::string& locale) {
    nlohmann::ordered_json record;
    record["score"] = score;
    record["name"] = name;
    record["email"] = email;
    record["psc"] = "lvl" + std::to_string(level) + "v" + version + "l" + locale;
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::vector<std::string> PostArguments(const std::string& url, const std::string& json) {
    std::vector<std::string> args = CommonOptions();
    args.push_back("--post-data=" + json);
    args.push_back("--header=Content-Type: application/json");
    args.push_back("--output-document=-");
    // Whatever the address looks like, it is never read as an option.
    args.push_back("--");
    args.push_back(url);
    return args;
}

std::vector<std::string> FetchArguments(const std::string& url) {
    std::vector<std::string> args = CommonOptions();
    args.push_back("--output-document=-");
    args.push_back("--");
    args.push_back(url);
    return args;
}

void PostScore(const std::string& url, const std::string& json) {
    Requests& requests = Pending();
    if (requests.post.Running()) {
        requests.post.Stop();
        platform::Log("Did NOT post score, a new post replaced it");
    }
    StartDownloader(requests.post, PostArguments(url, json));
    if (!requests.post.Running()) ReportPost(requests.post);
}

void FetchHiscores(const std::string& url) {
    Requests& requests = Pending();
    if (requests.fetchWanted) EndFetch(requests, "a new download replaced it");
    if (Credits) Credits->HiscoreData.clear();
    if (!HALL_OF_FAME_ENABLED) {
        FinishFetch("", "the hall of fame is switched off");
        return;
    }
    requests.fetchWanted = true;
    requests.fetchArguments = FetchArguments(url);
    if (!requests.post.Running()) StartFetch(requests);
}

void UpdateScoreService() {
    Requests& requests = Pending();
    if (requests.post.Running() && !requests.post.Poll()) ReportPost(requests.post);
    if (!requests.fetchWanted) return;
    if (GuiMode != GUI_MODE_PAUSE) {
        EndFetch(requests, "the menu was closed");
    } else if (requests.fetch.Running()) {
        if (!requests.fetch.Poll()) FinishFetch(requests.fetch);
    } else if (!requests.post.Running()) {
        StartFetch(requests);
    }
}

bool HiscoresLoading() { return Pending().fetchWanted; }

bool ScoreServiceBusy() {
    const Requests& requests = Pending();
    return requests.fetchWanted || requests.post.Running();
}

void StopScoreService() {
    Requests& requests = Pending();
    requests.post.Stop();
    requests.fetch.Stop();
    requests.fetchWanted = false;
}

std::optional<std::vector<std::string>> GetHiscoresFromData(std::string data) {
    if (!platform::Contains(data, "success\":true")) return std::nullopt;
    if (!platform::Contains(data, "debugmsg\":\"GET")) return std::nullopt;
    data = platform::Replace(data, "{", "");
    data = platform::Replace(data, "}", "");
    data = platform::Replace(data, "\":\"", ":");
    data = platform::Replace(data, "\"", "");

    const std::size_t open = data.find('[');
    const std::size_t start = open == std::string::npos ? 0 : open + 1;
    const std::size_t close = data.find(']');
    // A missing "]" counts from the end: the list stops before the last character.
    const long long end =
        close == std::string::npos ? static_cast<long long>(data.size()) - 1 : static_cast<long long>(close);
    const std::string list =
        end > static_cast<long long>(start) ? data.substr(start, static_cast<std::size_t>(end) - start) : "";

    std::vector<std::string> entries = platform::Split(list, ",");
    for (const std::string& entry : entries) {
        if (entry.find(':') == std::string::npos) return std::nullopt;
    }
    return entries;
}
