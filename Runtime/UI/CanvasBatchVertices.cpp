#include "Runtime/UI/CanvasBatchVertices.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Math/ColorRGBA32.h"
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

void Put(uint8_t*& out, const float* values, size_t count)
{
    std::memcpy(out, values, count * sizeof(float));
    out += count * sizeof(float);
}

void CopyOrDefault(uint8_t*& out, const uint8_t* source, uint32_t stride, uint32_t j, const float* fallback,
                   size_t count)
{
    if (source != nullptr)
    {
        std::memcpy(out, source + size_t(j) * stride, count * sizeof(float));
        out += count * sizeof(float);
    }
    else
        Put(out, fallback, count);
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

    ChannelLayout() = default;
    ChannelLayout(const SharedMeshData& source, bool normals, bool tangents, const bool* extraUV) : mesh(&source)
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

void WriteCanvasBatchVertices(const CanvasVertexCopy* copies, uint32_t count, uint8_t* vertexOut, uint16_t* indexOut,
                              int32_t channels, bool linearColorSpace)
{
    const bool normals = (channels & kCanvasChannelNormal) != 0;
    const bool tangents = (channels & kCanvasChannelTangent) != 0;
    const bool extraUV[3] = {(channels & kCanvasChannelTexCoord1) != 0, (channels & kCanvasChannelTexCoord2) != 0,
                             (channels & kCanvasChannelTexCoord3) != 0};
    static const float kZero[4] = {0, 0, 0, 0};
    static const float kNormal[3] = {0, 0, -1};
    static const float kTangent[4] = {1, 0, 0, -1};

    const uint32_t stride = GetCanvasVertexStride(channels);
    const ByteToFloat& table = ByteColors();
    uint8_t* out = vertexOut;
    uint32_t written = 0, indexWritten = 0;
    ChannelLayout layout;
    for (uint32_t c = 0; c < count; ++c)
    {
        const CanvasVertexCopy& order = copies[c];
        if (!order.valid || order.meshData == nullptr)
            continue;
        const SharedMeshData& mesh = *order.meshData;
        const VertexData& vertices = mesh.vertexData;
        const uint32_t first = order.firstVertex;
        const uint32_t n = first < vertices.GetVertexCount()
                               ? std::min(order.vertexCount, vertices.GetVertexCount() - first)
                               : 0;
        // Consecutive elements mostly share a mesh (text, sliced images): look its channels up once.
        if (&mesh != layout.mesh)
            layout = ChannelLayout(mesh, normals, tangents, extraUV);
        auto at = [first](const uint8_t* base, uint32_t channelStride) {
            return base != nullptr ? base + size_t(first) * channelStride : nullptr;
        };
        const uint32_t sPos = layout.stride[0], sNormal = layout.stride[1], sTangent = layout.stride[2];
        const uint8_t* pos = at(layout.base[0], sPos);
        const uint8_t* nrm = at(layout.base[1], sNormal);
        const uint8_t* tan = at(layout.base[2], sTangent);
        const uint32_t* sUV = layout.stride + 3;
        const uint8_t* uv[4];
        for (int k = 0; k < 4; ++k)
            uv[k] = at(layout.base[3 + k], sUV[k]);
        const StrideIterator colorIt{const_cast<uint8_t*>(at(layout.base[7], layout.stride[7])), layout.stride[7]};
        const bool byteColor = layout.byteColor;
        const bool floatColor = layout.floatColor;
        const Matrix4x4f& m = order.matrix;
        const float* rgb = linearColorSpace ? table.linear : table.gamma;
        ColorRGBA32 lastSource(255, 255, 255, 255), tinted(255, 255, 255, 255);

        for (uint32_t j = 0; j < n; ++j)
        {
            Vector3f p(0, 0, 0);
            if (pos != nullptr)
                std::memcpy(&p, pos + size_t(j) * sPos, sizeof(p));
            const Vector3f placed = m.MultiplyPoint3(p);
            Put(out, &placed.x, 3);
            if (normals)
            {
                if (nrm != nullptr)
                {
                    Vector3f v;
                    std::memcpy(&v, nrm + size_t(j) * sNormal, sizeof(v));
                    const Vector3f turned = m.MultiplyVector3(v);
                    Put(out, &turned.x, 3);
                }
                else
                    Put(out, kNormal, 3);
            }
            if (tangents)
            {
                if (tan != nullptr)
                {
                    float t[4];
                    std::memcpy(t, tan + size_t(j) * sTangent, sizeof(t));
                    const Vector3f turned = m.MultiplyVector3(Vector3f(t[0], t[1], t[2]));
                    const float value[4] = {turned.x, turned.y, turned.z, t[3]};
                    Put(out, value, 4);
                }
                else
                    Put(out, kTangent, 4);
            }
            ColorRGBA32 source(255, 255, 255, 255);
            if (byteColor)
                std::memcpy(&source, colorIt.pointer + size_t(j) * colorIt.stride, 4);
            else if (floatColor)
            {
                ColorRGBAf f;
                std::memcpy(&f, colorIt.pointer + size_t(j) * colorIt.stride, sizeof(f));
                ConvertColorRGBAfToColorRGBA(source, f);
            }
            // Elements mostly have one colour on all their vertices.
            if (j == 0 || source != lastSource)
            {
                lastSource = source;
                tinted = ColorRGBA32(ColorRGBAf(rgb[source.r] * order.color.r, rgb[source.g] * order.color.g,
                                                rgb[source.b] * order.color.b, table.gamma[source.a] * order.color.a));
            }
            std::memcpy(out, &tinted, 4);
            out += 4;
            for (int k = 0; k < 4; ++k)
                if (k == 0 || extraUV[k - 1])
                    CopyOrDefault(out, uv[k], sUV[k], j, kZero, 2);
        }

        // A mesh shorter than its submesh claims: the rest stays zero so later orders keep their place.
        const size_t missing = size_t(order.vertexCount - n) * stride;
        if (missing != 0)
        {
            std::memset(out, 0, missing);
            out += missing;
        }

        const uint32_t indexSize = mesh.GetIndexSize();
        const uint32_t available = static_cast<uint32_t>(mesh.indexBuffer.size());
        const int32_t shift = static_cast<int32_t>(written) - order.drawBaseVertex;
        for (uint32_t j = 0; j < order.indexCount; ++j)
        {
            const size_t at = size_t(order.firstIndexByte) + size_t(j) * indexSize;
            uint32_t source = first;
            if (at + indexSize <= available)
            {
                if (indexSize == 4)
                    std::memcpy(&source, mesh.indexBuffer.data() + at, 4);
                else
                {
                    uint16_t s16;
                    std::memcpy(&s16, mesh.indexBuffer.data() + at, 2);
                    source = s16;
                }
            }
            if (source < first || source - first >= n)
                source = first;
            indexOut[indexWritten + j] = static_cast<uint16_t>(static_cast<int32_t>(source - first) + shift);
        }
        indexWritten += order.indexCount;
        written += order.vertexCount;
    }
}
