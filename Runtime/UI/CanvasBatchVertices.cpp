#include "Runtime/UI/CanvasBatchVertices.h"
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Float4.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UI/UIStructs.h"

namespace
{
// A source channel readable as floats of at least the dimension, else null.
const uint8_t* FloatChannel(const VertexData& vertices, int channel, uint32_t dimension, uint32_t first,
                            uint32_t& stride)
{
    if (!vertices.HasChannel(channel))
        return nullptr;
    const ChannelInfo& info = vertices.GetChannel(channel);
    if (info.format != kVertexFormatFloat || (info.dimension & 15u) < dimension)
        return nullptr;
    const StrideIterator it = vertices.MakeStrideIterator(channel, first);
    stride = it.stride;
    return it.pointer;
}

Vector3f Get3(const uint8_t* in)
{
    float x, y, z;
    std::memcpy(&x, in, 4);
    std::memcpy(&y, in + 4, 4);
    std::memcpy(&z, in + 8, 4);
    return Vector3f(x, y, z);
}

// The matrix by columns: a point is ((c0 x + c1 y) + c2 z) + c3 per component, the order of
// Matrix4x4f::MultiplyPoint3, so the lanes give its bits.
struct Placement
{
    explicit Placement(const Matrix4x4f& m)
        : c0(math::Load4(m.m_Data)), c1(math::Load4(m.m_Data + 4)), c2(math::Load4(m.m_Data + 8)),
          c3(math::Load4(m.m_Data + 12))
    {
    }
    math::float4 Turn(const Vector3f& v) const
    {
        return math::MulAdd(c2, math::Splat(v.z), math::MulAdd(c1, math::Splat(v.y), c0 * math::Splat(v.x)));
    }
    math::float4 c0, c1, c2, c3;
};

void Put(uint8_t*& out, const float* values, size_t count)
{
    std::memcpy(out, values, count * sizeof(float));
    out += count * sizeof(float);
}

// Where a mesh's channels start and how far apart their vertices are: position, normal, tangent,
// uv0 to uv3 and colour, null when absent, not wanted or not in a readable format.
struct ChannelLayout
{
    const SharedMeshData* mesh = nullptr;
    const uint8_t* base[8] = {};
    uint32_t stride[8] = {};
    bool byteColor = false;
    bool floatColor = false;
    // Position, uv0 and byte colours all present: the usual element's loop applies.
    bool plain = false;
    // Sixteen bytes from any vertex's position stay inside the vertex data.
    bool widePosition = false;
    uint32_t vertexCount = 0;
    uint32_t indexSize = 2;
    size_t indexBytes = 0;
    const uint8_t* indices = nullptr;

    ChannelLayout() = default;
    ChannelLayout(const SharedMeshData& source, bool normals, bool tangents, const bool* extraUV)
        : mesh(&source), vertexCount(source.vertexData.GetVertexCount()), indexSize(source.GetIndexSize()),
          indexBytes(source.indexBuffer.size()), indices(source.indexBuffer.data())
    {
        const VertexData& vertices = source.vertexData;
        base[0] = FloatChannel(vertices, kShaderChannelVertex, 3, 0, stride[0]);
        if (normals)
            base[1] = FloatChannel(vertices, kShaderChannelNormal, 3, 0, stride[1]);
        if (tangents)
            base[2] = FloatChannel(vertices, kShaderChannelTangent, 4, 0, stride[2]);
        for (int k = 0; k < 4; ++k)
            if (k == 0 || extraUV[k - 1])
                base[3 + k] = FloatChannel(vertices, kShaderChannelTexCoord0 + k, 2, 0, stride[3 + k]);
        if (vertices.HasChannel(kShaderChannelColor))
        {
            const ChannelInfo& info = vertices.GetChannel(kShaderChannelColor);
            byteColor = info.format == kVertexFormatColor || info.format == kVertexFormatUNorm8;
            floatColor = info.format == kVertexFormatFloat && (info.dimension & 15u) >= 4;
            if (byteColor || floatColor)
            {
                const StrideIterator it = vertices.MakeStrideIterator(kShaderChannelColor, 0);
                base[7] = it.pointer;
                stride[7] = it.stride;
                byteColor = byteColor && it.pointer != nullptr;
                floatColor = floatColor && it.pointer != nullptr;
            }
        }
        plain = base[0] != nullptr && base[3] != nullptr && byteColor;
        widePosition = base[0] != nullptr && vertexCount != 0 &&
                       size_t(base[0] - vertices.GetData()) + size_t(vertexCount - 1) * stride[0] + 16 <=
                           vertices.GetDataSize();
    }
};

// Source colours are bytes, so their linear values are a table rather than a power per vertex.
struct ByteToFloat
{
    float gamma[256];
    float linear[256];
    ByteToFloat()
    {
        for (int i = 0; i < 256; ++i)
        {
            gamma[i] = static_cast<float>(i) / 255.0f;
            linear[i] = ShaderGammaToLinear(gamma[i]);
        }
    }
};

const ByteToFloat& ByteColors()
{
    static const ByteToFloat table;
    return table;
}
} // namespace

namespace
{
// One order's source pointers, already at its first vertex.
struct OrderSources
{
    const uint8_t* position;
    const uint8_t* normal;
    const uint8_t* tangent;
    const uint8_t* uv[4];
    const uint8_t* color;
    const ChannelLayout* layout;
};

// The last vertex colour tinted, kept from order to order: elements mostly have one colour on all
// their vertices, and runs of elements (text) one tint.
struct TintCache
{
    ColorRGBAf tint;
    ColorRGBA32 source;
    ColorRGBA32 tinted;
    bool valid = false;

    void Use(const ColorRGBAf& orderTint)
    {
        // Bitwise, so that no two tints that could tint differently (a NaN, a signed zero) pass as one.
        if (valid && std::memcmp(&tint, &orderTint, sizeof(tint)) == 0)
            return;
        tint = orderTint;
        valid = false;
    }
};

ColorRGBA32 Tinted(ColorRGBA32 source, const ColorRGBAf& tint, const float* rgb, const float* alphas)
{
    return ColorRGBA32(ColorRGBAf(rgb[source.r] * tint.r, rgb[source.g] * tint.g, rgb[source.b] * tint.b,
                                  alphas[source.a] * tint.a));
}

// The vertices of one order. Without extra channels (the usual canvas) the loop is position, colour
// and uv0 and nothing is asked per vertex.
template <bool kExtraChannels>
uint8_t* WriteOrderVertices(uint8_t* out, const OrderSources& from, uint32_t n, const Matrix4x4f& m,
                            TintCache& cache, const float* rgb, const float* alphas, bool normals, bool tangents,
                            const bool* extraUV)
{
    static const float kZero[4] = {0, 0, 0, 0};
    static const float kNormal[3] = {0, 0, -1};
    static const float kTangent[4] = {1, 0, 0, -1};
    const ChannelLayout& layout = *from.layout;
    const uint32_t sPos = layout.stride[0], sNormal = layout.stride[1], sTangent = layout.stride[2];
    const uint32_t sColor = layout.stride[7];
    const uint32_t* sUV = layout.stride + 3;
    const bool byteColor = layout.byteColor, floatColor = layout.floatColor;
    const Placement placed(m);
    const ColorRGBAf& tint = cache.tint;
    // An absent uv set reads its zeros from one place, a stride of 0, so no vertex asks for it.
    const uint8_t* uvSource[4];
    size_t uvStride[4];
    for (int k = 0; k < 4; ++k)
    {
        uvSource[k] = from.uv[k] != nullptr ? from.uv[k] : reinterpret_cast<const uint8_t*>(kZero);
        uvStride[k] = from.uv[k] != nullptr ? sUV[k] : 0;
    }
    for (uint32_t j = 0; j < n; ++j)
    {
        // Three floats go out as four: the next channel (a normal, a tangent or the colour) always
        // follows and overwrites the fourth.
        const Vector3f p = from.position != nullptr ? Get3(from.position + size_t(j) * sPos) : Vector3f(0, 0, 0);
        math::Store4(reinterpret_cast<float*>(out), placed.Turn(p) + placed.c3);
        out += 12;
        if (kExtraChannels && normals)
        {
            if (from.normal != nullptr)
            {
                math::Store4(reinterpret_cast<float*>(out), placed.Turn(Get3(from.normal + size_t(j) * sNormal)));
                out += 12;
            }
            else
                Put(out, kNormal, 3);
        }
        if (kExtraChannels && tangents)
        {
            if (from.tangent != nullptr)
            {
                float t[4];
                std::memcpy(t, from.tangent + size_t(j) * sTangent, sizeof(t));
                math::Store4(reinterpret_cast<float*>(out), placed.Turn(Vector3f(t[0], t[1], t[2])));
                out += 12;
                Put(out, &t[3], 1);
            }
            else
                Put(out, kTangent, 4);
        }
        ColorRGBA32 source(255, 255, 255, 255);
        if (byteColor)
            std::memcpy(&source, from.color + size_t(j) * sColor, 4);
        else if (floatColor)
        {
            ColorRGBAf f;
            std::memcpy(&f, from.color + size_t(j) * sColor, sizeof(f));
            ConvertColorRGBAfToColorRGBA(source, f);
        }
        if (!cache.valid || source != cache.source)
        {
            cache.valid = true;
            cache.source = source;
            cache.tinted = Tinted(source, tint, rgb, alphas);
        }
        std::memcpy(out, &cache.tinted, 4);
        out += 4;
        std::memcpy(out, uvSource[0] + j * uvStride[0], 8);
        out += 8;
        if (kExtraChannels)
            for (int k = 1; k < 4; ++k)
                if (extraUV[k - 1])
                {
                    std::memcpy(out, uvSource[k] + j * uvStride[k], 8);
                    out += 8;
                }
    }
    return out;
}

// The usual canvas vertex (position, colour and uv0, all three in the mesh, colours as bytes) with
// nothing asked per vertex but whether the colour changed; the cache lives in registers meanwhile.
// The position goes out as four floats, its last lane then overwritten by the colour.
// A point placed; with kWide its three floats come from one load of sixteen bytes, lanes splatted.
template <bool kWide>
math::float4 PlacedPoint(const Placement& placed, const uint8_t* position)
{
#if defined(__SSE2__)
    if (kWide)
    {
        const __m128 v = _mm_loadu_ps(reinterpret_cast<const float*>(position));
        const math::float4 x{_mm_shuffle_ps(v, v, 0x00)}, y{_mm_shuffle_ps(v, v, 0x55)}, z{_mm_shuffle_ps(v, v, 0xAA)};
        return math::MulAdd(placed.c2, z, math::MulAdd(placed.c1, y, placed.c0 * x)) + placed.c3;
    }
#endif
    return placed.Turn(Get3(position)) + placed.c3;
}

template <bool kWide>
uint8_t* WritePlainOrderVertices(uint8_t* out, const ChannelLayout& layout, uint32_t first, uint32_t n,
                                 const Matrix4x4f& m, TintCache& cache, const float* rgb, const float* alphas)
{
    if (n == 0)
        return out;
    const size_t sPos = layout.stride[0], sColor = layout.stride[7], sUV = layout.stride[3];
    const uint8_t* position = layout.base[0] + first * sPos;
    const uint8_t* color = layout.base[7] + first * sColor;
    const uint8_t* uv = layout.base[3] + first * sUV;
    const Placement placed(m);
    const ColorRGBAf tint = cache.tint;
    ColorRGBA32 source = cache.source, tinted = cache.tinted;
    if (!cache.valid)
    {
        std::memcpy(&source, color, 4);
        tinted = Tinted(source, tint, rgb, alphas);
    }
    uint32_t sourceBits, tintedBits;
    std::memcpy(&sourceBits, &source, 4);
    std::memcpy(&tintedBits, &tinted, 4);
    uint8_t* const end = out + size_t(n) * 24;
    for (; out != end; position += sPos, color += sColor, uv += sUV, out += 24)
    {
        math::Store4(reinterpret_cast<float*>(out), PlacedPoint<kWide>(placed, position));
        uint32_t bits;
        std::memcpy(&bits, color, 4);
        if (bits != sourceBits)
        {
            sourceBits = bits;
            std::memcpy(&source, &bits, 4);
            tinted = Tinted(source, tint, rgb, alphas);
            std::memcpy(&tintedBits, &tinted, 4);
        }
        std::memcpy(out + 12, &tintedBits, 4);
        std::memcpy(out + 16, uv, 8);
    }
    cache.valid = true;
    std::memcpy(&cache.source, &sourceBits, 4);
    std::memcpy(&cache.tinted, &tintedBits, 4);
    return out;
}

// Indices of one order relative to its draw call; an index outside the order's n vertices, or past
// the end of the buffer, is pinned to the first.
template <typename Index>
inline uint16_t RelativeIndex(const uint8_t* source, uint32_t j, uint32_t first, uint32_t n, int32_t shift)
{
    Index value;
    std::memcpy(&value, source + size_t(j) * sizeof(Index), sizeof(Index));
    uint32_t relative = static_cast<uint32_t>(value) - first;
    if (relative >= n)
        relative = 0;
    return static_cast<uint16_t>(static_cast<int32_t>(relative) + shift);
}

template <typename Index>
void WriteOrderIndices(uint16_t* out, const uint8_t* source, uint32_t count, uint32_t first, uint32_t n, int32_t shift)
{
    for (uint32_t j = 0; j < count; ++j)
        out[j] = RelativeIndex<Index>(source, j, first, n, shift);
}

// Sixteen-bit sources eight lanes at a time, in 16-bit arithmetic: while the order's vertices end at or
// below 65536, an index wraps below the first vertex to at least n, so one unsigned compare of
// (index - first) against n tells the inside ones, and the sums modulo 2^16 are the scalar ones.
void WriteShortOrderIndices(uint16_t* out, const uint8_t* source, uint32_t count, uint32_t first, uint32_t n,
                            int32_t shift)
{
    uint32_t j = 0;
#if defined(__SSE2__)
    if (n < 65536u && uint64_t(first) + n <= 65536u)
    {
        const __m128i bias = _mm_set1_epi16(static_cast<int16_t>(0x8000));
        const __m128i firstLanes = _mm_set1_epi16(static_cast<int16_t>(first));
        const __m128i limit = _mm_xor_si128(_mm_set1_epi16(static_cast<int16_t>(n)), bias);
        const __m128i shiftLanes = _mm_set1_epi16(static_cast<int16_t>(shift));
        auto relative = [&](__m128i v) {
            const __m128i offset = _mm_sub_epi16(v, firstLanes);
            const __m128i inside = _mm_cmpgt_epi16(limit, _mm_xor_si128(offset, bias));
            return _mm_add_epi16(_mm_and_si128(offset, inside), shiftLanes);
        };
        // Most orders are one quad: its six indices as one load and two stores.
        if (count == 6)
        {
            int32_t tail;
            std::memcpy(&tail, source + 8, 4);
            const __m128i v = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(source)),
                                                 _mm_cvtsi32_si128(tail));
            const __m128i r = relative(v);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), r);
            tail = _mm_cvtsi128_si32(_mm_srli_si128(r, 8));
            std::memcpy(out + 4, &tail, 4);
            return;
        }
        for (; j + 8 <= count; j += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j),
                             relative(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + size_t(j) * 2))));
    }
#endif
    for (; j < count; ++j)
        out[j] = RelativeIndex<uint16_t>(source, j, first, n, shift);
}
} // namespace

void WriteCanvasBatchVertices(const CanvasVertexCopy* copies, uint32_t count, uint8_t* vertexOut, uint16_t* indexOut,
                              int32_t channels, bool linearColorSpace)
{
    const bool normals = (channels & kCanvasChannelNormal) != 0;
    const bool tangents = (channels & kCanvasChannelTangent) != 0;
    const bool extraUV[3] = {(channels & kCanvasChannelTexCoord1) != 0, (channels & kCanvasChannelTexCoord2) != 0,
                             (channels & kCanvasChannelTexCoord3) != 0};
    const bool extraChannels = normals || tangents || extraUV[0] || extraUV[1] || extraUV[2];

    const uint32_t stride = GetCanvasVertexStride(channels);
    const ByteToFloat& table = ByteColors();
    const float* rgb = linearColorSpace ? table.linear : table.gamma;
    uint8_t* out = vertexOut;
    uint32_t written = 0, indexWritten = 0;
    ChannelLayout layout;
    TintCache tints;
    for (uint32_t c = 0; c < count; ++c)
    {
        const CanvasVertexCopy& order = copies[c];
        if (!order.valid || order.meshData == nullptr)
            continue;
        const SharedMeshData& mesh = *order.meshData;
        // Consecutive elements mostly share a mesh (text, sliced images): look its channels up once.
        if (&mesh != layout.mesh)
            layout = ChannelLayout(mesh, normals, tangents, extraUV);
        const uint32_t first = order.firstVertex;
        const uint32_t n = first < layout.vertexCount ? std::min(order.vertexCount, layout.vertexCount - first) : 0;
        tints.Use(order.color);
        if (!extraChannels && layout.plain)
            out = layout.widePosition
                      ? WritePlainOrderVertices<true>(out, layout, first, n, order.matrix, tints, rgb, table.gamma)
                      : WritePlainOrderVertices<false>(out, layout, first, n, order.matrix, tints, rgb, table.gamma);
        else
        {
            auto at = [first, &layout](int k) {
                return layout.base[k] != nullptr ? layout.base[k] + size_t(first) * layout.stride[k] : nullptr;
            };
            const OrderSources from{at(0), at(1), at(2), {at(3), at(4), at(5), at(6)}, at(7), &layout};
            if (extraChannels)
                out = WriteOrderVertices<true>(out, from, n, order.matrix, tints, rgb, table.gamma, normals,
                                               tangents, extraUV);
            else
                out = WriteOrderVertices<false>(out, from, n, order.matrix, tints, rgb, table.gamma, false, false,
                                                extraUV);
        }

        // A mesh shorter than its submesh claims: the rest stays zero so later orders keep their place.
        const size_t missing = size_t(order.vertexCount - n) * stride;
        if (missing != 0)
        {
            std::memset(out, 0, missing);
            out += missing;
        }

        const uint32_t indexSize = layout.indexSize;
        const size_t available = layout.indexBytes;
        const int32_t shift = static_cast<int32_t>(written) - order.drawBaseVertex;
        const size_t start = order.firstIndexByte;
        uint16_t* indices = indexOut + indexWritten;
        // Indices past the buffer's end read as the first vertex.
        const int indexShift = indexSize == 4 ? 2 : 1;
        const uint32_t inside =
            start < available ? static_cast<uint32_t>(std::min<size_t>(order.indexCount, (available - start) >> indexShift))
                              : 0;
        if (indexSize == 4)
            WriteOrderIndices<uint32_t>(indices, layout.indices + start, inside, first, n, shift);
        else
            WriteShortOrderIndices(indices, layout.indices + start, inside, first, n, shift);
        std::fill(indices + inside, indices + order.indexCount, static_cast<uint16_t>(shift));
        indexWritten += order.indexCount;
        written += order.vertexCount;
    }
}
