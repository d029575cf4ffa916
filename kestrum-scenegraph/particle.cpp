/*
 * Particle behaviour built on the sprite. Each update first waits out any Delay by moving
 * StartTime forward. It takes the start colour and scale on the first active update, then moves by
 * velocity, acceleration, drag, gravity and spin. Colour and scale are tweened toward their
 * targets over TimeToLive, and the particle removes itself once that has passed on the task clock.
 * Drawing stays hidden until StartTime plus any pending Delay.
 */
#include "kestrum-scenegraph/particle.h"

#include <algorithm>
#include <cmath>

#include "kestrum-framework/taskmanager.h"

namespace kestrum::scenegraph {

std::shared_ptr<Particle> Particle::New(scenegraph::Layer* layer, ImageArray images) {
    auto particle = std::make_shared<Particle>();
    particle->Layer(layer);
    particle->Images(std::move(images));
    return particle;
}

std::shared_ptr<Particle> Particle::New(scenegraph::Layer* layer, const platform::ImagePtr& image) {
    auto particle = std::make_shared<Particle>();
    particle->Layer(layer);
    particle->Image(image);
    return particle;
}

void Particle::Enabled(bool value) {
    // Enabling or disabling restarts the life: the start time is reset to now, and the start
    // colour and scale are taken again on the next update.
    Started = false;
    StartTime = framework::TaskTime();
    Task::Enabled(value);
}

void Particle::Start_() {
    Started = true;
    StartColor = Color;
    StartScale = Scale;
}

void Particle::UpdateMotion_() {
    if (Velocity.x != 0 || Velocity.y != 0) {
        X(X() + Velocity.x);
        Y(Y() + Velocity.y);
    }
    // Position moves by the old velocity first; acceleration, drag and gravity then change the
    // velocity for the next update. A drag of 0 on an axis means no drag on that axis.
    if (Acceleration.x != 0 || Acceleration.y != 0) Velocity += Acceleration;
    if (Drag.x != 0 || Drag.y != 0) {
        if (Drag.x != 0) Velocity.x *= Drag.x;
        if (Drag.y != 0) Velocity.y *= Drag.y;
    }
    Velocity.y += Gravity;
    Rotation += Spin;
}

namespace {

// How far the particle is through its life; false when it has no lifetime
// (a tween over 0 ms would divide by zero) or the fraction is not a number.
bool LifeFraction(const Particle& p, float& f) {
    if (p.TimeToLive == 0) return false;
    // Example: TimeToLive 1000 and 250 ms since StartTime give f = 0.25.
    f = static_cast<float>(framework::TaskTime() - p.StartTime) / p.TimeToLive;
    return std::isfinite(f);
}

float Tween(float start, float target, float f) {
    const float value = start + (target - start) * f;
    // Colour channels stay in 0..1: start 0, target 1 and f 1.4 give 1.4, clamped to 1. A
    // non-finite mix falls back to the clamped target.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : std::clamp(target, 0.0f, 1.0f);
}

}  // namespace

void Particle::UpdateColor_() {
    if (Color == TargetColor) return;
    float f = 0;
    if (!LifeFraction(*this, f)) return;
    Color.r = Tween(StartColor.r, TargetColor.r, f);
    Color.g = Tween(StartColor.g, TargetColor.g, f);
    Color.b = Tween(StartColor.b, TargetColor.b, f);
    Color.a = Tween(StartColor.a, TargetColor.a, f);
}

void Particle::UpdateScale_() {
    if (Scale == TargetScale) return;
    float f = 0;
    if (!LifeFraction(*this, f)) return;
    // Unlike colour, scale is not clamped, so an f above 1 on the last update carries it past the
    // target.
    Scale.x = StartScale.x + (TargetScale.x - StartScale.x) * f;
    Scale.y = StartScale.y + (TargetScale.y - StartScale.y) * f;
}

void Particle::OnUpdate() {
    if (Delay > 0) {
        // An update that finds a Delay only shifts StartTime and returns; motion and tweens begin
        // with the next update.
        StartTime += Delay;
        Delay = 0;
        return;
    }
    if (!Started) Start_();
    UpdateMotion_();
    UpdateColor_();
    UpdateScale_();
    // A TimeToLive of 0 means the particle is never removed here.
    if (TimeToLive != 0 && static_cast<float>(framework::TaskTime()) > static_cast<float>(StartTime) + TimeToLive) {
        Remove();
    }
}

void Particle::Draw(platform::Canvas& canvas) {
    // Nothing is drawn until the task clock passes StartTime plus any pending Delay.
    if (StartTime + Delay >= framework::TaskTime()) return;
    DrawSprite_(canvas);
}

}  // namespace kestrum::scenegraph
