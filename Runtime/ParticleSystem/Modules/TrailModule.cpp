/*
 * Records the points that trails are drawn from. Update advances the module's clock, drops points
 * that have outlived the lifetime from GetParticleTrailLifetime, and adds a point where a particle
 * has moved far enough. Points sit in one ring per particle inside the storage's trailHistory,
 * each as a position and the clock value when it was made. Transfer can mark all of them invalid,
 * and the next Update then empties the rings before doing anything else.
 */
#include "Runtime/ParticleSystem/Modules/TrailModule.h"
#include <algorithm>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
// Separate offsets on the same particle seed give the lifetime and the ratio picks that differ
// from each other yet stay the same over the particle's life, with nothing stored.
const uint32_t kTrailLifetimeRandomOffset = 0x34BBAB1Bu;
const uint32_t kTrailRatioRandomOffset = 0x8ABFF360u;
} // namespace

TrailModule::TrailModule(MemLabelId label)
    : lifetime(label), colorOverLifetime(label), widthOverTrail(label), colorOverTrail(label)
{
    ResetToDefaults();
}

void TrailModule::ResetToDefaults()
{
    enabled = false;
    mode = kTrailModePerParticle;
    ratio = 1.0f;
    lifetime.Reset(kMinMaxCurveScalar, 1.0f);
    minVertexDistance = 0.2f;
    textureMode = 0;
    ribbonCount = 1;
    shadowBias = 0.5f;
    worldSpace = false;
    dieWithParticles = true;
    sizeAffectsWidth = true;
    sizeAffectsLifetime = false;
    inheritParticleColor = true;
    generateLightingData = false;
    splitSubEmitterRibbons = false;
    attachRibbonsToTransform = false;
    colorOverLifetime.Reset(kMinMaxGradientColor);
    widthOverTrail.Reset(kMinMaxCurveScalar, 1.0f);
    colorOverTrail.Reset(kMinMaxGradientColor);
    m_TrailsInvalid = false;
    m_TrailTime = 0.0;
}

std::pair<float, float> TrailModule::GetParticleTrailLifetime(const ParticleStorage& particles, size_t i,
                                                              const float* const sizes[3]) const
{
    const float t = particles.agePercent[i] * 0.01f;
    const float r = RandomFromSeed(particles.randomSeed[i] + kTrailLifetimeRandomOffset);
    float h = lifetime.Evaluate(t, r);
    if (sizeAffectsLifetime)
    {
        float s = sizes[0][i];
        // With sizes per axis the largest one scales the lifetime; otherwise only the first array
        // is read.
        if (particles.uses3DSize)
            s = std::max(s, std::max(sizes[1][i], sizes[2][i]));
        h *= s;
    }
    const float inverse = particles.invStartLifetime[i];
    // The curve yields a fraction of the particle's life, and dividing by the inverse lifetime
    // turns it into seconds: 0.5 with an inverse of 0.25 (a 4 second life) gives 2 seconds.
    return {h / inverse, inverse};
}

void TrailModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                         ParticleStorage& particles, size_t begin, size_t end, float step)
{
    ParticleTrailHistory& store = particles.trailHistory;
    if (m_TrailsInvalid)
    {
        // All rows are emptied, not just [begin, end), because the flag covers the whole store and
        // is cleared at once.
        store.ResetRows(0, store.GetRowCapacity());
        m_TrailsInvalid = false;
    }
    m_TrailTime += step;
    end = std::min(end, std::min(particles.count(), store.GetRowCapacity()));
    const ParticleFloatArray* group = particles.usesCurrentSize ? particles.currentSize : particles.startSize;
    const float* const sizes[3] = {group[0].data(), group[1].data(), group[2].data()};
    // Positions need the matrix only when the trail is kept in world space and the particles are
    // not simulated there already.
    const bool toWorld = worldSpace && settings.moveWithTransform != kSimulationSpaceWorld;
    const float minDistance2 = minVertexDistance * minVertexDistance;
    const float stamp = static_cast<float>(m_TrailTime);
    for (size_t i = begin; i < end; ++i)
    {
        int64_t& count = store.entryCount[i];
        if (count > 0)
        {
            const double life = GetParticleTrailLifetime(particles, i, sizes).first;
            const int64_t capacity = store.GetMaxEntries();
            int64_t& tail = store.start[i];
            // The oldest point stays until the one after it is due too, so the renderer can cut the
            // last segment at the exact lifetime.
            while (count >= 2 && m_TrailTime > life + store.Entry(i, (tail + 1) % capacity)[3])
            {
                tail = (tail + 1) % capacity;
                --count;
            }
            if (count == 1 && m_TrailTime > life + store.Entry(i, tail)[3])
                count = 0;
        }
        // The test below lets through a pick equal to the ratio, so a ratio of 0 needs its own
        // exit. Expiry has already run, so existing points still fade out.
        if (ratio == 0.0f)
            continue;
        if (RandomFromSeed(particles.randomSeed[i] + kTrailRatioRandomOffset) > ratio || !(particles.agePercent[i] < 100.0f))
            continue;
        Vector3f p(particles.position[0][i], particles.position[1][i], particles.position[2][i]);
        if (toWorld)
            p = state.localToWorld.MultiplyPoint3(p);
        if (count > 0)
        {
            const float* head = store.Entry(i, store.head[i]);
            const float dx = head[0] - p.x, dy = head[1] - p.y, dz = head[2] - p.z;
            // Squared lengths avoid a root: a distance of 0.2 compares against 0.04. Equality also
            // skips, so a particle at rest adds no points even with a minimum of 0.
            if (dx * dx + dy * dy + dz * dz <= minDistance2)
                continue;
        }
        // A full ring doubles instead of overwriting its oldest point. The capacity is read again
        // below because the index must wrap at the new size.
        if (count == store.GetMaxEntries())
            store.Resize(store.GetRowCapacity(), store.GetMaxEntries() * 2);
        const int64_t head = (store.head[i] + 1) % store.GetMaxEntries();
        store.head[i] = head;
        float* point = store.Entry(i, head);
        point[0] = p.x;
        point[1] = p.y;
        point[2] = p.z;
        point[3] = stamp;
        ++count;
    }
}
