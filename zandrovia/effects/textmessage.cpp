// Zandrovia: a centred text, or a sequence of texts, shown for a while.
#include "zandrovia/effects/textmessage.h"

#include "kestrum-framework/taskmanager.h"
#include "kestrum-scenegraph/scene.h"
#include "zandrovia/globals.h"

using kestrum::framework::TaskTime;
using kestrum::scenegraph::LayerLabel;

TextMessageData::TextMessageData(platform::FontPtr font, std::string text, int duration)
    : Text(std::move(text)), Font(std::move(font)), Duration(duration) {}

std::shared_ptr<TextMessage> TextMessage::New(kestrum::scenegraph::Layer* layer,
                                              std::vector<std::shared_ptr<TextMessageData>> data, int x, int y,
                                              int shadow, int delay) {
    auto message = std::make_shared<TextMessage>();
    message->Data = std::move(data);
    message->Layer(layer);
    if (GameScene) message->TaskManager(GameScene->TaskManager);
    message->X(static_cast<float>(x));
    message->Y(static_cast<float>(y));
    // With no entries, first is null and both labels stay empty; the first OnUpdate then finds
    // Index 0 out of range and removes the message.
    const std::shared_ptr<TextMessageData> first = message->Data.empty() ? nullptr : message->Data[0];
    // The shadow label is always created, so OnUpdate can set its font and text without a null
    // check. It joins the group only when the offset is non-zero.
    message->Shadow = std::make_shared<LayerLabel>();
    if (shadow != 0) {
        message->Shadow->Group(message.get());
        message->Shadow->Color = {0, 0, 0, 1};
        if (first) {
            message->Shadow->Font = first->Font;
            message->Shadow->Text = first->Text;
        }
        // The offset moves the label within the group. For example, a shadow of 2 puts the black
        // copy 2 units right of and 2 units below the main text.
        message->Shadow->X(message->Shadow->X() + static_cast<float>(shadow));
        message->Shadow->Y(message->Shadow->Y() + static_cast<float>(shadow));
    }
    message->Main = std::make_shared<LayerLabel>();
    message->Main->Group(message.get());
    if (first) {
        message->Main->Font = first->Font;
        message->Main->Text = first->Text;
    }
    // Both Draw and DurationPassed count from Time. With a delay of 1000 and a duration of 2000,
    // nothing is drawn for 1 s, the text stays fully visible for 2 s, and then it fades over about
    // 20 updates.
    message->Time = TaskTime() + delay;
    return message;
}

std::shared_ptr<TextMessage> TextMessage::New(kestrum::scenegraph::Layer* layer, platform::FontPtr font,
                                              std::string text, int x, int y, int shadow, int duration, int delay) {
    std::vector<std::shared_ptr<TextMessageData>> data{
        std::make_shared<TextMessageData>(std::move(font), std::move(text), duration)};
    return New(layer, std::move(data), x, y, shadow, delay);
}

bool TextMessage::DurationPassed() const {
    // An index past the entries counts as passed, so a finished or empty message never waits.
    if (Index < 0 || Index >= static_cast<int>(Data.size())) return true;
    return TaskTime() > Time + Data[static_cast<std::size_t>(Index)]->Duration;
}

void TextMessage::OnUpdate() {
    // A message without entries has nothing to show.
    if (Index < 0 || Index >= static_cast<int>(Data.size())) {
        Remove();
        return;
    }
    const TextMessageData& entry = *Data[static_cast<std::size_t>(Index)];
    // The shadow follows the current entry on every update, while Main changes only when the index
    // moves on.
    Shadow->Font = entry.Font;
    Shadow->Text = entry.Text;
    if (!DurationPassed()) return;
    Alpha(Alpha() - 0.05f);
    // Only an alpha below 0 ends the entry, so the fade takes about 1 / 0.05 = 20 updates.
    if (Alpha() >= 0) return;
    Index += 1;
    if (Index < static_cast<int>(Data.size())) {
        const TextMessageData& next = *Data[static_cast<std::size_t>(Index)];
        Main->Font = next.Font;
        Main->Text = next.Text;
        // The next entry is hidden by Draw for 500 ms, although its alpha is already 1. Its
        // duration is counted from that moment.
        Time = TaskTime() + 500;
        Alpha(1);
    } else {
        Remove();
    }
}

void TextMessage::Draw(platform::Canvas& canvas) {
    // Before Time, neither label is drawn, yet OnUpdate keeps running and cannot start a fade
    // until DurationPassed.
    if (TaskTime() > Time) LayerGroup::Draw(canvas);
}
