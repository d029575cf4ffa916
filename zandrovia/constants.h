// Zandrovia: the game's built-in settings and the preferences file.
//
// The constants are compile-time values; the few settings that start-up
// decides (the switches and the score service's address) are given by
// InitConstantsFile() at module start, and nothing changes them afterwards
// (tests may flip the switches). The
// preferences file keeps the player's name, e-mail, level and tutorial flag
// in the framework's key=value format in the user's home folder.
//
// Depends on kestrum-framework (Config) and the platform's files.
#pragma once

#include <array>
#include <string>

#include "kestrum-framework/config.h"
#include "platform/types.h"

// The view that the game is laid out for: the window's size at start, the
// camera's virtual height and the GUI roots' virtual size.
constexpr platform::Vec2i ViewSize{1136, 640};

// Version text sent with a score.
inline const std::string VERSION = "125";

// The switches below are set once at start-up; the tests flip them to reach
// the paths they guard.
// Debug keys of the game frame and a few diagnostic lines.
extern bool CheatKeys;
// Diagnostic lines on standard output and the particle counters on screen.
extern bool DebugPrints;
// The layout editor on the pause menu's root.
extern bool GuiEditor;
// Scores are posted and the hall of fame is fetched.
extern bool HALL_OF_FAME_ENABLED;

// The score service: the built-in address unless the environment names
// another (see ScoreServiceUrlFromEnvironment), so it is set at start-up.
extern std::string ScoreServiceUrl;
inline const std::string HomepageUrl = "https://www.zandrovia.example/";
inline const std::string SocialUrl1 = "https://social.zandrovia.example/zandrovia";
inline const std::string SocialUrl2 = "https://video.zandrovia.example/zandrovia";
inline const std::string PrivacyUrl = "https://www.zandrovia.example/privacy";

inline const std::string TitleFont = "fonts/stargaze.otf";
inline const std::string TextFont = "fonts/stencil.otf";

constexpr bool TrailsEnabled = true;
constexpr bool TankDustEnabled = true;

// The gain of the whole mix, music and effects alike (the audio device's
// master volume, set at start-up). Headroom for the sum of the sounds: the
// music peaks at 0.95 of full scale and the effects play over it at their
// own volumes (1 for most); with the explosions of one frame starting
// together, the busiest moments of the wave levels sum to 1.5 to 1.8. Half
// the gain (-6 dB) keeps them under full scale with 1 dB to spare, and, given
// to the whole mix rather than to one part of it, leaves the effects as loud
// against the music as their volumes say.
constexpr float MixVolume = 0.5f;

// Particle budget pairs: [most live particles, kind]. Effects without a pair
// pass (-1, 0): no budget.
using BudgetPair = std::array<int, 2>;
constexpr BudgetPair BulletDustBudget{24, 1};
constexpr BudgetPair TankDustBudget{48, 2};
constexpr BudgetPair RocketSmokeBudget{24, 3};
constexpr BudgetPair ImpactBudget{128, 4};
constexpr BudgetPair ExplosionBudget{32, 5};
// The sum of the five budgets: the size of the shared particle pool.
constexpr int ParticleTotal =
    BulletDustBudget[0] + TankDustBudget[0] + RocketSmokeBudget[0] + ImpactBudget[0] + ExplosionBudget[0];

// Game-state bases; a base's following steps are base + 1, base + 2, ...
// Play is the plain value 0.
constexpr int STATE_PLAY = 0;
constexpr int STATE_LEVEL_UP = 1;
constexpr int STATE_NEW_GAME = 10;
constexpr int STATE_COMPLETED = 100;
constexpr int STATE_GAME_OVER = 1000;

constexpr int WEAPON_LEVELS = 3;
constexpr int LASER_RANGE = 320;
constexpr int LASER_AMMO_PICKUP = 50;
constexpr int TRACKER_AMMO_PICKUP = 25;
constexpr float SHIELD_ALPHA = 0.25f;
constexpr int PLAYER_ENERGY = 8;
constexpr int SHIELD_ENERGY_PICKUP = 30;

// Muzzle offset of a tank's gun for each of the 36 turret frames.
constexpr std::array<platform::Vec2i, 36> TurretMuzzleOffsets{{
    {44, 2},    {43, 0},    {41, -3},   {39, -6},   {36, -8},   {33, -10},  {30, -12},  {27, -13},  {24, -14},
    {21, -15},  {18, -16},  {15, -17},  {13, -18},  {10, -19},  {7, -20},   {5, -21},   {2, -22},   {0, -23},
    {-3, -21},  {-5, -20},  {-8, -18},  {-10, -17}, {-13, -17}, {-15, -16}, {-18, -15}, {-20, -14}, {-23, -13},
    {-26, -12}, {-29, -11}, {-32, -10}, {-35, -8},  {-38, -6},  {-41, -3},  {-43, 0},   {-44, 2},   {-45, 5},
}};

inline const std::string PREFS_KEY_INSTRUCTIONS = "instructions1";

// Gives the switches and the score service's address their start values,
// and forgets the preferences files this run could not read or save; runs
// before the globals file's initialiser.
void InitConstantsFile();

// --- Preferences file --------------------------------------------------------

// The preferences live in Prefs, a Config whose reads and writes start at
// its cursor. A start-up reads each key at its first line; so that a save
// writes the value the next start reads, even when a hand-edited file holds a
// key twice, every read and write of Prefs starts at line 0 and leaves the
// cursor there (the functions below do so).

// ".zandrovia.pref.dat" in the user's home folder.
std::string PrefsPath();
// The whole text of the preferences file, read once at start-up; "" when it
// is missing or unreadable. A file that is there but cannot be read (a
// folder, a file of another user) is reported in one line and a notice in
// the window, and no save of this run replaces it: its progress is kept for
// a start that can read it.
// Temporary files of saves that were killed before their rename are removed.
std::string LoadPrefsText();
// Replaces the preferences file by the text (platform::SaveString: all or
// nothing, keeping the file's permissions, writing through a link). Returns
// false when the save did not happen; the old file, if any, is then
// untouched. The first failed save of a run prints one line naming the file
// and the reason, and posts a notice; play goes on with the preferences in
// memory.
bool SavePrefsText(const std::string& text);

// The saved level index: "levelIndex" when it is a whole number naming an
// entry of the level table, else 1 (a missing, garbled or out-of-range value
// must not start a level that does not exist).
int PrefsLevelIndex(kestrum::framework::Config& prefs);
// The saved tutorial flag ("instructions1"); False when absent or not a Bool.
bool PrefsInstructionsSeen(kestrum::framework::Config& prefs);

// Writes the player's progress into Prefs and saves Prefs to the file.
void SaveState();
