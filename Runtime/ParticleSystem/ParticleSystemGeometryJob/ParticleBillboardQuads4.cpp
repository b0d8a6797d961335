#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardQuads4.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardVertices.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleQuadSources.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSortBuffers.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleGeometryParams.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSortEntry.h"

// Every line below mirrors one expression of the one-at-a-time loop with the operands in its order.
// std::max(a, b) is (a < b ? b : a), which is _mm_max_ps(b, a) also for NaN and signed zeros; the same
// holds for std::min and _mm_min_ps.
namespace
{
#define VZ_LANES_INLINE inline __attribute__((always_inline))

constexpr size_t kStreamedBytes = 4u << 20;

// A vector of the call, one splat per axis.
struct Splat3
{
    __m128 axis[3];

    explicit Splat3(const Vector3f& v) : axis{_mm_set1_ps(v.x), _mm_set1_ps(v.y), _mm_set1_ps(v.z)} {}
};

// Four particles' vectors, one lane vector per axis.
struct Lanes3
{
    __m128 axis[3];
};

VZ_LANES_INLINE __m128 Splat(float s)
{
    return _mm_set1_ps(s);
}

// ParticleSinCos's wave of a turn count.
VZ_LANES_INLINE __m128 Wave(__m128 turns)
{
    const __m128 rounding = Splat(12582912.0f);
    const __m128 nearest = _mm_sub_ps(_mm_add_ps(turns, rounding), rounding);
    const __m128 distance = _mm_andnot_ps(Splat(-0.0f), _mm_sub_ps(turns, nearest));
    const __m128 q = _mm_sub_ps(Splat(0.25f), distance);
    const __m128 q2 = _mm_mul_ps(q, q);
    __m128 p = _mm_add_ps(Splat(-76.56862f), _mm_mul_ps(q2, Splat(39.657032f)));
    p = _mm_add_ps(Splat(81.60182f), _mm_mul_ps(q2, p));
    p = _mm_add_ps(Splat(-41.34166f), _mm_mul_ps(q2, p));
    p = _mm_add_ps(Splat(6.283185f), _mm_mul_ps(q2, p));
    return _mm_mul_ps(q, p);
}

// A matrix row (or the depth row) splatted: ((m0 * x + m1 * y) + m2 * z) + m3, as MultiplyPoint3 adds.
struct Row4
{
    __m128 m[4];

    Row4(float m0, float m1, float m2, float m3) : m{Splat(m0), Splat(m1), Splat(m2), Splat(m3)} {}
    VZ_LANES_INLINE __m128 Apply(__m128 x, __m128 y, __m128 z) const
    {
        return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(m[0], x), _mm_mul_ps(m[1], y)), _mm_mul_ps(m[2], z)), m[3]);
    }
};

// The four quads of four particles from their lanes: lane vector 9 c + f holds float f (position,
// normal, colour, uv) of corner c for the four particles. A quad's 36 floats are nine runs of four,
// each one transpose.
template <bool Stream> VZ_LANES_INLINE void StoreQuads(uint8_t* out, const __m128 lanes[36])
{
    const size_t step = 4 * kParticleDefaultVertexSize;
    for (size_t run = 0; run < 9; ++run)
    {
        __m128 a = lanes[4 * run], b = lanes[4 * run + 1], c = lanes[4 * run + 2], d = lanes[4 * run + 3];
        _MM_TRANSPOSE4_PS(a, b, c, d);
        float* at[4] = {reinterpret_cast<float*>(out + 16 * run), reinterpret_cast<float*>(out + step + 16 * run),
                        reinterpret_cast<float*>(out + 2 * step + 16 * run),
                        reinterpret_cast<float*>(out + 3 * step + 16 * run)};
        if (Stream)
        {
            _mm_stream_ps(at[0], a);
            _mm_stream_ps(at[1], b);
            _mm_stream_ps(at[2], c);
            _mm_stream_ps(at[3], d);
        }
        else
        {
            _mm_storeu_ps(at[0], a);
            _mm_storeu_ps(at[1], b);
            _mm_storeu_ps(at[2], c);
            _mm_storeu_ps(at[3], d);
        }
    }
}

// A group's half extents and the cosine and sine of its angle.
struct GroupSpan
{
    __m128 hw, hh, cosine, sine;
};

// The offsets of a group's corners 0 and 1 from their centres and their squared lengths.
struct GroupOffsets
{
    __m128 offset0[3], offset1[3];
    __m128 squared0, squared1;
};

enum LaneField
{
    kLanePosition = 0,
    kLaneNormal = 3,
    kLaneColor = 6,
    kLaneU = 7,
    kLaneV = 8,
    kLanesPerCorner = 9,
};

template <bool Sorted> VZ_LANES_INLINE __m128 Fetch(const float* values, size_t first, const uint32_t index[4])
{
    if (!Sorted)
        return _mm_loadu_ps(values + first);
    return _mm_setr_ps(values[index[0]], values[index[1]], values[index[2]], values[index[3]]);
}

template <bool Sorted>
VZ_LANES_INLINE __m128 FetchColors(const ColorRGBA32* colors, size_t first, const uint32_t index[4])
{
    // The colour word is the four bytes in memory order on a little-endian target.
    if (!Sorted)
        return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(colors + first)));
    return _mm_castsi128_ps(_mm_setr_epi32(int32_t(colors[index[0]].GetUInt32()), int32_t(colors[index[1]].GetUInt32()),
                                           int32_t(colors[index[2]].GetUInt32()),
                                           int32_t(colors[index[3]].GetUInt32())));
}

// The corners' texture coordinates of four particles, lane by lane through the shared sheet and flip
// code, into the u and v lanes of each corner.
void ComputeLaneUVs(const ParticleBillboardQuads4Setup& setup, const float* sheets, const uint32_t* seeds,
                    const uint32_t index[4], __m128 lanes[36])
{
    const ParticleGeometryParams& params = *setup.params;
    const uint32_t channelMask = params.GetUVChannelMask();
    alignas(16) float us[4][4], vs[4][4];
    for (int lane = 0; lane < 4; ++lane)
    {
        ParticleQuadUVs uvs;
        ResetParticleQuadUVs(uvs);
        if (setup.sheet)
        {
            const float sheet = sheets != nullptr ? sheets[index[lane]] : 0.0f;
            ComputeSheetUVs(params, params.sheetFrameCount * sheet, channelMask, *setup.uv, true, uvs);
        }
        uint8_t permutation[4] = {0, 1, 2, 3};
        if (setup.flip)
            ComputeFlipPermutation(seeds[index[lane]], setup.flipProbability, permutation);
        for (int c = 0; c < 4; ++c)
        {
            us[c][lane] = uvs.uv[permutation[c]].x;
            vs[c][lane] = uvs.uv[permutation[c]].y;
        }
    }
    for (int c = 0; c < 4; ++c)
    {
        lanes[kLanesPerCorner * c + kLaneU] = _mm_load_ps(us[c]);
        lanes[kLanesPerCorner * c + kLaneV] = _mm_load_ps(vs[c]);
    }
}

template <bool Sorted, bool PerLaneUVs, bool Stream>
size_t GenerateGroups(uint8_t* out, const ParticleBillboardQuads4Setup& setup, const ParticleQuadSources& from,
                      size_t groups)
{
    const ParticleQuadSources sources = from;
    // Everything the loop reads of the call goes into locals first: the output is bytes, which the
    // compiler must assume could overwrite the parameters after every store.
    const ParticleGeometryParams& params = *setup.params;
    const float* m = params.systemMatrix.m_Data;
    const Row4 rowX(m[0], m[4], m[8], m[12]), rowY(m[1], m[5], m[9], m[13]), rowZ(m[2], m[6], m[10], m[14]);
    const Row4 depthRow(params.depthRow[0], params.depthRow[1], params.depthRow[2], params.depthRow[3]);
    const __m128 minScale = Splat(params.minSizeScale), minOffset = Splat(params.minSizeOffset);
    const __m128 maxScale = Splat(params.maxSizeScale), maxOffset = Splat(params.maxSizeOffset);
    const bool shadowPass = setup.shadowPass;
    const __m128 shadowBias = Splat(setup.shadowBias);
    const Splat3 right(setup.right), up(setup.up);
    // The pivot is zero, but its products still take part: x * 0 is -0 or NaN for some x.
    const __m128 zero = _mm_setzero_ps();
    const Splat3 forwardAtPivot(setup.forward * 0.0f);
    const Splat3 bend(params.normalBend);
    const __m128 cornerFactor = Splat(params.normalCornerFactor);
    const Splat3 back(params.cameraBack);
    const __m128 roll = Splat(setup.roll);
    const Row4* const rows[3] = {&rowX, &rowY, &rowZ};
    // A block of groups goes through three short loops: size and angle, the corners, then the
    // normals and the stores. One group's chain through all of it is longer than the processor looks
    // ahead; in short loops the groups overlap.
    constexpr size_t kBlockGroups = 16;
    GroupSpan spans[kBlockGroups];
    GroupOffsets offsets[kBlockGroups];
    alignas(16) __m128 blockLanes[kBlockGroups][36];
    static const float kDefaultU[4] = {0, 1, 1, 0};
    static const float kDefaultV[4] = {1, 1, 0, 0};
    for (size_t g = 0; g < kBlockGroups; ++g)
        for (int c = 0; c < 4; ++c)
        {
            blockLanes[g][kLanesPerCorner * c + kLaneU] = Splat(kDefaultU[c]);
            blockLanes[g][kLanesPerCorner * c + kLaneV] = Splat(kDefaultV[c]);
        }
    uint32_t index[4] = {0, 0, 0, 0};
    const auto indexGroup = [&sources, &index](size_t first)
    {
        if (Sorted)
            for (int lane = 0; lane < 4; ++lane)
                index[lane] = sources.order[first + size_t(lane)].index;
        else if (PerLaneUVs)
            for (int lane = 0; lane < 4; ++lane)
                index[lane] = uint32_t(first) + uint32_t(lane);
    };
    // The positions of the group at first, its indices set for the other fetches.
    const auto positionsAt = [&](size_t first)
    {
        indexGroup(first);
        return Lanes3{Fetch<Sorted>(sources.position[0], first, index),
                      Fetch<Sorted>(sources.position[1], first, index),
                      Fetch<Sorted>(sources.position[2], first, index)};
    };
    for (size_t block = 0; block < groups; block += kBlockGroups)
    {
        const size_t blockEnd = block + kBlockGroups < groups ? block + kBlockGroups : groups;
        for (size_t group = block; group < blockEnd; ++group)
        {
            const size_t first = group * 4;
            const Lanes3 position = positionsAt(first);
            const __m128 px = position.axis[0], py = position.axis[1], pz = position.axis[2];
            const __m128 sizeX = Fetch<Sorted>(sources.sizeX, first, index);
            const __m128 sizeY = Fetch<Sorted>(sources.sizeY, first, index);

            // The size limits and the end of life.
            const __m128 depth = depthRow.Apply(px, py, pz);
            const __m128 minLimit = _mm_add_ps(_mm_mul_ps(depth, minScale), minOffset);
            const __m128 maxLimit = _mm_add_ps(_mm_mul_ps(depth, maxScale), maxOffset);
            const __m128 extent = _mm_max_ps(Splat(1e-6f), _mm_max_ps(sizeY, sizeX));
            __m128 half =
                _mm_and_ps(_mm_cmpge_ps(minLimit, zero), _mm_mul_ps(_mm_max_ps(minLimit, extent), Splat(0.5f)));
            const __m128 hasMax = _mm_cmpge_ps(maxLimit, zero);
            half = _mm_or_ps(_mm_and_ps(hasMax, _mm_min_ps(_mm_mul_ps(maxLimit, Splat(0.5f)), half)),
                             _mm_andnot_ps(hasMax, half));
            const __m128 alive = _mm_cmplt_ps(Fetch<Sorted>(sources.age, first, index), Splat(100.0f));
            const __m128 scale = _mm_and_ps(alive, _mm_div_ps(half, extent));

            GroupSpan& span = spans[group - block];
            span.hw = _mm_mul_ps(sizeX, scale);
            span.hh = _mm_mul_ps(sizeY, scale);

            const __m128 angle = _mm_add_ps(Fetch<Sorted>(sources.rotation[2], first, index), roll);
            const __m128 turns = _mm_mul_ps(angle, Splat(0.15915494f));
            span.cosine = Wave(turns);
            span.sine = Wave(_mm_sub_ps(turns, Splat(0.25f)));
        }
        for (size_t group = block; group < blockEnd; ++group)
        {
            const size_t first = group * 4;
            const Lanes3 position = positionsAt(first);
            const __m128 px = position.axis[0], py = position.axis[1], pz = position.axis[2];
            const GroupSpan& span = spans[group - block];
            const __m128 hw = span.hw, hh = span.hh, cosine = span.cosine, sine = span.sine;
            const __m128 bias = _mm_mul_ps(shadowBias, Fetch<Sorted>(sources.sizeX, first, index));
            __m128* lanes = blockLanes[group - block];
            GroupOffsets& o = offsets[group - block];
            __m128* offset0 = o.offset0;
            __m128* offset1 = o.offset1;

            // One axis at a time, each straight into its lanes: the corners, and the offsets of corners 0
            // and 1 from the centre with their squared lengths summed x, y, z.
            __m128 squared0 = zero, squared1 = zero;
            for (int axis = 0; axis < 3; ++axis)
            {
                __m128 center = rows[axis]->Apply(px, py, pz);
                if (shadowPass)
                    center = _mm_add_ps(center, _mm_mul_ps(back.axis[axis], bias));
                const __m128 r = right.axis[axis], u = up.axis[axis];
                const __m128 quadRight = _mm_sub_ps(_mm_mul_ps(r, cosine), _mm_mul_ps(u, sine));
                const __m128 quadUp = _mm_add_ps(_mm_mul_ps(r, sine), _mm_mul_ps(u, cosine));
                const __m128 middle =
                    _mm_add_ps(_mm_add_ps(_mm_add_ps(center, _mm_mul_ps(quadRight, zero)), _mm_mul_ps(quadUp, zero)),
                               forwardAtPivot.axis[axis]);
                const __m128 w = _mm_mul_ps(quadRight, hw);
                const __m128 h = _mm_mul_ps(quadUp, hh);
                const __m128 minusW = _mm_sub_ps(middle, w), plusW = _mm_add_ps(middle, w);
                const __m128 corner0 = _mm_add_ps(minusW, h), corner1 = _mm_add_ps(plusW, h);
                lanes[kLanePosition + axis] = corner0;
                lanes[kLanesPerCorner + kLanePosition + axis] = corner1;
                lanes[2 * kLanesPerCorner + kLanePosition + axis] = _mm_sub_ps(plusW, h);
                lanes[3 * kLanesPerCorner + kLanePosition + axis] = _mm_sub_ps(minusW, h);
                offset0[axis] = _mm_sub_ps(corner0, center);
                offset1[axis] = _mm_sub_ps(corner1, center);
                squared0 = axis == 0 ? _mm_mul_ps(offset0[0], offset0[0])
                                     : _mm_add_ps(squared0, _mm_mul_ps(offset0[axis], offset0[axis]));
                squared1 = axis == 0 ? _mm_mul_ps(offset1[0], offset1[0])
                                     : _mm_add_ps(squared1, _mm_mul_ps(offset1[axis], offset1[axis]));
            }
            o.squared0 = squared0;
            o.squared1 = squared1;
        }
        for (size_t group = block; group < blockEnd; ++group)
        {
            const size_t first = group * 4;
            indexGroup(first);
            __m128* lanes = blockLanes[group - block];
            const GroupOffsets& o = offsets[group - block];
            const __m128* offset0 = o.offset0;
            const __m128* offset1 = o.offset1;
            const __m128 squared0 = o.squared0, squared1 = o.squared1;
            // NormalizedOrZeroVector(offset) * cornerFactor, around the bend.
            const __m128 inverse0 = _mm_div_ps(Splat(1.0f), _mm_sqrt_ps(squared0));
            const __m128 inverse1 = _mm_div_ps(Splat(1.0f), _mm_sqrt_ps(squared1));
            const __m128 keep0 = _mm_cmpgt_ps(squared0, Splat(1e-30f));
            const __m128 keep1 = _mm_cmpgt_ps(squared1, Splat(1e-30f));
            for (int axis = 0; axis < 3; ++axis)
            {
                const __m128 n0 = _mm_mul_ps(_mm_and_ps(keep0, _mm_mul_ps(offset0[axis], inverse0)), cornerFactor);
                const __m128 n1 = _mm_mul_ps(_mm_and_ps(keep1, _mm_mul_ps(offset1[axis], inverse1)), cornerFactor);
                const __m128 b = bend.axis[axis];
                lanes[kLaneNormal + axis] = _mm_add_ps(b, n0);
                lanes[kLanesPerCorner + kLaneNormal + axis] = _mm_add_ps(b, n1);
                lanes[2 * kLanesPerCorner + kLaneNormal + axis] = _mm_sub_ps(b, n0);
                lanes[3 * kLanesPerCorner + kLaneNormal + axis] = _mm_sub_ps(b, n1);
            }

            if (PerLaneUVs)
                ComputeLaneUVs(setup, sources.sheet, sources.seed, index, lanes);
            const __m128 color = FetchColors<Sorted>(sources.colors, first, index);
            for (int c = 0; c < 4; ++c)
                lanes[kLanesPerCorner * c + kLaneColor] = color;
            StoreQuads<Stream>(out + first * 4 * kParticleDefaultVertexSize, lanes);
        }
    }
    if (Stream)
        _mm_sfence();
    return groups * 4;
}
} // namespace

size_t GenerateBillboardQuads4(uint8_t* out, const ParticleBillboardQuads4Setup& setup,
                               const ParticleStorage& particles, const ParticleSortBuffers& buffers)
{
    const ParticleQuadSources sources = ResolveParticleQuadSources(particles, buffers, false);
    const size_t groups = particles.count() / 4;
    const bool perLane = setup.sheet || setup.flip;
    // Large outputs bypass the caches: they outgrow them anyway, and the stores then skip reading
    // every line before writing it. Smaller ones stay cached for the upload that follows.
    const bool stream =
        (reinterpret_cast<uintptr_t>(out) & 15) == 0 && groups * 4 * 4 * kParticleDefaultVertexSize >= kStreamedBytes;
    if (stream)
    {
        if (buffers.order != nullptr)
            return perLane ? GenerateGroups<true, true, true>(out, setup, sources, groups)
                           : GenerateGroups<true, false, true>(out, setup, sources, groups);
        return perLane ? GenerateGroups<false, true, true>(out, setup, sources, groups)
                       : GenerateGroups<false, false, true>(out, setup, sources, groups);
    }
    if (buffers.order != nullptr)
        return perLane ? GenerateGroups<true, true, false>(out, setup, sources, groups)
                       : GenerateGroups<true, false, false>(out, setup, sources, groups);
    return perLane ? GenerateGroups<false, true, false>(out, setup, sources, groups)
                   : GenerateGroups<false, false, false>(out, setup, sources, groups);
}
#else
size_t GenerateBillboardQuads4(uint8_t*, const ParticleBillboardQuads4Setup&, const ParticleStorage&,
                               const ParticleSortBuffers&)
{
    return 0;
}
#endif
