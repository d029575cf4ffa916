// Zandrovia: the game's built-in settings and the preferences file.
#include "zandrovia/constants.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/files.h"
#include "platform/log.h"
#include "zandrovia/globals.h"
#include "zandrovia/levels.h"
#include "zandrovia/shell/scoreservice.h"
#include "zandrovia/ui/emailkeyboard.h"
#include "zandrovia/ui/namekeyboard.h"
#include "zandrovia/ui/notices.h"

bool CheatKeys = false;
bool DebugPrints = false;
bool GuiEditor = false;
bool HALL_OF_FAME_ENABLED = true;

std::string ScoreServiceUrl;

namespace {
std::string& UnreadablePrefs();
std::string& UnsavedPrefs();
}  // namespace

void InitConstantsFile() {
    CheatKeys = false;
    DebugPrints = false;
    GuiEditor = false;
    HALL_OF_FAME_ENABLED = true;
    ScoreServiceUrl = ScoreServiceUrlFromEnvironment("https://scores.zandrovia.example/game/index.php");
    UnreadablePrefs().clear();
    UnsavedPrefs().clear();
}

// --- Preferences file --------------------------------------------------------

namespace {

// The file that start-up found but could not read. Saving over it would
// replace the player's progress with the defaults this run started from, so
// it is left alone until the next start.
std::string& UnreadablePrefs() {
    static std::string path;
    return path;
}

// The file whose failed save was reported: saves come at every level change,
// and one line a run tells the player all there is to know.
std::string& UnsavedPrefs() {
    static std::string path;
    return path;
}

// One line on standard output, as the program's other failures: what
// happened, the file and the system's reason.
void PrintPrefsFailure(const char* what, const std::string& path, const std::error_code& reason) {
    std::string message = reason.message();
    // System messages may end in a full stop and a line break.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
        message.pop_back();
    }
    platform::Log(std::string(what) + ": " + path + ": " + message);
}

}  // namespace

std::string PrefsPath() { return platform::HomeDir() + ".zandrovia.pref.dat"; }

std::string LoadPrefsText() {
    const std::string path = PrefsPath();
    // Saves killed before their rename left temporary files beside it; they
    // go now rather than at the first save, which may be a level away.
    platform::RemoveStaleTemporaries(path);
    std::error_code error;
    std::optional<std::string> text = platform::TryLoadString(path, &error);
    if (text) return std::move(*text);
    // No file is the first run: nothing to say.
    if (error != std::errc::no_such_file_or_directory) {
        UnreadablePrefs() = path;
        PrintPrefsFailure("Preferences cannot be read, and are not saved in this run", path, error);
        PostNotice(NoticePrefsUnreadable);
    }
    return std::string();
}

bool SavePrefsText(const std::string& text) {
    const std::string path = PrefsPath();
    if (path == UnreadablePrefs()) return false;
    std::error_code error;
    if (platform::SaveString(text, path, &error)) return true;
    if (path != UnsavedPrefs()) {
        UnsavedPrefs() = path;
        PrintPrefsFailure("Preferences cannot be saved", path, error);
        PostNotice(NoticePrefsUnsaved);
    }
    return false;
}

int PrefsLevelIndex(kestrum::framework::Config& prefs) {
    constexpr int fallback = 1;
    prefs.Cursor = 0;
    const std::string text = prefs.ReadString("levelIndex", "");
    prefs.Cursor = 0;
    if (text.empty()) return fallback;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') return fallback;
    if (value < 0 || value >= LevelCount) return fallback;
    return static_cast<int>(value);
}

bool PrefsInstructionsSeen(kestrum::framework::Config& prefs) {
    prefs.Cursor = 0;
    const bool seen = prefs.ReadBool(PREFS_KEY_INSTRUCTIONS, false);
    prefs.Cursor = 0;
    return seen;
}

void SaveState() {
    if (!Prefs) return;
    // Each lookup starts from the first line, so a repeated key is written
    // where the next start reads it.
    Prefs->Cursor = 0;
    if (NameEntry && NameDisplay) Prefs->ReplaceValue("player", NameDisplay->Text());
    Prefs->Cursor = 0;
    if (EmailEntry && EmailDisplay) Prefs->ReplaceValue("email", EmailDisplay->Text());
    Prefs->Cursor = 0;
    Prefs->WriteInt("levelIndex", levelIndex);
    Prefs->Cursor = 0;
    SavePrefsText(Prefs->ToString("\n"));
}
