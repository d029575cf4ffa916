// Zandrovia: notices, what the player must know of a fault beside play.
#include "zandrovia/ui/notices.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <vector>

#include "kestrum-framework/contentmanager.h"
#include "kestrum-framework/font.h"
#include "platform/audio.h"
#include "zandrovia/constants.h"
#include "zandrovia/effects/textmessage.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/localization/localization.h"

namespace {

// How long a notice stays fully shown, and the pause before it (after the
// one before has faded), in milliseconds of the task clock.
constexpr int kNoticeDuration = 6000;
constexpr int kNoticeDelay = 500;
constexpr float kNoticeFontSize = 21;
// The line's spacing, and the width lines are broken at, in view units.
constexpr int kLineSpacing = 24;
// From the last line's middle to the foot of the view.
constexpr int kFootMargin = 30;
constexpr float kLineWidth = 0.8f;

struct Notices {
    std::set<std::string> posted;
    std::deque<std::string> waiting;
    // The key of the notice on screen, and its lines.
    std::string showing;
    std::vector<std::shared_ptr<TextMessage>> shown;
};

Notices& State() {
    static Notices notices;
    return notices;
}

// The notice's lines, centred above the foot of the view.
void Show(const std::string& key) {
    const platform::FontPtr font = kestrum::framework::Content->GetFont(TitleFont, kNoticeFontSize);
    const float width = ViewWidth();
    const std::vector<std::string> lines = kestrum::framework::font::FitText(
        font, morvane::locale::Localize(key), static_cast<int>(width * kLineWidth), "\n");
    const int x = static_cast<int>(width * 0.5f);
    int y = static_cast<int>(ViewHeight()) - kFootMargin - static_cast<int>(lines.size() - 1) * kLineSpacing;
    State().showing = key;
    for (const std::string& line : lines) {
        State().shown.push_back(TextMessage::New(FrontLayer.get(), font, line, x, y, 1, kNoticeDuration, kNoticeDelay));
        y += kLineSpacing;
    }
}

// Takes the lines of the notice on screen down, and forgets them.
void TakeDown(Notices& notices) {
    for (const std::shared_ptr<TextMessage>& line : notices.shown) {
        if (line->Layer()) line->Remove();
    }
    notices.shown.clear();
}

// Whether the line left its layer before it had faded out: play was
// cleared away under it (a new game, a change of level).
bool ClearedAway(const TextMessage& line) { return !line.Layer() && line.Index < static_cast<int>(line.Data.size()); }

}  // namespace

void PostNotice(const std::string& key) {
    if (State().posted.insert(key).second) State().waiting.push_back(key);
}

void UpdateNotices() {
    if (platform::AudioDevice::Instance().Missing()) PostNotice(NoticeNoSound);
    Notices& notices = State();
    // A notice that play cleared away before its time had run out is shown
    // again from the start, as soon as there is a layer to show it on.
    if (std::any_of(notices.shown.begin(), notices.shown.end(),
                    [](const std::shared_ptr<TextMessage>& line) { return ClearedAway(*line); })) {
        TakeDown(notices);
        notices.waiting.push_front(notices.showing);
    }
    // A line has gone when it faded out.
    std::erase_if(notices.shown, [](const std::shared_ptr<TextMessage>& line) { return !line->Layer(); });
    if (!notices.shown.empty() || notices.waiting.empty() || !FrontLayer || !kestrum::framework::Content) return;
    Show(notices.waiting.front());
    notices.waiting.pop_front();
}

void ForgetNotices() {
    TakeDown(State());
    State() = Notices();
}
