// Zandrovia: the two figures of the play HUD.
#include "zandrovia/ui/hudlabels.h"

#include <string>

#include "kestrum-gui/gui.h"
#include "zandrovia/constants.h"
#include "zandrovia/globals.h"
#include "zandrovia/zandrovia.h"

namespace {

// Both HUD labels are built this way, with no text until their first update.
template <class Label>
std::shared_ptr<Label> NewHudLabel(kestrum::gui::GuiLayer* layer) {
    auto label = std::make_shared<Label>();
    label->Layer(layer);
    label->Font(kestrum::gui::GuiContent->GetFont(TextFont, 32));
    return label;
}

}  // namespace

std::shared_ptr<Progress> Progress::New(kestrum::gui::GuiLayer* layer) { return NewHudLabel<Progress>(layer); }

// The text is rebuilt on every update, so it follows AttackersLeft without any notification.
void Progress::OnUpdate() { Text(std::to_string(AttackersLeft)); }

void Progress::Draw(platform::Canvas& canvas) {
    // The alpha is set just before each draw, so the label fades in step with the screen.
    Alpha(Fade);
    GuiLabel::Draw(canvas);
}

std::shared_ptr<ScoreBoard> ScoreBoard::New(kestrum::gui::GuiLayer* layer) { return NewHudLabel<ScoreBoard>(layer); }

// ZeroPad pads the score to eight digits; for example, 1234 shows as "00001234".
void ScoreBoard::OnUpdate() { Text(ZeroPad(Score, 8)); }

void ScoreBoard::Draw(platform::Canvas& canvas) {
    Alpha(Fade);
    GuiLabel::Draw(canvas);
}
