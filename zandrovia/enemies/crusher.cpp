// Zandrovia: a crusher column rising from the bottom edge.
#include "zandrovia/enemies/crusher.h"

#include "kestrum-scenegraph/layer.h"
#include "platform/clock.h"
#include "zandrovia/actors.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/taskscheduler.h"

namespace {

// A random x that keeps a whole crusher width free at each side.
float RandomX(float width) { return static_cast<float>(platform::Rnd(width, ViewWidth() - width)); }

}  // namespace

std::shared_ptr<Crusher> Crusher::New(kestrum::scenegraph::Layer* layer, int delay) {
    auto crusher = std::make_shared<Crusher>();
    crusher->InitFields();
    PlaceInLayer(*crusher, layer);
    crusher->CollisionWrite(true);

    // Without frames, the width and height are 0 and the segments collapse onto one point.
    const platform::ImagePtr first = CrusherFrames && !CrusherFrames->empty() ? CrusherFrames->front() : nullptr;
    const float w = first ? static_cast<float>(first->Width()) : 0.0f;
    const float h = first ? static_cast<float>(first->Height()) : 0.0f;
    const float s = CrusherScale;
    crusher->Width(w * s);
    // The group's height is that of the four stacked segments.
    crusher->Height(4 * h * s);
    // Y holds the centre of each segment in group space, starting half a segment below the group's
    // top.
    float y = h * s * 0.5f;
    for (auto& segment : crusher->Segments) {
        segment = GameSprite::New(crusher.get(), CrusherFrames);
        segment->Scale = {s, s};
        // Each segment is centred in the group's width.
        segment->X(w * s * 0.5f);
        segment->Y(y);
        y += segment->Height() * s;
    }

    // Both edges keep a whole crusher width free, so the column never touches the sides of the
    // view.
    crusher->X(RandomX(crusher->Width()));
    // Y is the group's centre, so this puts the top of the column exactly on the bottom edge.
    crusher->Y(ViewHeight() + crusher->Height() * 0.5f);
    if (GameScheduler) GameScheduler->Add(crusher, delay);
    return crusher;
}

void Crusher::InitFields() { Segments = {}; }

void Crusher::OnUpdate() {
    // Neighbouring segments animate in opposite directions.
    float step = 0.5f;
    for (const auto& segment : Segments) {
        const float n = static_cast<float>(segment->Frames());
        segment->Frame += step;
        if (segment->Frame < 0) segment->Frame += n;
        if (segment->Frame >= n) segment->Frame -= n;
        step = -step;
    }

    // A state that ends hands over to the next one in the same update.
    const float vh = ViewHeight();
    const float half = Height() * 0.5f;
    if (State == 0) {
        // The crusher rises 2 units per update; a column 200 units high takes about 100 updates to
        // show fully.
        Y(Y() - 2);
        if (Y() >= vh - half) return;
        // The crusher is clamped so that its bottom rests exactly on the edge.
        Y(vh - half);
        Timer = 60;
        State = 1;
    }
    if (State == 1) {
        Timer -= 1;
        // The timer must go below 0, so the rest lasts 61 decrements, the first in the update that
        // lands.
        if (Timer >= 0) return;
        State = 2;
    }
    if (State == 2) {
        // The column sinks at 15 units per update, 7.5 times as fast as it rose.
        Y(Y() + 15);
        if (Y() <= vh + half) return;
        // A new x is chosen only once the column is wholly below the edge, so the jump is never
        // seen.
        X(RandomX(Width()));
        Timer = 60;
        State = 3;
    }
    if (State == 3) {
        Timer -= 1;
        // State 0 was already checked this update, so the rise starts in the next one.
        if (Timer < 0) State = 0;
    }
}
