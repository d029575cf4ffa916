// Zandrovia: the glowing streaks that fly out of explosions.
#include "zandrovia/effects/trailparticle.h"

#include <cmath>
#include <numbers>

#include "kestrum-scenegraph/layer.h"
#include "platform/clock.h"
#include "zandrovia/actors.h"
#include "zandrovia/globals.h"

void TrailParticle::FillPool(kestrum::scenegraph::Layer* layer, int count, const platform::ImagePtr& image) {
    // The image is set once for each pooled particle; Create and Init never change it.
    FillActorPool(TrailPool, layer, count, [&](TrailParticle& particle) { particle.Image(image); });
}

void TrailParticle::Create(int count, float x, float y, float scale) {
    for (int i = 0; i < count; ++i) {
        const std::shared_ptr<TrailParticle> particle = TrailPool.Acquire();
        // Acquire returns nothing when every slot is taken, so a burst can be smaller than count.
        if (!particle) continue;
        particle->Init(x, y, scale);
        particle->Enabled(true);
    }
}

void TrailParticle::Init(float x, float y, float scale) {
    X(x);
    Y(y);
    // A random direction over 359 of the 360 degrees.
    const float r = static_cast<float>(platform::Rnd(2.0 * std::numbers::pi * 0.9972222222222222));
    BlendMode = platform::BlendMode::Additive;
    Color = {1, 0.75f, 0.5f, 1};
    // The 0.011 factor maps the burst scale to the sprite scale, so a scale of 2 starts a particle
    // at 0.022.
    Scale = {scale * 0.011f, scale * 0.011f};
    Rotation = r;
    Velocity = {5 * std::cos(r), 5 * std::sin(r)};
    // Both bounds are divided by scale, so a larger burst fades more slowly. At scale 2 the step
    // is 0.0025 to 0.005, which doubles the life to 200 to 400 updates.
    AlphaStep = static_cast<float>(platform::Rnd(-0.005 / scale, -0.01 / scale));
    // Only the x scale grows, and Rotation equals the flight angle, so the particle stretches
    // along its path.
    ScaleStep = static_cast<float>(platform::Rnd(0.01 / scale, 0.02 / scale));
}

void TrailParticle::InitFields() { Drag = {1, 1}; }

void TrailParticle::OnUpdate() {
    X(X() + Velocity.x);
    Y(Y() + Velocity.y);
    // InitFields sets Drag to 1, so unless a caller changes it, the particle keeps its speed of 5.
    Velocity = {Velocity.x * Drag.x, Velocity.y * Drag.y};
    Scale.x += ScaleStep;
    Alpha(Alpha() + AlphaStep);
    if (Alpha() < 0) Remove();
}

void TrailParticle::Remove() { ReturnToPool(TrailPool, *this); }

void TrailParticle::Discard() {
    // Only an enabled particle holds a slot, so Discard on a particle already back in the pool
    // frees nothing twice.
    if (Enabled()) Remove();
}
