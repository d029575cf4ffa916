// Zandrovia: particles drawn from one shared pool.
#include "zandrovia/effects/pooledparticle.h"

#include "kestrum-scenegraph/layer.h"
#include "zandrovia/actors.h"
#include "zandrovia/constants.h"

std::array<int, ParticleKinds> ParticleCounts{};
kestrum::framework::ObjectPool<PooledParticle> ParticlePool;

void PooledParticle::Remove() {
    // A particle counts as handed out only when its slot index is inside the pool and that slot is
    // marked used. This lets Remove run twice, or on a free particle, without lowering a counter
    // or releasing a slot a second time.
    const bool handedOut =
        PoolIndex >= 0 && PoolIndex < ParticlePool.Count && ParticlePool.Used[static_cast<std::size_t>(PoolIndex)];
    if (handedOut) {
        // A counter is lowered only while it is above 0, so it never goes negative after
        // FillParticlePool or InitPooledParticles has zeroed the counters while particles were
        // still live.
        if (Kind >= 0 && Kind < ParticleKinds && ParticleCounts[static_cast<std::size_t>(Kind)] > 0) {
            --ParticleCounts[static_cast<std::size_t>(Kind)];
        }
        ParticlePool.Release(PoolIndex);
    }
    Enabled(false);
}

void PooledParticle::Discard() {
    if (Enabled()) Remove();
}

void FillParticlePool(kestrum::scenegraph::Layer* layer) {
    ParticleCounts.fill(0);
    FillActorPool(ParticlePool, layer, ParticleTotal, [](PooledParticle&) {});
}

void InitPooledParticles() {
    ParticleCounts.fill(0);
    ParticlePool.Clear();
}
