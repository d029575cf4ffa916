// Zandrovia: a man released by a destroyed cargo ship.
#include "zandrovia/squadron/man.h"

#include "kestrum-scenegraph/layer.h"
#include "platform/clock.h"
#include "zandrovia/actors.h"
#include "zandrovia/squadron/player.h"

std::shared_ptr<Man> Man::New(kestrum::scenegraph::Layer* layer, kestrum::scenegraph::ImageArray frames,
                              platform::Vec2f position) {
    auto man = std::make_shared<Man>();
    PlaceInLayer(*man, layer);
    man->Location(position);
    man->CollisionWrite(true);
    man->Images(std::move(frames));
    // The step is 0.25 to 0.5 frames per update. Its sign comes from ManSpinSign, which flips
    // after each man so the next one spins the other way.
    man->SpinStep = static_cast<float>(platform::Rnd(0.25, 0.5)) * static_cast<float>(ManSpinSign);
    ManSpinSign = -ManSpinSign;
    return man;
}

void Man::OnUpdate() {
    const float count = static_cast<float>(Frames());
    Frame += SpinStep;
    // When Frame passes either end, it is wrapped by one frame count.
    if (Frame < 0) Frame += count;
    if (Frame > count - 1) Frame -= count;
    // He rises a quarter unit per update and is removed once Y falls below minus half his height.
    Y(Y() - 0.25f);
    if (Y() < -Height() / 2) Remove();
}
