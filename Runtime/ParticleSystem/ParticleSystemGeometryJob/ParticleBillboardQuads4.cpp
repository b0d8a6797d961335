#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardQuads4.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <cstring>
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardVertices.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSortBuffers.h"
#include "Runtime/ParticleSystem/ParticleSystemParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleGeometryParams.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSortEntry.h"

// Every line below mirrors one expression of the one-at-a-time loop with the operands in its order.
// std::max(a, b) is (a < b ? b : a), which is _mm_max_ps(b, a) also for NaN and signed zeros; the same
// holds for std::min and _mm_min_ps.
namespace
{
#define VZ_LANES_INLINE inline __attribute__((always_inline))

struct Vec4x3
{
    __m128 x, y, z;
};

VZ_LANES_INLINE __m128 Splat(float s)
{
    return _mm_set1_ps(s);
}

VZ_LANES_INLINE Vec4x3 Splat3(const Vector3f& v)
{
    return Vec4x3{_mm_set1_ps(v.x), _mm_set1_ps(v.y), _mm_set1_ps(v.z)};
}

VZ_LANES_INLINE Vec4x3 Add(const Vec4x3& a, const Vec4x3& b)
{
    return Vec4x3{_mm_add_ps(a.x, b.x), _mm_add_ps(a.y, b.y), _mm_add_ps(a.z, b.z)};
}

VZ_LANES_INLINE Vec4x3 Sub(const Vec4x3& a, const Vec4x3& b)
{
    return Vec4x3{_mm_sub_ps(a.x, b.x), _mm_sub_ps(a.y, b.y), _mm_sub_ps(a.z, b.z)};
}

VZ_LANES_INLINE Vec4x3 Mul(const Vec4x3& a, __m128 s)
{
    return Vec4x3{_mm_mul_ps(a.x, s), _mm_mul_ps(a.y, s), _mm_mul_ps(a.z, s)};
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

// NormalizedOrZeroVector(v) * factor.
VZ_LANES_INLINE Vec4x3 NormalizedOrZeroTimes(const Vec4x3& v, __m128 factor)
{
    const __m128 squared = _mm_add_ps(_mm_add_ps(_mm_mul_ps(v.x, v.x), _mm_mul_ps(v.y, v.y)), _mm_mul_ps(v.z, v.z));
    const __m128 inverse = _mm_div_ps(Splat(1.0f), _mm_sqrt_ps(squared));
    const __m128 keep = _mm_cmpgt_ps(squared, Splat(1e-30f));
    return Vec4x3{_mm_mul_ps(_mm_and_ps(keep, _mm_mul_ps(v.x, inverse)), factor),
                  _mm_mul_ps(_mm_and_ps(keep, _mm_mul_ps(v.y, inverse)), factor),
                  _mm_mul_ps(_mm_and_ps(keep, _mm_mul_ps(v.z, inverse)), factor)};
}

// ((m0 * x + m1 * y) + m2 * z) + m3, as MultiplyPoint3 and the depth row add.
VZ_LANES_INLINE __m128 Row(float m0, float m1, float m2, float m3, __m128 x, __m128 y, __m128 z)
{
    return _mm_add_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(Splat(m0), x), _mm_mul_ps(Splat(m1), y)), _mm_mul_ps(Splat(m2), z)),
        Splat(m3));
}

// One corner of four particles: position, normal, colour and uv, written as four 36-byte vertices
// 144 bytes apart.
VZ_LANES_INLINE void StoreCorner(uint8_t* out, const Vec4x3& position, const Vec4x3& normal, __m128 color, __m128 u,
                                 __m128 v)
{
    __m128 a0 = position.x, a1 = position.y, a2 = position.z, a3 = normal.x;
    _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
    __m128 b0 = normal.y, b1 = normal.z, b2 = color, b3 = u;
    _MM_TRANSPOSE4_PS(b0, b1, b2, b3);
    const size_t step = 4 * kParticleDefaultVertexSize;
    _mm_storeu_ps(reinterpret_cast<float*>(out), a0);
    _mm_storeu_ps(reinterpret_cast<float*>(out + 16), b0);
    _mm_store_ss(reinterpret_cast<float*>(out + 32), v);
    _mm_storeu_ps(reinterpret_cast<float*>(out + step), a1);
    _mm_storeu_ps(reinterpret_cast<float*>(out + step + 16), b1);
    _mm_store_ss(reinterpret_cast<float*>(out + step + 32), _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
    _mm_storeu_ps(reinterpret_cast<float*>(out + 2 * step), a2);
    _mm_storeu_ps(reinterpret_cast<float*>(out + 2 * step + 16), b2);
    _mm_store_ss(reinterpret_cast<float*>(out + 2 * step + 32), _mm_movehl_ps(v, v));
    _mm_storeu_ps(reinterpret_cast<float*>(out + 3 * step), a3);
    _mm_storeu_ps(reinterpret_cast<float*>(out + 3 * step + 16), b3);
    _mm_store_ss(reinterpret_cast<float*>(out + 3 * step + 32), _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)));
}

struct Sources
{
    const float* position[3];
    const float* rotation;
    const float* sizeX;
    const float* sizeY;
    const float* age;
    const uint32_t* seed;
    const float* sheet;
    const ColorRGBA32* colors;
    const ParticleSortEntry* order;
};

template <bool Sorted>
VZ_LANES_INLINE __m128 Fetch(const float* values, size_t first, const uint32_t index[4])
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
// code; u[c] and v[c] hold corner c of the four.
void ComputeLaneUVs(const ParticleBillboardQuads4Setup& setup, const Sources& sources, const uint32_t index[4],
                    __m128 u[4], __m128 v[4])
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
            const float sheet = sources.sheet != nullptr ? sources.sheet[index[lane]] : 0.0f;
            ComputeSheetUVs(params, params.sheetFrameCount * sheet, channelMask, *setup.uv, true, uvs);
        }
        uint8_t permutation[4] = {0, 1, 2, 3};
        if (setup.flip)
            ComputeFlipPermutation(sources.seed[index[lane]], setup.flipProbability, permutation);
        for (int c = 0; c < 4; ++c)
        {
            us[c][lane] = uvs.uv[permutation[c]].x;
            vs[c][lane] = uvs.uv[permutation[c]].y;
        }
    }
    for (int c = 0; c < 4; ++c)
    {
        u[c] = _mm_load_ps(us[c]);
        v[c] = _mm_load_ps(vs[c]);
    }
}

template <bool Sorted, bool PerLaneUVs>
size_t GenerateGroups(uint8_t* out, const ParticleBillboardQuads4Setup& setup, const Sources& sources, size_t groups)
{
    const ParticleGeometryParams& params = *setup.params;
    const float* m = params.systemMatrix.m_Data;
    const float* d = params.depthRow;
    const Vec4x3 right = Splat3(setup.right), up = Splat3(setup.up);
    // The pivot is zero, but its products still take part: x * 0 is -0 or NaN for some x.
    const __m128 zero = _mm_setzero_ps();
    const Vec4x3 forwardAtPivot = Splat3(setup.forward * 0.0f);
    const Vec4x3 bend = Splat3(params.normalBend);
    const __m128 cornerFactor = Splat(params.normalCornerFactor);
    const Vec4x3 back = Splat3(params.cameraBack);
    const __m128 roll = Splat(setup.roll);
    __m128 u[4], v[4];
    static const float kDefaultU[4] = {0, 1, 1, 0};
    static const float kDefaultV[4] = {1, 1, 0, 0};
    for (int c = 0; c < 4; ++c)
    {
        u[c] = Splat(kDefaultU[c]);
        v[c] = Splat(kDefaultV[c]);
    }
    uint32_t index[4] = {0, 0, 0, 0};
    for (size_t group = 0; group < groups; ++group)
    {
        const size_t first = group * 4;
        if (Sorted)
            for (int lane = 0; lane < 4; ++lane)
                index[lane] = sources.order[first + size_t(lane)].index;
        else if (PerLaneUVs)
            for (int lane = 0; lane < 4; ++lane)
                index[lane] = uint32_t(first) + uint32_t(lane);
        const __m128 px = Fetch<Sorted>(sources.position[0], first, index);
        const __m128 py = Fetch<Sorted>(sources.position[1], first, index);
        const __m128 pz = Fetch<Sorted>(sources.position[2], first, index);
        const __m128 sizeX = Fetch<Sorted>(sources.sizeX, first, index);
        const __m128 sizeY = Fetch<Sorted>(sources.sizeY, first, index);

        Vec4x3 center{Row(m[0], m[4], m[8], m[12], px, py, pz), Row(m[1], m[5], m[9], m[13], px, py, pz),
                      Row(m[2], m[6], m[10], m[14], px, py, pz)};
        if (setup.shadowPass)
            center = Add(center, Mul(back, _mm_mul_ps(Splat(setup.shadowBias), sizeX)));

        // The size limits and the end of life.
        const __m128 depth = Row(d[0], d[1], d[2], d[3], px, py, pz);
        const __m128 minLimit = _mm_add_ps(_mm_mul_ps(depth, Splat(params.minSizeScale)), Splat(params.minSizeOffset));
        const __m128 maxLimit = _mm_add_ps(_mm_mul_ps(depth, Splat(params.maxSizeScale)), Splat(params.maxSizeOffset));
        const __m128 extent = _mm_max_ps(Splat(1e-6f), _mm_max_ps(sizeY, sizeX));
        __m128 half = _mm_and_ps(_mm_cmpge_ps(minLimit, zero), _mm_mul_ps(_mm_max_ps(minLimit, extent), Splat(0.5f)));
        const __m128 hasMax = _mm_cmpge_ps(maxLimit, zero);
        half = _mm_or_ps(_mm_and_ps(hasMax, _mm_min_ps(_mm_mul_ps(maxLimit, Splat(0.5f)), half)),
                         _mm_andnot_ps(hasMax, half));
        const __m128 alive = _mm_cmplt_ps(Fetch<Sorted>(sources.age, first, index), Splat(100.0f));
        const __m128 scale = _mm_and_ps(alive, _mm_div_ps(half, extent));
        const __m128 hw = _mm_mul_ps(sizeX, scale);
        const __m128 hh = _mm_mul_ps(sizeY, scale);

        const __m128 angle = _mm_add_ps(Fetch<Sorted>(sources.rotation, first, index), roll);
        const __m128 turns = _mm_mul_ps(angle, Splat(0.15915494f));
        const __m128 cosine = Wave(turns);
        const __m128 sine = Wave(_mm_sub_ps(turns, Splat(0.25f)));
        const Vec4x3 quadRight = Sub(Mul(right, cosine), Mul(up, sine));
        const Vec4x3 quadUp = Add(Mul(right, sine), Mul(up, cosine));

        const Vec4x3 middle = Add(Add(Add(center, Mul(quadRight, zero)), Mul(quadUp, zero)), forwardAtPivot);
        const Vec4x3 w = Mul(quadRight, hw);
        const Vec4x3 h = Mul(quadUp, hh);
        const Vec4x3 corner0 = Add(Sub(middle, w), h);
        const Vec4x3 corner1 = Add(Add(middle, w), h);
        const Vec4x3 corner2 = Sub(Add(middle, w), h);
        const Vec4x3 corner3 = Sub(Sub(middle, w), h);

        const Vec4x3 n0 = NormalizedOrZeroTimes(Sub(corner0, center), cornerFactor);
        const Vec4x3 n1 = NormalizedOrZeroTimes(Sub(corner1, center), cornerFactor);

        if (PerLaneUVs)
            ComputeLaneUVs(setup, sources, index, u, v);
        const __m128 color = FetchColors<Sorted>(sources.colors, first, index);
        uint8_t* quads = out + first * 4 * kParticleDefaultVertexSize;
        StoreCorner(quads, corner0, Add(bend, n0), color, u[0], v[0]);
        StoreCorner(quads + kParticleDefaultVertexSize, corner1, Add(bend, n1), color, u[1], v[1]);
        StoreCorner(quads + 2 * kParticleDefaultVertexSize, corner2, Sub(bend, n0), color, u[2], v[2]);
        StoreCorner(quads + 3 * kParticleDefaultVertexSize, corner3, Sub(bend, n1), color, u[3], v[3]);
    }
    return groups * 4;
}
} // namespace

size_t GenerateBillboardQuads4(uint8_t* out, const ParticleBillboardQuads4Setup& setup,
                               const ParticleSystemParticleArrays& particles, const ParticleSortBuffers& buffers)
{
    Sources sources;
    for (int axis = 0; axis < 3; ++axis)
        sources.position[axis] = particles.position[axis].data();
    sources.rotation = particles.rotation[2].data();
    const ParticleFloatArray* sizes = particles.usesCurrentSize ? particles.currentSize : particles.startSize;
    sources.sizeX = sizes[0].data();
    sources.sizeY = sizes[particles.uses3DSize ? 1 : 0].data();
    sources.age = particles.agePercent.data();
    sources.seed = particles.randomSeed.data();
    sources.sheet = buffers.sheetFrames;
    sources.colors = buffers.colors;
    sources.order = buffers.order;
    const size_t groups = particles.count() / 4;
    const bool perLane = setup.sheet || setup.flip;
    if (buffers.order != nullptr)
        return perLane ? GenerateGroups<true, true>(out, setup, sources, groups)
                       : GenerateGroups<true, false>(out, setup, sources, groups);
    return perLane ? GenerateGroups<false, true>(out, setup, sources, groups)
                   : GenerateGroups<false, false>(out, setup, sources, groups);
}
#else
size_t GenerateBillboardQuads4(uint8_t*, const ParticleBillboardQuads4Setup&, const ParticleSystemParticleArrays&,
                               const ParticleSortBuffers&)
{
    return 0;
}
#endif
