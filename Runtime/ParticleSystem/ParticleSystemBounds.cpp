/*
 * Computes the box that encloses a system's particles and stores it in the state as boundsMin and
 * boundsMax. The box comes either from the settings alone, when the state allows the procedural
 * path, or from the stored particle positions plus stretched tails and trails. Both paths are then
 * widened by the velocity module's reach and by a margin for particle size. The stored box is in
 * world space for world-simulated systems; for the others GetParticleSystemBoundsInWorld applies
 * localToWorld when the box is read.
 */
#include "Runtime/ParticleSystem/ParticleSystemBounds.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Math/Float4.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
// Keeps an empty system's box from having zero extent.
const float kEmptyHalfSize = 0.00001f;
// Half the diagonal of a unit square, rounded up: a billboard turned any way stays inside.
const float kMarginScale = 0.71f;

float AxisOf(const Vector3f& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

float LargestAbsolute(const Vector3f& v)
{
    return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z)));
}

float Largest(const Vector3f& v)
{
    return std::max(v.x, std::max(v.y, v.z));
}

// Moves all six faces outward, so each side of the box gets longer by twice the amount.
void Grow(ParticleSystemState& state, float amount)
{
    const Vector3f by(amount, amount, amount);
    state.boundsMin = state.boundsMin - by;
    state.boundsMax = state.boundsMax + by;
}

// The argument order matters for NaN: std::min and std::max return their first argument when the
// comparison fails, so a NaN coordinate leaves the bound as it was.
void Encapsulate(ParticleSystemState& state, const Vector3f& p)
{
    state.boundsMin = Vector3f(std::min(state.boundsMin.x, p.x), std::min(state.boundsMin.y, p.y),
                               std::min(state.boundsMin.z, p.z));
    state.boundsMax = Vector3f(std::max(state.boundsMax.x, p.x), std::max(state.boundsMax.y, p.y),
                               std::max(state.boundsMax.z, p.z));
}

// Copies the last particle into the slots up to the next multiple of 4 that the capacity holds.
// Returns the end of the filled range.
size_t FillLastGroup(ParticleStorage& particles)
{
    const size_t count = particles.count();
    // With 5 particles and room for 8, slots 5 to 7 become copies of particle 4 and the result is
    // 8. With room for only 6, one slot is filled and the result is 6, which leaves a partial
    // group for the reader to handle singly.
    const size_t end = std::min((count + 3) & ~size_t(3), particles.capacity());
    if (count == 0 || end == count)
        return count;
    const size_t last = count - 1;
    // An array that is switched off holds no elements; every present one holds count.
    auto fill = [count, end, last](ParticleFloatArray& array) {
        // The filler is written past size() but within capacity(), so the array's element count
        // doesn't change.
        if (array.size() != count || array.capacity() < end)
            return;
        float* data = array.data();
        for (size_t i = count; i < end; ++i)
            data[i] = data[last];
    };
    for (int axis = 0; axis < 3; ++axis)
    {
        fill(particles.position[axis]);
        fill(particles.velocity[axis]);
        fill(particles.animatedVelocity[axis]);
        fill(particles.startSize[axis]);
        fill(particles.currentSize[axis]);
        fill(particles.rotation[axis]);
    }
    fill(particles.agePercent);
    return end;
}

// Whole groups four at a time, the rest one by one. A NaN position is passed over, never kept.
void ValueRangeOf(const float* values, size_t groups, size_t count, float& lowest, float& highest)
{
    // All four lanes start from the caller's values, so lanes that no group touches stay neutral
    // in the final reduction, even when groups is 0.
    math::float4 lo = math::Splat(lowest);
    math::float4 hi = math::Splat(highest);
    for (size_t g = 0; g < groups; g += 4)
    {
        const math::float4 v = math::Load4(values + g);
        lo = math::Min(v, lo);
        hi = math::Max(v, hi);
    }
    float l[4], h[4];
    math::Store4(l, lo);
    math::Store4(h, hi);
    for (size_t i = groups; i < count; ++i)
    {
        // A comparison with NaN is false, so the running value is kept.
        l[0] = values[i] < l[0] ? values[i] : l[0];
        h[0] = values[i] > h[0] ? values[i] : h[0];
    }
    lowest = std::min(std::min(l[0], l[1]), std::min(l[2], l[3]));
    highest = std::max(std::max(h[0], h[1]), std::max(h[2], h[3]));
}

void EncapsulatePositions(const ParticleStorage& particles, size_t filledEnd, ParticleSystemState& state)
{
    // The filler repeats the last particle, so reading it can't move the minimum or maximum. For 5
    // particles filled to 8, one loop of two groups covers everything. Filled only to 6, groups is
    // 4 and the fifth particle is read singly. The result replaces the stored bounds instead of
    // widening them, so this has to run before tails and trails are added.
    const size_t count = particles.count();
    // Whole groups of four, the filler slots included; any rest one by one.
    const size_t groups = filledEnd & ~size_t(3);
    const size_t last = std::max(count, groups);
    float lo[3], hi[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        lo[axis] = std::numeric_limits<float>::infinity();
        hi[axis] = -std::numeric_limits<float>::infinity();
        ValueRangeOf(particles.position[axis].data(), groups, last, lo[axis], hi[axis]);
    }
    state.boundsMin = Vector3f(lo[0], lo[1], lo[2]);
    state.boundsMax = Vector3f(hi[0], hi[1], hi[2]);
}

// A stretched particle draws back from its position along its velocity.
void EncapsulateTails(const ParticleStorage& particles, const ParticleRendererBoundsSettings& renderer,
                      ParticleSystemState& state)
{
    // Stretching follows the Y size when sizes are per axis, otherwise the single size kept in the
    // first array.
    const ParticleFloatArray& size = particles.uses3DSize ? particles.startSize[1] : particles.startSize[0];
    for (size_t i = 0; i < particles.count(); ++i)
    {
        const Vector3f v(particles.velocity[0][i] + particles.animatedVelocity[0][i],
                         particles.velocity[1][i] + particles.animatedVelocity[1][i],
                         particles.velocity[2][i] + particles.animatedVelocity[2][i]);
        const float speedSquared = SqrMagnitude(v);
        // Dividing by the speed cancels the velocity's length in the product below, so this part
        // of the tail depends on size alone. Velocity (0, 0, 4), size 0.5, length scale 2 and
        // velocity scale 0.1 give 0.25 here and a tail 4 * 0.35 = 1.4 long. A particle at rest has
        // no direction to stretch in, and the threshold also avoids a division by zero.
        const float sizeTerm = speedSquared > 1e-30f ? size[i] * renderer.lengthScale / std::sqrt(speedSquared) : 0.0f;
        const Vector3f position(particles.position[0][i], particles.position[1][i], particles.position[2][i]);
        Encapsulate(state, position - v * (renderer.velocityScale + sizeTerm));
    }
}

// Each trail's oldest point; the trail module's world-space option arrives with its settings, so the
// points are taken as stored.
void EncapsulateTrails(const ParticleStorage& particles, ParticleSystemState& state)
{
    const ParticleTrailHistory& trails = particles.trailHistory;
    // The history may have a different number of rows than there are particles, so only rows
    // present in both are read.
    const size_t rows = std::min(particles.count(), trails.entryCount.size());
    for (size_t i = 0; i < rows; ++i)
    {
        // A row without entries has no oldest point to read.
        if (trails.entryCount[i] <= 0)
            continue;
        const float* oldest = trails.Entry(i, trails.start[i]);
        Encapsulate(state, Vector3f(oldest[0], oldest[1], oldest[2]));
    }
}

// Widens the bounds by every displacement in the box (min xyz, max xyz).
void AddBox(ParticleSystemState& state, const float box[6])
{
    state.boundsMin = state.boundsMin + Vector3f(box[0], box[1], box[2]);
    state.boundsMax = state.boundsMax + Vector3f(box[3], box[4], box[5]);
}

// Builds the box from the extremes the settings permit, without reading a particle, so it doesn't
// follow the live count. Each later step widens what the previous one left: travel at start speed,
// shape, gravity, force, then stretch.
void ProceduralBox(const ParticleSystemReadOnlyState& settings, const ParticleSystemModules& modules,
                   const ParticleRendererBoundsSettings* renderer, ParticleSystemState& state)
{
    const InitialModule& initial = modules.initial;
    const float lifetime = initial.startLifetime.FindMinMax().max;
    const ValueRange speed = initial.startSpeed.FindMinMax();
    // Either speed may be negative, so both products are compared with 0, the point of birth.
    // Speeds from -1 to 3 over a lifetime of 2 give -2 and 6, so Z spans -2 to 6. X and Y stay
    // flat unless the shape module widens them.
    const float d0 = speed.min * lifetime;
    const float d1 = speed.max * lifetime;
    state.boundsMin = Vector3f(0.0f, 0.0f, std::min(0.0f, std::min(d0, d1)));
    state.boundsMax = Vector3f(0.0f, 0.0f, std::max(0.0f, std::max(d0, d1)));
    if (modules.shape.GetEnabled())
        modules.shape.CalculateBounds(state.boundsMin, state.boundsMax, state.shapeScale, d0, d1);

    const float modifier = initial.gravityModifier.GetScalar();
    if (modifier != 0.0f)
    {
        // The fall over a whole lifetime is half the gravity times the time squared. At -9.81 with
        // lifetime 2 and modifier 0.5 that is -9.81 * 4 * 0.5 * 0.5 = -9.81. A system not
        // simulated in world space needs it turned into local space first.
        Vector3f g = initial.GetGravity() * (lifetime * lifetime * 0.5f * modifier);
        if (settings.moveWithTransform != kSimulationSpaceWorld)
            g = state.worldToLocal.MultiplyVector3(g);
        // Only the side that gravity pulls towards moves. The opposite side stays, because newborn
        // particles haven't fallen yet.
        state.boundsMax = state.boundsMax + Vector3f(std::max(g.x, 0.0f), std::max(g.y, 0.0f), std::max(g.z, 0.0f));
        state.boundsMin = state.boundsMin + Vector3f(std::min(g.x, 0.0f), std::min(g.y, 0.0f), std::min(g.z, 0.0f));
    }

    if (modules.force.GetEnabled())
    {
        float box[6];
        modules.force.CalculateProceduralBounds(box, state.worldToLocal, lifetime);
        AddBox(state, box);
    }

    if (renderer != nullptr && renderer->renderMode == ParticleSystemRenderMode::kStretch)
    {
        const float size = (initial.size3D ? initial.startSizeY : initial.startSize).FindMinMax().max;
        const float fastest = speed.max;
        // Multiplied out, this is speed times velocity scale plus size times length scale: 5 * 0.2
        // + 2 * 0.5 = 2. The test keeps the division away from a speed of zero. The box grows by
        // it on all sides, whatever the direction of flight.
        const float length = fastest > 0.000001f
                                 ? fastest * (renderer->velocityScale + std::fabs(renderer->lengthScale) * size / fastest)
                                 : fastest * renderer->velocityScale;
        Grow(state, length);
    }
}

Vector3f MeshExtent(const ParticleRendererBoundsSettings* renderer, bool size3D)
{
    if (renderer == nullptr || IsEmptyMinMaxAABB(renderer->meshBounds))
        return Vector3f(1.0f, 1.0f, 1.0f);
    const MinMaxAABB& mesh = renderer->meshBounds;
    // Doubles the farther face's distance from the mesh origin, so an off-centre mesh is still
    // covered. A span from -0.2 to 0.6 gives 1.2, not 0.8.
    Vector3f extent(2.0f * std::max(std::fabs(mesh.minimum.x), std::fabs(mesh.maximum.x)),
                    2.0f * std::max(std::fabs(mesh.minimum.y), std::fabs(mesh.maximum.y)),
                    2.0f * std::max(std::fabs(mesh.minimum.z), std::fabs(mesh.maximum.z)));
    // With a single size the caller reads only the X axis, so X has to carry the largest extent.
    if (!size3D)
        extent.x = Largest(extent);
    return extent;
}

// Multiplies the maxima of the curves that apply, even if they are reached at different moments,
// so the product is an upper estimate. A start size up to 2, a size-over-life factor up to 1.5 and
// a mesh extent of 1.2 give 3.6. Without separate axes, a module's one curve stands in for Y and
// Z.
float LargestParticleSize(const ParticleSystemState& state, const ParticleSystemModules& modules,
                          const ParticleRendererBoundsSettings* renderer)
{
    const InitialModule& initial = modules.initial;
    const Vector3f meshExtent = MeshExtent(renderer, initial.size3D);
    const MinMaxCurve* start[3] = {&initial.startSize, &initial.startSizeY, &initial.startSizeZ};
    const SizeModule& size = modules.size;
    const SizeBySpeedModule& bySpeed = modules.sizeBySpeed;
    const MinMaxCurve* overLife[3] = {&size.curve, size.separateAxes ? &size.y : &size.curve,
                                      size.separateAxes ? &size.z : &size.curve};
    const MinMaxCurve* overSpeed[3] = {&bySpeed.curve, bySpeed.separateAxes ? &bySpeed.y : &bySpeed.curve,
                                       bySpeed.separateAxes ? &bySpeed.z : &bySpeed.curve};
    const int axes = initial.size3D ? 3 : 1;
    const bool meshParticles = renderer != nullptr && renderer->renderMode == ParticleSystemRenderMode::kMesh;
    float largest = 0.0f;
    for (int axis = 0; axis < axes; ++axis)
    {
        float value = start[axis]->FindMinMax().max;
        if (size.GetEnabled())
            value *= overLife[axis]->FindMinMax().max;
        if (bySpeed.GetEnabled())
            value *= overSpeed[axis]->FindMinMax().max;
        if (meshParticles)
            value *= AxisOf(meshExtent, axis);
        largest = std::max(largest, value);
    }
    // Sizes assigned outside the curves are covered by the state's own maximum, which acts as a
    // floor here.
    return std::max(largest, state.maxScriptSize);
}

void AddSizeMargin(const ParticleSystemReadOnlyState& settings, const ParticleSystemModules& modules,
                   const ParticleRendererBoundsSettings* renderer, ParticleSystemState& state)
{
    float margin = LargestParticleSize(state, modules, renderer);
    // The pivot shift is proportional to particle size, so it uses the margin before the light,
    // diagonal and emitter factors are applied.
    if (renderer != nullptr)
        Grow(state, margin * LargestAbsolute(renderer->pivot));
    // The light's own range joins once lights are read here; until then a referenced light counts as 1.
    if (modules.lights.GetEnabled())
        margin *= std::max(modules.lights.rangeCurve.GetScalar(), 1.0f);
    margin *= kMarginScale;
    // A world-space box isn't transformed again later, so the emitter's scale has to enter here.
    // Size 2 gives 2 * 0.71 = 1.42, and an emitter scale of 3 makes it 4.26.
    if (settings.moveWithTransform == kSimulationSpaceWorld)
        margin *= Largest(state.emitterScale);
    Grow(state, margin);
}
} // namespace

void UpdateParticleSystemBounds(ParticleStorage& particles, ParticleSystemState& state,
                                const ParticleSystemReadOnlyState& settings, const ParticleSystemModules& modules,
                                const ParticleRendererBoundsSettings* renderer)
{
    const float inf = std::numeric_limits<float>::infinity();
    state.boundsMin = Vector3f(inf, inf, inf);
    state.boundsMax = Vector3f(-inf, -inf, -inf);
    // Must come before EncapsulatePositions, which reads the filler slots up to this end. It
    // writes to the particle arrays, so no job may be using them at the same time.
    const size_t filledEnd = FillLastGroup(particles);

    // The procedural path is tested before the count, so such a system keeps its full box even
    // with no particles alive.
    if (state.supportsProcedural && !state.proceduralDisabled)
        ProceduralBox(settings, modules, renderer, state);
    else if (particles.count() == 0)
    {
        // Nothing to draw: a point box where the particles would start, without a size margin.
        const Vector3f centre =
            settings.moveWithTransform == kSimulationSpaceWorld ? state.localToWorld.GetPosition() : Vector3f(0, 0, 0);
        const Vector3f half(kEmptyHalfSize, kEmptyHalfSize, kEmptyHalfSize);
        state.boundsMin = centre - half;
        state.boundsMax = centre + half;
        // Returns early so that neither the velocity margin nor the size margin widens the point
        // box.
        return;
    }
    else
    {
        EncapsulatePositions(particles, filledEnd, state);
        if (renderer != nullptr && renderer->renderMode == ParticleSystemRenderMode::kStretch)
            EncapsulateTails(particles, *renderer, state);
        if (modules.trail.GetEnabled() && modules.trail.mode == 0 && particles.usesTrailHistory)
            EncapsulateTrails(particles, state);
    }
    if (modules.velocity.GetEnabled())
    {
        // Uses the longest start lifetime, and is added to measured positions as well as to the
        // procedural box.
        float box[6];
        modules.velocity.GetBoundsMargin(box, state.worldToLocal, modules.initial.startLifetime.FindMinMax().max);
        AddBox(state, box);
    }
    AddSizeMargin(settings, modules, renderer, state);
}

// With no renderer settings, stretched tails and the pivot shift are left out and no mesh extent
// scales the size.
void UpdateParticleSystemBounds(ParticleSystem& system)
{
    UpdateParticleSystemBounds(system.GetParticles(), system.GetState(), system.GetReadOnlyState(),
                               system.GetModules(), nullptr);
}

AABB GetParticleSystemBoundsInWorld(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state)
{
    // AABB takes a centre and half extents: a side from -2 to 6 becomes centre 2 and extent 4.
    const AABB local((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
    if (settings.moveWithTransform == kSimulationSpaceWorld)
        return local;
    AABB world;
    TransformAABB(local, state.localToWorld, world);
    return world;
}
