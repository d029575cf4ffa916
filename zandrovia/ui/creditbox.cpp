// Zandrovia: the pause menu's scrolling box of how-to-play text, hall of
// fame and credits.
#include "zandrovia/ui/creditbox.h"

#include <optional>
#include <string>
#include <vector>

#include "kestrum-framework/contentmanager.h"
#include "kestrum-framework/font.h"
#include "kestrum-framework/gfx.h"
#include "kestrum-gui/gui.h"
#include "kestrum-gui/guiimage.h"
#include "kestrum-gui/guilabel.h"
#include "platform/log.h"
#include "platform/text.h"
#include "zandrovia/constants.h"
#include "zandrovia/globals.h"
#include "zandrovia/localization/localization.h"
#include "zandrovia/shell/scoreservice.h"

namespace {

constexpr int kTitleSize = 16;
constexpr int kTextSize = 21;
// The space between the box's edge and its rows, and between the columns of a row.
constexpr float kMargin = 8;
// The hall of fame shows the entries up to this rank: a rank of three digits
// would not fit the rank column, and a service that answers with thousands
// of entries would make thousands of labels.
constexpr int kMostRanks = 99;

platform::Color TitleBlue() { return kestrum::framework::ColorFromBytes(60, 154, 238, 255); }

const platform::Color kWhite{1, 1, 1, 1};

std::shared_ptr<platform::Font> BoxFont(int size) {
    return kestrum::gui::GuiContent->GetFont(TitleFont, static_cast<float>(size));
}

// The credit rows: text, size and the step below the row.
struct CreditRow {
    const char* text;
    int size;
    float step;
};

const CreditRow kCreditsBeforeLogo[] = {
    {"CODE", kTitleSize, 18.5f},
    {"MARA VELLINGHAUS", kTextSize, 18.5f},
    {"OSKAR DRUMMELT", kTextSize, 37},
    {"GAME ART", kTitleSize, 18.5f},
    {"LIV ANDERSKOG", kTextSize, 37},
    {"MUSIC", kTitleSize, 18.5f},
    {"TECHNO SONAVISTA", kTextSize, 18.5f},
    {"WWW.SONAVISTA.EXAMPLE", kTextSize, 37},
    {"PRODUCER", kTitleSize, 18.5f},
    {"JORIS PELLWANGER", kTextSize, 37},
};

const CreditRow kCreditsAfterLogo[] = {
    {"A KORVELLO GAME", kTextSize, 18.5f},
    {"WWW.KORVELLO.EXAMPLE", kTextSize, 0},
};

// The longest start of the text, cut between characters, that is at most
// width wide in the font.
std::string CutToWidth(const platform::Font& font, const std::string& text, float width) {
    if (font.TextWidth(text) <= width) return text;
    const std::u32string characters = platform::ToUtf32(text);
    // The first low characters fit, the first high ones do not.
    std::size_t low = 0;
    std::size_t high = characters.size();
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (font.TextWidth(platform::FromUtf32(characters.substr(0, middle))) <= width) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return platform::FromUtf32(characters.substr(0, low));
}

}  // namespace

CreditBox::CreditBox(int width, int height) : GuiScrollBox(width, height) {}

std::shared_ptr<CreditBox> CreditBox::New(const std::shared_ptr<kestrum::gui::GuiGroup>& parent, int width,
                                          int height) {
    auto box = std::make_shared<CreditBox>(width, height);
    box->Group(parent);
    return box;
}

void CreditBox::OnUpdate() {
    if (HALL_OF_FAME_ENABLED && !HiscoreData.empty()) {
        // The list fills in where the column stands; the scroll goes on.
        const float scroll = ScrollY;
        Init_();
        ScrollY = scroll;
    }
    ScrollY += 0.5f;
    if (ScrollY > GetContentHeight()) ScrollY = -Height();
}

std::shared_ptr<kestrum::gui::GuiLabel> CreditBox::AddLabel_(const std::string& text, int size, platform::Color color,
                                                             float y) {
    auto self = std::static_pointer_cast<kestrum::gui::GuiGroup>(Self());
    auto label = kestrum::gui::GuiLabel::New(self, BoxFont(size), text);
    label->Color = color;
    label->X(Width() * 0.5f);
    label->Y(y);
    return label;
}

float CreditBox::AddHiscoreRows_(const std::vector<std::string>& entries, float rowY) {
    const auto font = BoxFont(kTextSize);
    const float nameX = 1.1f * font->TextWidth("10.") + kMargin;
    const float scoreRight = Width() - kMargin;
    int rank = 0;
    for (const std::string& entry : entries) {
        if (++rank > kMostRanks) break;
        const std::vector<std::string> parts = platform::Split(platform::ToUpper(entry), ":");
        // A skipped entry keeps its rank: the next one does not take it.
        if (parts.size() < 2 || parts[0].empty() || parts[1].empty()) continue;
        // The score keeps the row's right end, at most half of the row; the
        // name what is left before it. Neither runs into the other's column.
        const std::string score = CutToWidth(*font, parts[0], (scoreRight - nameX) * 0.5f);
        const float scoreX = scoreRight - font->TextWidth(score);
        auto number = AddLabel_(std::to_string(rank) + ".", kTextSize, kWhite, rowY);
        number->HandleX(0);
        number->X(nameX - number->Width());
        auto name = AddLabel_(CutToWidth(*font, parts[1], scoreX - kMargin - nameX), kTextSize, kWhite, rowY);
        name->HandleX(0);
        name->X(nameX);
        auto scoreLabel = AddLabel_(score, kTextSize, kWhite, rowY);
        scoreLabel->HandleX(0);
        scoreLabel->X(scoreRight - scoreLabel->Width());
        rowY += scoreLabel->Height();
    }
    return rowY;
}

int CreditBox::HowToPlay_(int titleSize, platform::Color color, int textSize, int y, int gap) {
    AddLabel_(morvane::locale::Localize("howtoplay"), titleSize, color, static_cast<float>(y));
    int textY = y + gap;
    const auto font = BoxFont(textSize);
    // Wrapped as it is shown: capitals are wider than the text as written.
    const std::vector<std::string> lines = kestrum::framework::FitText(
        font, platform::ToUpper(morvane::locale::Localize("introduction")), static_cast<int>(Width() - 24));
    for (const std::string& line : lines) {
        auto label = AddLabel_(line, textSize, kWhite, static_cast<float>(textY));
        textY += static_cast<int>(label->Height());
    }
    return textY + gap;
}

void CreditBox::Init_() {
    const std::vector<std::shared_ptr<kestrum::gui::GuiObject>> rows = Members.Data();
    for (const auto& row : rows) row->Remove();
    if (DebugPrints) {
        platform::Log(std::string("manualPaused: => ") + (manualPaused ? "True" : "False"));
        platform::Log("gameState: => " + std::to_string(gameState));
        platform::Log(std::string("HALL_OF_FAME_ENABLED: => ") + (HALL_OF_FAME_ENABLED ? "True" : "False"));
    }

    float y = 8;
    bool howToPlayShown = false;
    if (manualPaused && gameState < STATE_GAME_OVER) {
        y = static_cast<float>(HowToPlay_(kTitleSize, TitleBlue(), kTextSize, 8, 18));
        howToPlayShown = true;
    }

    // While the download is on its way the title stands alone.
    if (HALL_OF_FAME_ENABLED && (!HiscoreData.empty() || HiscoresLoading())) {
        AddLabel_(morvane::locale::Localize("halloffame"), kTitleSize, TitleBlue(), y);
        const std::optional<std::vector<std::string>> entries =
            HiscoreData.empty() ? std::nullopt : GetHiscoresFromData(HiscoreData);
        y = entries ? AddHiscoreRows_(*entries, y + 18.5f) + 37 : y + 18.5f + 37;
        HiscoreData.clear();
    }

    if (!howToPlayShown)
        y = static_cast<float>(HowToPlay_(kTitleSize, TitleBlue(), kTextSize, static_cast<int>(y), 18));

    for (const CreditRow& row : kCreditsBeforeLogo) {
        AddLabel_(row.text, row.size, row.size == kTitleSize ? TitleBlue() : kWhite, y);
        y += row.step;
    }
    if (auto logo = kestrum::framework::Content->GetImage("gui/korvello.png")) {
        const auto height = static_cast<float>(logo->Height());
        y += height * 0.5f;
        auto image = kestrum::gui::GuiImage::New(std::static_pointer_cast<kestrum::gui::GuiGroup>(Self()), logo);
        image->X(Width() * 0.5f);
        image->Y(y);
        y += height * 1.5f;
    }
    for (const CreditRow& row : kCreditsAfterLogo) {
        AddLabel_(row.text, row.size, kWhite, y);
        y += row.step;
    }

    ScrollY = -Height();
    if (DebugPrints) platform::Log("ENDE von init()");
}
