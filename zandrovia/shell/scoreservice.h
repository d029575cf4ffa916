// Zandrovia: the client of the hall-of-fame web service.
//
// The game speaks no network protocol itself: it runs the downloader wget
// (the copy in the assets folder when there is one, else the one the system
// finds) once per request, as a piped program of the platform, and never
// waits for it: a request is started, and UpdateScoreService, once per
// frame, reads the reply through the pipe and acts when the outcome is
// known. The downloader gets an argument vector and no shell, so nothing a
// player typed, and nothing the preferences file holds, is ever read as a
// command; the score record is built as JSON by a JSON writer, so it is
// valid whatever the name and e-mail hold. It writes nothing on the disk:
// the reply comes through the pipe, and "--no-hsts" keeps its own file out
// of the home folder.
//
// Every request is bounded: the downloader gets its own time-out and one
// try, and it is ended when it runs longer than a hard limit or its reply
// grows past a fixed size (the reply is then dropped). It never outlives the
// game. There is at most one post and one download at a time: a new one
// ends the one still running. A download waits for a post still on its way,
// so that the list holds the score just posted. A download is for the pause
// menu: it is ended when the menu is no longer open (closed, a new game).
// Offline, with the service down, stalled or answering garbage, the game
// goes on with an empty hall of fame.
//
// The service's address is ScoreServiceUrl; the environment variable named
// by ScoreServiceUrlVariable replaces it at start-up. When
// HALL_OF_FAME_ENABLED is false nothing is fetched.
//
// Depends on the platform's program runner, files and text, constants.h and
// globals.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The bounds of one downloader run. Tests shorten them.
struct ScoreServiceLimits {
    // The downloader's own time-out for each of name lookup, connect and read.
    int TimeoutSeconds = 10;
    // The downloader is ended when it has run this long.
    int KillAfterMs = 15000;
    // A longer reply is dropped whole.
    std::size_t ReplyLimit = std::size_t{64} * 1024;
};
extern ScoreServiceLimits ScoreServiceBounds;

// The environment variable that replaces ScoreServiceUrl when it is set and not empty.
inline constexpr const char* ScoreServiceUrlVariable = "ZANDROVIA_SCORE_SERVICE_URL";
// The value of that variable, or fallback.
std::string ScoreServiceUrlFromEnvironment(const std::string& fallback);

// The downloader: the assets folder's "wget" when it is a program file
// there, else "wget" for the system to find ("wget.exe" on Windows).
std::string WgetPath();

// The score record: {"score":N,"name":"…","email":"…","psc":"lvl<level>v<version>l<locale>"}
// with no blanks between the members; the strings are escaped as JSON
// requires and bytes that are not UTF-8 become U+FFFD.
std::string ScoreRecord(int score, const std::string& name, const std::string& email, int level,
                        const std::string& version, const std::string& locale);

// The downloader's arguments (after the program) for a post and for a
// download; the reply goes to its standard output.
std::vector<std::string> PostArguments(const std::string& url, const std::string& json);
std::vector<std::string> FetchArguments(const std::string& url);

// Starts posting the record to the service (ending a post still on its
// way). The reply is thrown away; a failure prints one line when it is
// known and changes nothing else.
void PostScore(const std::string& url, const std::string& json);

// Starts downloading the hall of fame for the credits box (ending a
// download still on its way), which shows its hall-of-fame title meanwhile.
// When the reply comes it becomes the box's HiscoreData, which the box
// shows at its next update (the empty text for a failed download). The
// outcome is printed when it is known: "highscore loaded into credits", or
// "Did NOT load highscore, " and the reason (at once when the hall of fame
// is switched off).
void FetchHiscores(const std::string& url);

// Once per frame: reads what the downloaders wrote, hands a reply that has
// come to the credits box, ends a download when the pause menu is no longer
// open, and starts a download that waited for a post. Never waits.
void UpdateScoreService();

// Whether a download of the hall of fame is on its way (the credits box
// shows its title for it).
bool HiscoresLoading();
// Whether a post or a download is on its way.
bool ScoreServiceBusy();
// Ends every request at once, without a word: a clean start for the game driver.
void StopScoreService();

// The entries of a reply ("score:name" texts in the reply's order), or
// nullopt when the reply is not usable: it lacks `success":true` or
// `debugmsg":"GET`, or an entry of its list has no ":". The list is the
// text between the first "[" and the first "]" once braces and quotes are
// gone, split at every "," (an empty list is one empty entry, so "[]" is
// not usable).
std::optional<std::vector<std::string>> GetHiscoresFromData(std::string data);
