/*
 * Builds particle trails as triangle-strip vertices for a geometry job. CountParticleTrailVertices
 * sizes the reservation, Init copies the settings and matrices, and GenerateParticleTrailGeometry
 * later writes the strip and releases the particle share. Points come either from the sorted
 * particles (ribbons) or from each particle's stored history, and WriteTrail shapes and colours
 * one list of them at a time. A shared cursor runs through the buffer, so each writer must advance
 * it by what the count assumed: 2n + 2 vertices for n points.
 */
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleTrailGeometry.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/StripGeometry.h"
#include "Runtime/Math/Lanes4.h"
#include "Runtime/ParticleSystem/Modules/TrailModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleStreamBlock.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJob.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
// Added to a particle's seed so that width, trail colour and lifetime colour draw separate random
// values, repeatable for as long as the seed stays the same.
const uint32_t kWidthRandomOffset = uint32_t(-19123109);
const uint32_t kColorOverTrailOffset = 1827843104u;
const uint32_t kColorOverLifetimeOffset = 1494990940u;

uint32_t StripStride(const ParticleTrailSettings& settings)
{
    return settings.generateLightingData ? kStripVertexSizeLit : kStripVertexSize;
}

// Multiplies two packed colours byte by byte. The + 1 lets 255 in b act as exactly one: 200 * 256
// >> 8 stays 200, while 128 with 127 gives 64.
uint32_t ModulateChannels(uint32_t a, uint32_t b)
{
    uint32_t result = 0;
    for (int c = 0; c < 4; ++c)
        result |= (((((a >> (8 * c)) & 0xffu) * (((b >> (8 * c)) & 0xffu) + 1)) >> 8) & 0xffu) << (8 * c);
    return result;
}

uint32_t EvaluateGradient(const MinMaxGradient& gradient, float t, float random)
{
    const Lane4u packed = gradient.Evaluate(Lane4Splat(t), Lane4Splat(random));
    return packed[0];
}

// What every point of one particle's trail shares.
struct TrailAttributes
{
    float widthFactor;
    float widthRandom;
    float colorRandom;
    uint32_t color;
};

void EvaluateTrailParticleAttributes(TrailAttributes& attributes, const ParticleStorage& particles, size_t i,
                                     const ParticleTrailJobData& trail, float scaleRoot)
{
    const TrailModule& module = trail.modules->trail;
    float width = 1.0f;
    if (trail.settings.sizeAffectsWidth)
    {
        width = GetParticleSizeX(particles, i);
        // Per-axis sizes become one width through their geometric mean: 2 by 8 gives sqrt(16) = 4.
        if (particles.uses3DSize)
            width = trail.isMeshMode
                        ? std::cbrt(width * GetParticleSizeY(particles, i) * GetParticleSizeZ(particles, i))
                        : std::sqrt(width * GetParticleSizeY(particles, i));
    }
    attributes.widthFactor = width * scaleRoot;
    const uint32_t seed = particles.randomSeed[i];
    attributes.widthRandom = RandomFromSeed(seed + kWidthRandomOffset);
    attributes.colorRandom = RandomFromSeed(seed + kColorOverTrailOffset);
    const uint32_t base = trail.settings.inheritParticleColor ? particles.color[i].GetUInt32() : 0xffffffffu;
    const float age = particles.agePercent[i] * 0.01f;
    const uint32_t overLifetime = EvaluateGradient(module.colorOverLifetime, std::min(std::max(age, 0.0f), 1.0f),
                                                   RandomFromSeed(seed + kColorOverLifetimeOffset));
    attributes.color = ModulateChannels(base, overLifetime);
}

// The two vertices of point i of n at the cursor; the first point's first vertex and the last
// point's last repeat, so that the trails of one strip join without a visible triangle.
template <bool Lit>
void PushPointVertices(int32_t i, int32_t n, uint8_t*& cursor, const Matrix4x4f& outputTransform,
                       const LineWorkPoints& work, float width, float u, ColorRGBA32 color, uint32_t stride)
{
    // The first point leaves one slot free for the repeated vertex. The emit call moves pair past
    // the two vertices it writes, so afterwards pair - stride is the last one. For n = 3 the slots
    // are one repeat, six strip vertices and one repeat, 8 in all.
    uint8_t* pair = cursor + (i == 0 ? stride : 0);
    if (Lit)
        EmitStripPairLit(i, pair, outputTransform, work, width * 0.5f, u, color);
    else
        EmitStripPair(i, pair, outputTransform, work, width * 0.5f, u, color);
    if (i == 0)
        std::memcpy(cursor, cursor + stride, stride);
    if (i == n - 1)
        std::memcpy(pair, pair - stride, stride);
    cursor = pair + (i == n - 1 ? stride : 0);
}

// With the lighting data: position, normal, tangent, colour and uv.
void PushTrailPointVertices(int32_t i, int32_t n, uint8_t*& cursor, const Matrix4x4f& outputTransform,
                            const LineWorkPoints& work, float width, float u, ColorRGBA32 color)
{
    PushPointVertices<true>(i, n, cursor, outputTransform, work, width, u, color, kStripVertexSizeLit);
}

// Position, colour and uv.
void PushTrailPointVerticesUnlit(int32_t i, int32_t n, uint8_t*& cursor, const Matrix4x4f& outputTransform,
                                 const LineWorkPoints& work, float width, float u, ColorRGBA32 color)
{
    PushPointVertices<false>(i, n, cursor, outputTransform, work, width, u, color, kStripVertexSize);
}

// The strip of one trail: 2n + 2 vertices, the first and the last repeated to join the next trail.
void WriteTrail(const ParticleTrailJobData& trail, const float* points, int32_t n, const TrailAttributes& attributes,
                uint8_t*& cursor)
{
    const TrailModule& module = trail.modules->trail;
    LineWorkPoints work;
    const size_t count = size_t(n);
    // One block holds all five arrays, so a single free releases them. The Vector4f array takes
    // the 16-byte aligned start and the others follow without gaps; an array added here must be
    // counted in bytes too.
    const size_t bytes = count * sizeof(Vector4f) + 2 * count * sizeof(float) + (2 * count) * sizeof(Vector2f);
    uint8_t* block = static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16));
    work.points = reinterpret_cast<Vector4f*>(block);
    work.lengths = reinterpret_cast<float*>(block + count * sizeof(Vector4f));
    work.ratios = work.lengths + count;
    work.normals = reinterpret_cast<Vector2f*>(work.ratios + count);
    work.miters = work.normals + count;
    work.cornerVertexCount = 0;
    work.capVertexCount = 0;
    work.pointCount = n;
    work.alignment = 0;
    work.loop = false;
    float total = 0.0f;
    PrepareStripPoints(work, total, trail.stripTransform, points, attributes.widthFactor);

    // Modes 2 and 3 measure along the trail by point index, the others by distance. t is
    // normalised in every mode, u only in modes 0 and 2. With 5 points, point 1 in mode 2 has t
    // and u of 0.25; in mode 3 its u is 1.
    const int32_t mode = trail.settings.textureMode;
    const bool byIndex = mode == 2 || mode == 3;
    const float span = byIndex ? float(n - 1) : total;
    // When all points coincide the length is 0; a zero inverse avoids the division and keeps t at
    // 0.
    const float inverseSpan = span > 0.0f ? 1.0f / span : 0.0f;
    float travelled = 0.0f;
    for (int32_t i = 0; i < n; ++i)
    {
        travelled += work.lengths[i];
        const float along = byIndex ? float(i) : travelled;
        const float t = std::min(std::max(along * inverseSpan, 0.0f), 1.0f);
        const float u = mode == 0 || mode == 2 ? along * inverseSpan : along;
        const float width = attributes.widthFactor * module.widthOverTrail.Evaluate(t, attributes.widthRandom);
        const uint32_t gradient = EvaluateGradient(module.colorOverTrail, t, attributes.colorRandom);
        const uint32_t packed = ModulateChannels(gradient, attributes.color);
        ColorRGBA32 color;
        std::memcpy(&color, &packed, 4);
        // Shifts the point along view depth in proportion to its width, before its pair is built.
        // The bias is 0 outside shadow passes.
        work.points[i].z += trail.shadowBias * width;
        if (trail.settings.generateLightingData)
            PushTrailPointVertices(i, n, cursor, trail.outputTransform, work, width, u, color);
        else
            PushTrailPointVerticesUnlit(i, n, cursor, trail.outputTransform, work, width, u, color);
    }
    VZ_FREE(kMemTempAlloc, block);
}

// A ribbon too short to draw keeps the strip whole with vertices at the output origin.
void WriteDegenerateTrail(const ParticleTrailJobData& trail, int32_t n, uint8_t*& cursor)
{
    // Writes the 2n + 2 vertices WriteTrail would have written, so the reservation still adds up;
    // sharing one position, they cover no area.
    const uint32_t stride = StripStride(trail.settings);
    const Vector3f origin = trail.outputTransform.MultiplyPoint3(Vector3f(0, 0, 0));
    const uint32_t white = 0xffffffffu;
    // Colour follows position, normal and tangent (12 + 12 + 16 bytes) in the lit layout, position
    // alone in the other.
    const size_t colorOffset = trail.settings.generateLightingData ? 40 : 12;
    for (int32_t v = 0; v < 2 * n + 2; ++v)
    {
        std::memset(cursor, 0, stride);
        std::memcpy(cursor, &origin.x, 12);
        std::memcpy(cursor + colorOffset, &white, 4);
        cursor += stride;
    }
}

// Geometric mean of the scale axes, used as one width factor: (1, 2, 4) gives 2. The absolute
// value keeps widths positive under a mirroring scale.
float ScaleRoot(const ParticleTrailJobData& trail)
{
    return std::cbrt(std::fabs(trail.renderScale.x * trail.renderScale.y * trail.renderScale.z));
}

struct RibbonRecord
{
    uint32_t index;
    uint32_t unused;
    uint64_t key;
};

// Sorts the particles by descending key, so oldest first within a group, and deals them out to the
// ribbons in turn: with 2 ribbons and 5 particles, ribbon 0 gets records 0, 2 and 4, ribbon 1 gets
// 1 and 3.
void GenerateRibbons(const ParticleTrailJobData& trail, uint8_t*& cursor)
{
    const ParticleStorage& particles = *trail.particles;
    const size_t count = particles.count();
    dynamic_array<RibbonRecord> records(kMemTempAlloc);
    records.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
    {
        const float inverse = particles.invStartLifetime[i];
        // Percent divided by inverse lifetime is proportional to elapsed time, which makes
        // different lifetimes comparable: 50% of 2 s gives 100, 20% of 10 s gives 200 and sorts as
        // older.
        const float age = inverse > 0.0f ? particles.agePercent[i] / inverse : particles.agePercent[i];
        uint32_t bits;
        // Non-negative floats order like their bit patterns read as unsigned integers, so the age
        // can fill the low half of the key, below the parent group.
        std::memcpy(&bits, &age, 4);
        const uint64_t parent =
            trail.settings.splitSubEmitterRibbons && particles.usesRibbonGroup ? uint64_t(particles.ribbonGroup[i]) : 0;
        records[i] = RibbonRecord{uint32_t(i), 0, (parent << 32) | bits};
    }
    std::sort(records.begin(), records.end(),
              [](const RibbonRecord& a, const RibbonRecord& b) { return a.key > b.key; });

    const size_t ribbons = size_t(std::max(1, trail.settings.ribbonCount));
    const bool attach = trail.settings.attachRibbonsToTransform;
    dynamic_array<float> points(kMemTempAlloc);
    points.resize_uninitialized((count + 1) * 3);
    const float scaleRoot = ScaleRoot(trail);
    for (size_t ribbon = 0; ribbon < ribbons; ++ribbon)
    {
        int32_t n = 0;
        size_t last = 0;
        for (size_t r = ribbon; r < count; r += ribbons)
        {
            const size_t i = records[r].index;
            points[3 * n] = particles.position[0][i];
            points[3 * n + 1] = particles.position[1][i];
            points[3 * n + 2] = particles.position[2][i];
            last = i;
            ++n;
        }
        // With more ribbons than particles the surplus ones write nothing, which the min in the
        // vertex count allows for.
        if (n == 0)
            continue;
        if (attach)
        {
            // The origin passes through the same strip transform as the particles, which ties the
            // ribbon's end to the system. It also gives a one-particle ribbon the second point it
            // needs to be drawn.
            points[3 * n] = points[3 * n + 1] = points[3 * n + 2] = 0.0f;
            ++n;
        }
        if (n < 2)
            WriteDegenerateTrail(trail, n, cursor);
        else
        {
            TrailAttributes attributes;
            // The whole ribbon takes its size, colour and random values from its last particle,
            // the one with the lowest key.
            EvaluateTrailParticleAttributes(attributes, particles, last, trail, scaleRoot);
            WriteTrail(trail, points.data(), n, attributes, cursor);
        }
    }
}

// Draws one strip per particle, from its present position back through its stored points, newest
// to oldest.
void GeneratePerParticleTrails(const ParticleTrailJobData& trail, uint8_t*& cursor)
{
    const ParticleStorage& particles = *trail.particles;
    const ParticleTrailHistory& history = particles.trailHistory;
    const size_t count = particles.count();
    const int64_t ring = history.GetMaxEntries();
    dynamic_array<float> points(kMemTempAlloc);
    points.resize_uninitialized(size_t(ring + 1) * 3);
    const float scaleRoot = ScaleRoot(trail);
    for (size_t i = 0; i < count && i < history.entryCount.size(); ++i)
    {
        const int64_t stored = history.entryCount[i];
        if (stored <= 0)
            continue;
        Vector3f head(particles.position[0][i], particles.position[1][i], particles.position[2][i]);
        // Only the head is converted; stored points are used as they are, so in this case they
        // must already be in world space.
        if (trail.pointsNeedWorldTransform)
            head = trail.localToWorld.MultiplyPoint3(head);
        // The history is a ring. With 8 entries, start 6 and 4 stored, the newest is at (6 + 4 -
        // 1) % 8 = 1, and the walk back visits 1, 0, 7 and 6.
        const float* newest = history.Entry(i, (history.start[i] + stored - 1) % ring);
        // Past its lifetime, the particle's head rests on the newest stored point instead of
        // moving on with the system's matrix.
        if (trail.pointsNeedWorldTransform && particles.agePercent[i] > 100.0f)
            head = Vector3f(newest[0], newest[1], newest[2]);
        std::memcpy(points.data(), &head.x, 12);
        for (int64_t k = 0; k < stored; ++k)
        {
            const float* entry = history.Entry(i, (history.start[i] + stored - 1 - k) % ring);
            std::memcpy(points.data() + 3 * (k + 1), entry, 12);
        }
        TrailAttributes attributes;
        EvaluateTrailParticleAttributes(attributes, particles, i, trail, scaleRoot);
        WriteTrail(trail, points.data(), int32_t(stored + 1), attributes, cursor);
    }
}
} // namespace

// Only mode comes from the module. The fixed values select distance-based texture coordinates from
// 0 to 1, unlit vertices and, in ribbon mode, a single ribbon.
ParticleTrailSettings ReadParticleTrailSettings(const TrailModule& trail)
{
    ParticleTrailSettings settings;
    settings.mode = trail.mode;
    settings.ribbonCount = 1;
    settings.textureMode = 0;
    settings.shadowBias = 0.5f;
    settings.worldSpace = false;
    settings.sizeAffectsWidth = true;
    settings.inheritParticleColor = true;
    settings.generateLightingData = false;
    settings.splitSubEmitterRibbons = false;
    settings.attachRibbonsToTransform = false;
    return settings;
}

// Has to agree with what the writers emit. Three particles in one unattached ribbon give 2 + 6 = 8
// vertices; a particle with 3 stored points gives 2 * 3 + 4 = 10, its head being a fourth point.
uint32_t CountParticleTrailVertices(const ParticleTrailSettings& settings, const ParticleStorage& particles)
{
    const uint32_t count = uint32_t(particles.count());
    if (settings.mode == kParticleTrailRibbon)
    {
        const uint32_t ribbons = uint32_t(std::max(1, settings.ribbonCount));
        const uint32_t pairs = 2 * std::min(count, ribbons);
        uint32_t vertices = settings.attachRibbonsToTransform ? 2 * (count + pairs) : pairs + 2 * count;
        return settings.splitSubEmitterRibbons ? 2 * vertices : vertices;
    }
    const ParticleTrailHistory& history = particles.trailHistory;
    uint32_t vertices = 0;
    for (size_t i = 0; i < count && i < history.entryCount.size(); ++i)
        if (history.entryCount[i] > 0)
            vertices += uint32_t(2 * history.entryCount[i] + 4);
    return vertices;
}

void ParticleTrailJobData::Init(ParticleSystem* system, const ParticleSystemRenderer* renderer,
                                const ParticleSystemGeometryJob& job, bool isShadowPass)
{
    // A null pointer marks a record with nothing to draw, which GenerateParticleTrailGeometry
    // skips. The job's params and render mode must be filled in before this call, as they are read
    // below.
    particles = nullptr;
    if (system == nullptr || renderer == nullptr)
        return;
    label = system->GetMemoryLabel();
    particles = &system->GetParticles();
    modules = &system->GetModules();
    settings = ReadParticleTrailSettings(modules->trail);
    const bool worldSimulation = system->GetReadOnlyState().moveWithTransform == 1;
    // Set when trails live in world space but particles are simulated relative to the system; the
    // head then needs localToWorld, and the strip transform is the view matrix alone.
    pointsNeedWorldTransform = settings.worldSpace && settings.mode == kParticleTrailPerParticle && !worldSimulation;
    localToWorld = system->GetState().localToWorld;
    stripTransform = job.params.viewMatrix;
    // Points kept in the simulation space go through the system's matrix first.
    if (!pointsNeedWorldTransform)
        MultiplyMatrices4x4(stripTransform, job.params.systemMatrix);
    Matrix4x4f inverseView;
    InvertMatrix4x4Full(job.params.viewMatrix, inverseView);
    outputTransform = inverseView;
    renderScale = job.params.systemScale;
    shadowBias = isShadowPass ? settings.shadowBias : 0.0f;
    isMeshMode = job.settings.fields.renderMode == 4 ? 1 : 0;
}

void GenerateParticleTrailGeometry(ParticleTrailJobData& trail, uint8_t* vertices, uint32_t vertexCount)
{
    if (trail.particles == nullptr)
        return;
    if (vertices != nullptr && trail.particles->count() != 0)
    {
        uint8_t* cursor = vertices;
        uint8_t* const end = vertices + size_t(vertexCount) * StripStride(trail.settings);
        if (trail.settings.mode == kParticleTrailRibbon)
            GenerateRibbons(trail, cursor);
        else
            GeneratePerParticleTrails(trail, cursor);
        // The reservation can exceed what was written, for instance when the split setting doubles
        // it. Zeroed vertices coincide, and as a trail repeats its final vertex, the triangles
        // leading to them have no area.
        if (cursor < end)
            std::memset(cursor, 0, size_t(end - cursor));
    }
    // Reached even without vertices or particles, because the record holds its share either way.
    // Clearing the pointer makes a second call return at once instead of releasing twice.
    ParticleSystem::ReleaseShare(*trail.particles, *trail.modules);
    trail.particles = nullptr;
}
