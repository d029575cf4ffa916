// Zandrovia: notices, what the player must know of a fault beside play.
//
// A player who starts the game from the desktop never sees its standard
// output, so a fault that changes what the game does for them (saved
// progress that cannot be read or saved, no sound device) is also shown in
// the window: its console line stays, and a notice, a text of the
// localization by its key, appears at the foot of the view for a few
// seconds over whatever plays, in the look of the level banners. Each key
// is shown once a run: a second post changes nothing. Notices show one
// after the other; one posted before the Game screen runs (at start-up,
// during the loader) waits for it.
//
// Depends on the TextMessage effect, the localization and the platform's
// audio device.
#pragma once

#include <string>

// The texts' keys.
inline const std::string NoticePrefsUnreadable = "notice_prefs_unreadable";
inline const std::string NoticePrefsUnsaved = "notice_prefs_unsaved";
inline const std::string NoticeNoSound = "notice_no_sound";

// Posts the notice of the key, unless it was posted before.
void PostNotice(const std::string& key);
// Shows the next posted notice once the one before has gone (a notice that
// play cleared away before its time is shown again from the start); posts
// NoticeNoSound once the sound device's opening has found none. The Game
// screen calls it every frame.
void UpdateNotices();
// For tests: forgets every notice posted, waiting and shown, as at start.
void ForgetNotices();
