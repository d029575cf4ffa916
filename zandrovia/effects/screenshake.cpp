// Zandrovia: a short, decaying jolt of a camera.
#include "zandrovia/effects/screenshake.h"

#include "kestrum-scenegraph/camera.h"
#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/layerobject.h"
#include "platform/clock.h"

namespace {

// What read gives with the camera standing at position; the camera is put
// back afterwards, so neither the picture nor the shake notices.
template <typename Read>
auto WithCameraAt(kestrum::scenegraph::Camera& camera, platform::Vec2f position, Read read) {
    // The camera is put back after the read, so read must not move the camera itself; any such
    // move would be overwritten.
    const platform::Vec2f saved = camera.Position;
    camera.Position = position;
    const auto result = read();
    camera.Position = saved;
    return result;
}

}  // namespace

ScreenShake::ScreenShake(std::shared_ptr<kestrum::scenegraph::Camera> target) : Target(std::move(target)) {
    // shown_ starts at the camera's position, so PointOnShownFrame works before the first Update.
    if (Target) shown_ = Target->Position;
}

void ScreenShake::Shake(int magnitude, float decay) {
    // A running shake is neither restarted nor strengthened, because capturing OrigX and OrigY
    // again would take them from the already shaken camera.
    if (Active) return;
    if (Target) {
        OrigX = Target->X();
        OrigY = Target->Y();
    }
    Magnitude = static_cast<float>(magnitude);
    Decay = decay;
    Active = true;
}

void ScreenShake::Update() {
    // shown_ is taken before this update jolts the camera.
    if (Target) shown_ = Target->Position;
    if (!Active) return;
    // The random offset uses the magnitude before decay, while the centring term uses the decayed
    // one. For example, magnitude 10 with decay 0.8 gives Magnitude 8 and x = 4 - Rnd(10) + OrigX.
    const float old = Magnitude;
    Magnitude = old * Decay;
    const float x = Magnitude / 2 - static_cast<float>(platform::Rnd(old)) + OrigX;
    const float y = Magnitude / 2 - static_cast<float>(platform::Rnd(old)) + OrigY;
    if (Target) {
        Target->X(x);
        Target->Y(y);
    }
    // The cast truncates, so the shake ends once the magnitude drops below 1, and the camera
    // returns exactly to its rest position. For example, 10 with decay 0.8 falls to 0.86 on the
    // 11th update, while Shake(0, d) ends on its first Update.
    if (static_cast<int>(Magnitude) == 0) {
        if (Target) {
            Target->X(OrigX);
            Target->Y(OrigY);
        }
        Active = false;
    }
}

platform::Vec2f ScreenShake::RestPosition() const {
    // While a shake runs, the rest position is the one Shake saved, not the jittered camera
    // position.
    if (Active) return {OrigX, OrigY};
    return Target ? Target->Position : platform::Vec2f{0, 0};
}

platform::Vec2f ScreenShake::SteadyMouseLocation(kestrum::scenegraph::Layer* layer) const {
    if (!Target) return {0, 0};
    // The mouse is read with the camera at rest, so aiming does not jitter with the shake.
    return WithCameraAt(*Target, RestPosition(), [&] { return Target->GetMouseLocation(layer); });
}

bool ScreenShake::PointOnShownFrame(kestrum::scenegraph::LayerObject& object, platform::Vec2f point) const {
    if (!Target) return false;
    // The point is tested with the camera where it stood before the latest jolt, so a hit matches
    // that placement even though the camera has moved since.
    return WithCameraAt(*Target, shown_, [&] { return object.PointInside(Target.get(), point.x, point.y); });
}
