// The world branch of the collision step: a window of particles swept through the physics engine of
// the module's mode, the others tested against the surfaces earlier sweeps left in the cache.
#include <algorithm>
#include "Runtime/BaseClasses/IPhysics2D.h"
#include "Runtime/BaseClasses/IRaycast.h"
#include "Runtime/Geometry/CollisionCellCache.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"

namespace
{
// Goes up to the next multiple of four and leaves multiples alone: 5 gives 8, 8 stays 8.
uint64_t RoundUp4(uint64_t n)
{
    return (n + 3) & ~uint64_t(3);
}

// Where the particle was at the start of the step and where it is now, in world space.
void StepSegment(const ParticleStorage& particles, size_t k, float step, bool world, const Matrix4x4f& localToWorld,
                 Vector3f& start, Vector3f& now)
{
    Vector3f v(particles.velocity[0][k] + particles.animatedVelocity[0][k],
               particles.velocity[1][k] + particles.animatedVelocity[1][k],
               particles.velocity[2][k] + particles.animatedVelocity[2][k]);
    if (particles.usesSpeedModifier)
        v = v * particles.speedModifier[k];
    now = Vector3f(particles.position[0][k], particles.position[1][k], particles.position[2][k]);
    // The particles have already moved, so the start is found by going back along the current
    // velocity.
    start = now - v * step;
    if (!world)
    {
        start = localToWorld.MultiplyPoint3(start);
        now = localToWorld.MultiplyPoint3(now);
    }
}
} // namespace

void CollisionModule::FindWorldCollisions(dynamic_array<ParticleCollisionRecord>& hits, ParticleSystemUpdateData& data,
                                          const ParticleStorage& particles,
                                          const ParticleCollisionParameters& parameters, size_t first, size_t end,
                                          const float dt[4])
{
    ParticleSystemState& state = *data.state;
    const bool world = data.readOnlyState->moveWithTransform == kSimulationSpaceWorld;
    // The budget w limits how many particles are swept in cached mode, and the saved start lets
    // successive calls work through the range. With 0 to 100, a budget of 32 and a start of 64,
    // this call sweeps 64 to 96 and saves 96.
    const uint64_t w = state.raycastBudget;
    const uint64_t saved = state.collisionQueryStart;
    // A start at or past the end wraps to first, and one before first is raised to it.
    const uint64_t e = saved < end ? std::max<uint64_t>(first, saved) : first;
    const bool cached = parameters.cache != nullptr;
    const uint64_t f = cached ? e : first;
    const uint64_t g = cached ? std::min<uint64_t>(end, e + w) : end;
    state.collisionQueryStart = e + w;
    // What the window did not use is left for later, in whole groups: a budget of 32 with 4
    // particles swept leaves 28. Without a cache the whole range is swept and may exceed the
    // budget, which then drops to 0.
    state.raycastBudget = w > g - f ? RoundUp4(w - (g - f)) : 0;

    if (g > f)
    {
        dynamic_array<ParticleBlock2D> batch(kMemTempAlloc);
        // The memory is not cleared, so the loop must write all four entries of every block,
        // including those past the range.
        batch.resize_uninitialized(static_cast<size_t>((g - f + 3) / 4));
        for (size_t b = 0; b < batch.size(); ++b)
        {
            ParticleBlock2D& block = batch[b];
            const size_t groupFirst = static_cast<size_t>(f) + b * 4;
            for (int l = 0; l < 4; ++l)
            {
                // Entries past the range repeat the group's first particle under the index one past it.
                const bool real = groupFirst + l < g;
                const size_t k = real ? groupFirst + l : groupFirst;
                Vector3f start, now;
                // Passing true keeps the segment in simulation space, so the probe is measured
                // there; both ends are converted further down.
                StepSegment(particles, k, dt[l], true, Matrix4x4f::identity, start, now);
                Vector3f finish = now;
                if (cached)
                {
                    // A fixed probe four voxels long, so the cache learns the surface ahead.
                    const Vector3f moved = now - start;
                    // The length does not depend on speed: with voxelSize 0.5 the probe is 2 long,
                    // so a motion of 0.1 is stretched 20 times. A particle that hardly moves has
                    // no direction and gets a probe of zero length.
                    const float square = SqrMagnitude(moved);
                    finish = square > 1e-30f ? start + moved * (4.0f * parameters.voxelSize / std::sqrt(square)) : start;
                }
                if (!world)
                {
                    start = state.localToWorld.MultiplyPoint3(start);
                    finish = state.localToWorld.MultiplyPoint3(finish);
                }
                block.index[l] = static_cast<int32_t>(real ? k : g);
                block.startX[l] = start.x;
                block.startY[l] = start.y;
                block.startZ[l] = start.z;
                block.endX[l] = finish.x;
                block.endY[l] = finish.y;
                block.endZ[l] = finish.z;
                block.radius[l] = ParticleCollisionRadius(particles, k, parameters.radiusFactor);
            }
        }
        // Marks where the new hits begin, so hits already in the list are not converted a second
        // time.
        const size_t before = hits.size();
        if (parameters.raycast != nullptr)
            parameters.raycast->FindParticleCollisions(parameters.sceneHandle, dt, batch, static_cast<int>(g),
                                                       parameters.query, hits, state.worldCollisionForces3D);
        else if (parameters.physics2D != nullptr)
            parameters.physics2D->FindParticleCollisions(parameters.sceneHandle, dt, batch, static_cast<int>(g),
                                                         parameters.query, hits, state.worldCollisionForces2D);
        for (size_t r = before; r < hits.size(); ++r)
        {
            ParticleCollisionRecord& hit = hits[r];
            if (!world)
            {
                // The sweep ran in world space, but ApplyCollisions works in simulation space. The
                // normal is brought back to unit length because the matrix may scale it.
                hit.point = state.worldToLocal.MultiplyPoint3(hit.point);
                const Vector3f n = state.worldToLocal.MultiplyVector3(hit.normal);
                const float square = SqrMagnitude(n);
                hit.normal = square > 1e-30f ? n / std::sqrt(square) : Vector3f(0.0f, 0.0f, 0.0f);
            }
            // Stored after the conversion, so the cache holds normal and point in simulation
            // space, while position and direction stay as the query gave them.
            if (cached)
                Store(*parameters.cache, hit.position, hit.direction, hit.normal, hit.point, hit.colliderInstanceID,
                      hit.receiverInstanceID, parameters.voxelSize);
        }
    }
    if (!cached)
        return;
    // The particles on both sides of the window are looked up after the sweep, so they can already
    // use surfaces stored in this call. With a budget of 0 the window is empty and these two calls
    // cover the whole range.
    if (f > first)
        FindCachedCollisions(hits, *data.readOnlyState, state, particles, parameters, first, static_cast<size_t>(f), dt);
    if (g < end)
        FindCachedCollisions(hits, *data.readOnlyState, state, particles, parameters, static_cast<size_t>(g), end, dt);
}

void CollisionModule::FindCachedCollisions(dynamic_array<ParticleCollisionRecord>& hits,
                                           const ParticleSystemReadOnlyState& settings,
                                           const ParticleSystemState& state, const ParticleStorage& particles,
                                           const ParticleCollisionParameters& parameters, size_t from, size_t to,
                                           const float dt[4])
{
    const bool world = settings.moveWithTransform == kSimulationSpaceWorld;
    for (size_t k = from; k < to; ++k)
    {
        Vector3f start, now;
        // The four step times repeat, counted from the start of this stretch: its fifth particle
        // takes dt[0] again. The segment is in world space for either simulation space.
        StepSegment(particles, k, dt[(k - from) & 3], world, state.localToWorld, start, now);
        const Vector3f delta = now - start;
        ParticleCollisionRecord hit;
        // The normal and point come back in simulation space, as they were stored, and need no
        // conversion. Whether the particle really crosses the surface in this step is left to
        // ApplyCollisions.
        if (!Lookup(*parameters.cache, start, delta, hit.normal, hit.point, hit.colliderInstanceID,
                    hit.receiverInstanceID, parameters.voxelSize))
            continue;
        hit.particleIndex = static_cast<int32_t>(k);
        hit.position = start;
        hit.direction = delta;
        hits.push_back(hit);
    }
}
