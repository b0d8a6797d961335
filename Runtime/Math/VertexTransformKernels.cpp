/*
 * Transforms packed vertices with four-wide arithmetic, in one family for any source stride and
 * one for 20-byte sprite vertices. Templates fix the channels and extra bytes at compile time, and
 * the exported tables and wrappers pick the instantiation. Both families store 16 bytes where 12
 * are meant and let later writes cover the surplus, so writes must run in ascending address order.
 * The strided family treats its last vertex separately, because nothing follows there to cover the
 * surplus.
 */
#include "Runtime/Math/VertexTransformKernels.h"
#include <cstring>
#include "Runtime/Math/Float4.h"
#include "Runtime/Math/VertexChannels.h"

using namespace math;

namespace
{
typedef VertexChannels Channels;

// Sums column 0 * x + column 1 * y + column 2 * z + column 3. There is no divide by w, and the
// fourth lane is surplus that the stores drop or cover.
inline float4 TransformPoint(const float4* m, const uint8_t* p)
{
    float4 r = m[0] * Splat(LoadFloat(p));
    r = MulAdd(m[1], Splat(LoadFloat(p + 4)), r);
    r = MulAdd(m[2], Splat(LoadFloat(p + 8)), r);
    return r + m[3];
}

// Leaves out column 3, so translation does not affect normals and tangents.
inline float4 TransformDirection(const float4* m, const uint8_t* d)
{
    float4 r = m[0] * Splat(LoadFloat(d));
    r = MulAdd(m[1], Splat(LoadFloat(d + 4)), r);
    r = MulAdd(m[2], Splat(LoadFloat(d + 8)), r);
    return r;
}

// Before the last vertex a 16-byte store may spill into the next vertex's place, which that vertex
// then overwrites; the last vertex is stored with exact widths so nothing lands past the end.
template <bool kLast>
inline void StoreVector3(uint8_t* p, float4 v)
{
    if (kLast)
        Store3(reinterpret_cast<float*>(p), v);
    else
        Store4(reinterpret_cast<float*>(p), v);
}

// The position's surplus lane falls on bytes 12 to 15, so the normal or the extra bytes must be
// written after it.
template <int kChannels, int kExtraBytes, bool kLast>
inline void TransformVertex(const float4* m, const uint8_t* src, const uint8_t* extra, uint8_t* dst)
{
    StoreVector3<kLast>(dst, TransformPoint(m, src));
    int offset = 12;
    if (kChannels >= kPN)
    {
        // With a tangent to follow, the normal's surplus lands on bytes 24 to 27 of the same
        // vertex and the tangent covers it. Only a PN vertex at the end needs the exact store.
        StoreVector3<kLast && kChannels == kPN>(dst + 12, TransformDirection(m, src + 12));
        offset = 24;
    }
    if (kChannels == kPNT)
    {
        const float4 t = TransformDirection(m, src + 24);
        // Takes xyz from the transformed direction and w unchanged from the source. All 16 bytes
        // belong to the tangent, so a full store is exact even for the last vertex.
        Store4(reinterpret_cast<float*>(dst + 24), BlendW(t, Splat(LoadFloat(src + 36))));
        offset = 40;
    }
    if (kExtraBytes > 0)
        std::memcpy(dst + offset, extra, kExtraBytes);
}

template <int kChannels, int kExtraBytes>
const void* TransformVerticesStrided(const void* sourceBegin, const void* sourceEnd, const void* extraSource,
                                     const Matrix4x4f& matrix, void* destination, int sourceStride)
{
    // PN with 8 extra bytes, for instance, steps 24 + 8 = 32 bytes per vertex.
    constexpr int kDestStride = (kChannels == kP ? 12 : kChannels == kPN ? 24 : 40) + kExtraBytes;
    const float4 m[4] = {Load4(matrix.m_Data), Load4(matrix.m_Data + 4), Load4(matrix.m_Data + 8),
                         Load4(matrix.m_Data + 12)};
    const uint8_t* src = static_cast<const uint8_t*>(sourceBegin);
    const uint8_t* end = static_cast<const uint8_t*>(sourceEnd);
    const uint8_t* extra = static_cast<const uint8_t*>(extraSource);
    uint8_t* dst = static_cast<uint8_t*>(destination);
    // An empty range must leave here, since the last vertex is handled after the loop without a
    // further test.
    if (src >= end)
        return sourceEnd;

    // Stops with one vertex left: three vertices of stride 32 give distances 96, 64 and 32, so two
    // go through the loop and the third through the exact path.
    for (; end - src > sourceStride; src += sourceStride, extra += sourceStride, dst += kDestStride)
        TransformVertex<kChannels, kExtraBytes, false>(m, src, extra, dst);
    TransformVertex<kChannels, kExtraBytes, true>(m, src, extra, dst);
    return sourceEnd;
}

// The source range must hold whole 20-byte vertices, because the loop tests only that src is below
// end. An empty range writes nothing.
template <int kChannels>
inline void TransformSpriteVertices(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix,
                                    void* destination, uint32_t colour)
{
    constexpr int kSpriteStride = 20;
    constexpr int kColourOffset = kChannels == kP ? 12 : kChannels == kPN ? 24 : 40;
    constexpr int kDestStride = kColourOffset + 12;
    const float4 m[4] = {Load4(matrix.m_Data), Load4(matrix.m_Data + 4), Load4(matrix.m_Data + 8),
                         Load4(matrix.m_Data + 12)};
    // Normal and tangent depend on the matrix alone, so they are computed once for all vertices.
    const float4 normal = m[2] * Splat(-1.0f);
    const float4 tangent = BlendW(m[0], Splat(-1.0f));
    const uint8_t* src = static_cast<const uint8_t*>(sourceBegin);
    const uint8_t* end = static_cast<const uint8_t*>(sourceEnd);
    uint8_t* dst = static_cast<uint8_t*>(destination);

    // Every wide store ends before the colour, so the layout itself keeps each vertex inside its slot.
    for (; src < end; src += kSpriteStride, dst += kDestStride)
    {
        // For P the fourth lane covers bytes 12 to 15, where the colour goes, so the colour has to
        // be written afterwards. For PN and PNT the normal covers it first.
        Store4(reinterpret_cast<float*>(dst), TransformPoint(m, src));
        if (kChannels >= kPN)
            Store4(reinterpret_cast<float*>(dst + 12), normal);
        if (kChannels == kPNT)
            Store4(reinterpret_cast<float*>(dst + 24), tangent);
        std::memcpy(dst + kColourOffset, &colour, 4);
        // The UV sits right after the 12-byte position in the source.
        std::memcpy(dst + kColourOffset + 4, src + 12, 8);
    }
}
}

// Entry i copies i * 4 extra bytes. The list must grow together with
// kTransformVerticesMaxExtraWords, or the added entries would be null pointers.
#define VURUZ_STRIDED_TABLE(channels)                                                                         \
    {                                                                                                         \
        &TransformVerticesStrided<channels, 0>, &TransformVerticesStrided<channels, 4>,                       \
            &TransformVerticesStrided<channels, 8>, &TransformVerticesStrided<channels, 12>,                  \
            &TransformVerticesStrided<channels, 16>, &TransformVerticesStrided<channels, 20>                  \
    }

// The header's extern declarations give these const arrays external linkage; without that include
// they would be local to this source file.
const TransformVerticesStridedFunc kTransformVerticesStridedP[kTransformVerticesMaxExtraWords] = VURUZ_STRIDED_TABLE(kP);
const TransformVerticesStridedFunc kTransformVerticesStridedPN[kTransformVerticesMaxExtraWords] = VURUZ_STRIDED_TABLE(kPN);
const TransformVerticesStridedFunc kTransformVerticesStridedPNT[kTransformVerticesMaxExtraWords] = VURUZ_STRIDED_TABLE(kPNT);

#undef VURUZ_STRIDED_TABLE

void TransformSpriteVerticesP(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix,
                              void* destination, uint32_t colour)
{
    TransformSpriteVertices<kP>(sourceBegin, sourceEnd, matrix, destination, colour);
}

void TransformSpriteVerticesPN(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix,
                               void* destination, uint32_t colour)
{
    TransformSpriteVertices<kPN>(sourceBegin, sourceEnd, matrix, destination, colour);
}

void TransformSpriteVerticesPNT(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix,
                                void* destination, uint32_t colour)
{
    TransformSpriteVertices<kPNT>(sourceBegin, sourceEnd, matrix, destination, colour);
}
