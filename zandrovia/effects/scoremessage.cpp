// Zandrovia: a floating label for points won and pick-up names.
#include "zandrovia/effects/scoremessage.h"

#include "kestrum-framework/taskmanager.h"
#include "kestrum-scenegraph/scene.h"
#include "zandrovia/globals.h"

using kestrum::framework::TaskTime;

std::shared_ptr<ScoreMessage> ScoreMessage::New(kestrum::scenegraph::Layer* layer, platform::FontPtr font,
                                                std::string text, int x, int y, int duration) {
    auto message = std::make_shared<ScoreMessage>();
    message->Layer(layer);
    // Without a GameScene the message joins no task manager, so it neither rises nor fades.
    if (GameScene) message->TaskManager(GameScene->TaskManager);
    message->X(static_cast<float>(x));
    message->Y(static_cast<float>(y));
    message->Font = std::move(font);
    message->Text = std::move(text);
    // StartTime comes from the same task clock that DurationPassed reads, so time spent with the
    // clock halted does not count toward the duration.
    message->StartTime = TaskTime();
    message->Duration = duration;
    return message;
}

// The test is strict: with StartTime 1000 and Duration 500, the fade starts once the task time
// passes 1500.
bool ScoreMessage::DurationPassed() const { return TaskTime() > StartTime + Duration; }

void ScoreMessage::OnUpdate() {
    if (DurationPassed()) {
        // Remove runs on the update that takes alpha below 0. Until then the label keeps rising
        // while it fades.
        Alpha(Alpha() - 0.05f);
        if (Alpha() < 0) Remove();
    }
    Y(Y() + Velocity.y);
}
