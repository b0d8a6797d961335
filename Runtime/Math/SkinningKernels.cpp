/*
 * Skins packed vertices by blending bone matrices per vertex and transforming each channel with
 * the result. An entry point picks a channel layout and an influence type; SkinVertices walks the
 * three streams in step, BlendBones builds the matrix and SkinVertex applies it. Layout and bone
 * count are template parameters, so their tests are settled at compile time. Vertices must be
 * written in ascending order, because wide stores run over into bytes that a later store fills.
 */
#include "Runtime/Math/SkinningKernels.h"
#include <cstring>
#include "Runtime/Math/Float4.h"
#include "Runtime/Math/VertexChannels.h"

using namespace math;

namespace
{
typedef VertexChannels Channels;

struct Blend
{
    // The blended matrix by columns; c[3] is the translation.
    float4 c[4];
};

// One bone has no weight: its matrix is loaded unchanged, four consecutive floats per column.
inline Blend BlendBones(const Matrix4x4f* bones, const SkinInfluence1& in)
{
    const float* m = bones[in.boneIndex].m_Data;
    return {{Load4(m), Load4(m + 4), Load4(m + 8), Load4(m + 12)}};
}

template <class Influence, int kCount>
inline Blend BlendBonesWeighted(const Matrix4x4f* bones, const Influence& in)
{
    Blend b;
    const float* m = bones[in.boneIndex[0]].m_Data;
    const float4 w0 = Splat(in.weight[0]);
    for (int c = 0; c < 4; ++c)
        b.c[c] = Load4(m + 4 * c) * w0;
    // Bone 0 has set the columns, so the rest accumulate from index 1. Weights 0.75 and 0.25 on x
    // translations 4 and 8 give 5; weights that do not sum to 1 scale the result.
    for (int k = 1; k < kCount; ++k)
    {
        const float* mk = bones[in.boneIndex[k]].m_Data;
        const float4 wk = Splat(in.weight[k]);
        for (int c = 0; c < 4; ++c)
            b.c[c] = MulAdd(Load4(mk + 4 * c), wk, b.c[c]);
    }
    return b;
}

inline Blend BlendBones(const Matrix4x4f* bones, const SkinInfluence2& in)
{
    return BlendBonesWeighted<SkinInfluence2, 2>(bones, in);
}

inline Blend BlendBones(const Matrix4x4f* bones, const SkinInfluence4& in)
{
    return BlendBonesWeighted<SkinInfluence4, 4>(bones, in);
}

// Leaves out c[3], so translation does not affect directions. Reading three single floats touches
// exactly 12 bytes of the source.
inline float4 TransformDirection(const Blend& b, const uint8_t* d)
{
    float4 r = b.c[0] * Splat(LoadFloat(d));
    r = MulAdd(b.c[1], Splat(LoadFloat(d + 4)), r);
    r = MulAdd(b.c[2], Splat(LoadFloat(d + 8)), r);
    return r;
}

// A 16-byte store of a 12-byte channel spills into the next vertex, which overwrites it later; the
// last vertex uses exact widths so that nothing is written past the destination's end.
template <bool kExact>
inline void StoreVector3(uint8_t* p, float4 v)
{
    if (kExact)
        Store3(reinterpret_cast<float*>(p), v);
    else
        Store4(reinterpret_cast<float*>(p), v);
}

template <int kChannels, bool kLast>
inline void SkinVertex(const Blend& b, const uint8_t* src, uint8_t* dst)
{
    // Everything is read before anything is stored.
    const float4 position = TransformDirection(b, src) + b.c[3];
    float4 normal = Splat(0.0f), tangent = Splat(0.0f);
    if (kChannels >= kPN)
        normal = TransformDirection(b, src + 12);
    // The source w replaces the transformed one, so blending never alters it.
    if (kChannels == kPNT)
        tangent = BlendW(TransformDirection(b, src + 24), Splat(LoadFloat(src + 36)));

    // Within a vertex, the position's spill into bytes 12 to 15 is covered by the normal, and the
    // normal's into 24 to 27 by the tangent. Only the final channel can spill outside the vertex,
    // and a tangent fills its 16 bytes exactly, so PNT needs no exact store.
    StoreVector3<kLast && kChannels == kP>(dst, position);
    if (kChannels >= kPN)
        StoreVector3<kLast && kChannels == kPN>(dst + 12, normal);
    if (kChannels == kPNT)
        Store4(reinterpret_cast<float*>(dst + 24), tangent);
}

template <int kChannels, class Influence>
void SkinVertices(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences,
                  void* destination)
{
    constexpr int kStride = kChannels == kP ? 12 : kChannels == kPN ? 24 : 40;
    const uint8_t* src = static_cast<const uint8_t*>(sourceBegin);
    const uint8_t* end = static_cast<const uint8_t*>(sourceEnd);
    const uint8_t* influence = static_cast<const uint8_t*>(influences);
    uint8_t* dst = static_cast<uint8_t*>(destination);
    // An empty range must leave here, since the code after the loop handles one vertex
    // unconditionally.
    if (src >= end)
        return;

    Influence in;
    // Stops with one vertex left. For three P vertices the remaining bytes are 36, 24, then 12, so
    // two pass through the loop and the third takes the exact-width path.
    for (; end - src > kStride; src += kStride, dst += kStride, influence += sizeof(Influence))
    {
        // Copying into a local makes no demand on the alignment of the influence stream.
        std::memcpy(&in, influence, sizeof(in));
        SkinVertex<kChannels, false>(BlendBones(bones, in), src, dst);
    }
    std::memcpy(&in, influence, sizeof(in));
    SkinVertex<kChannels, true>(BlendBones(bones, in), src, dst);
}
}

#define VURUZ_SKIN_ENTRY(name, channels, influence)                                                               \
    void name(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const void* influences, \
              void* destination)                                                                              \
    {                                                                                                         \
        SkinVertices<channels, influence>(bones, sourceBegin, sourceEnd, influences, destination);            \
    }

VURUZ_SKIN_ENTRY(SkinVertices1BoneP, kP, SkinInfluence1)
VURUZ_SKIN_ENTRY(SkinVertices1BonePN, kPN, SkinInfluence1)
VURUZ_SKIN_ENTRY(SkinVertices1BonePNT, kPNT, SkinInfluence1)
VURUZ_SKIN_ENTRY(SkinVertices2BonesP, kP, SkinInfluence2)
VURUZ_SKIN_ENTRY(SkinVertices2BonesPN, kPN, SkinInfluence2)
VURUZ_SKIN_ENTRY(SkinVertices2BonesPNT, kPNT, SkinInfluence2)
VURUZ_SKIN_ENTRY(SkinVertices4BonesP, kP, SkinInfluence4)
VURUZ_SKIN_ENTRY(SkinVertices4BonesPN, kPN, SkinInfluence4)
VURUZ_SKIN_ENTRY(SkinVertices4BonesPNT, kPNT, SkinInfluence4)

#undef VURUZ_SKIN_ENTRY
