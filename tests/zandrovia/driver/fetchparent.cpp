// A stand-in for the game during a download of the hall of fame, for the
// score service's tests: it starts the download from the URL given and polls
// it as the game's frames do, until it is killed, or, with "quit" after the
// URL, until it ends by itself a moment later as a game the player quits.
//
//   zandrovia-fetchparent <url> [quit]
#include <chrono>
#include <string>
#include <thread>

#include "zandrovia/constants.h"
#include "zandrovia/globals.h"
#include "zandrovia/shell/scoreservice.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const bool quit = argc > 2 && std::string(argv[2]) == "quit";
    HALL_OF_FAME_ENABLED = true;
    // Only the test ends the download.
    ScoreServiceBounds.TimeoutSeconds = 600;
    ScoreServiceBounds.KillAfterMs = 600000;
    GuiMode = GUI_MODE_PAUSE;
    FetchHiscores(argv[1]);
    for (int frame = 0; !quit || frame < 30; ++frame) {
        UpdateScoreService();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return 0;
}
