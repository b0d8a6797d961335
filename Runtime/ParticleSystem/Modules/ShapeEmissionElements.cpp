#include "Runtime/ParticleSystem/Modules/ShapeEmissionElements.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Graphics/Mesh/SharedMeshData.h"

namespace
{
const size_t kMaxBuckets = 50;

struct PositionReader
{
    const uint8_t* data;
    uint32_t stride;
    uint32_t count;

    void Read(uint32_t vertex, float out[3]) const
    {
        if (data == nullptr)
        {
            out[0] = out[1] = out[2] = 0.0f;
            return;
        }
        std::memcpy(out, data + size_t(vertex) * stride, 3 * sizeof(float));
    }
};

PositionReader MakePositionReader(const SharedMeshData& geometry)
{
    const VertexData& vertices = geometry.vertexData;
    PositionReader reader = {nullptr, 0, vertices.GetVertexCount()};
    const ChannelInfo& channel = vertices.GetChannel(kShaderChannelVertex);
    if (vertices.HasChannel(kShaderChannelVertex) && channel.format == kVertexFormatFloat &&
        (channel.dimension & 15u) >= 3 && vertices.GetData() != nullptr)
    {
        const StrideIterator it = vertices.MakeStrideIterator(kShaderChannelVertex);
        reader.data = it.pointer;
        reader.stride = it.stride;
    }
    return reader;
}

float Distance(const float a[3], const float b[3])
{
    const float x = b[0] - a[0], y = b[1] - a[1], z = b[2] - a[2];
    return std::sqrt(x * x + y * y + z * z);
}

float TriangleArea(const float a[3], const float b[3], const float c[3])
{
    const float e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float f[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float x = e[1] * f[2] - e[2] * f[1], y = e[2] * f[0] - e[0] * f[2], z = e[0] * f[1] - e[1] * f[0];
    return 0.5f * std::sqrt(x * x + y * y + z * z);
}

struct ElementWriter
{
    const PositionReader& positions;
    dynamic_array<EmissionElement>& elements;
    uint32_t ordinal;
    float total;

    void Segment(uint32_t a, uint32_t b)
    {
        if (a >= positions.count || b >= positions.count)
            return;
        float pa[3], pb[3];
        positions.Read(a, pa);
        positions.Read(b, pb);
        const float weight = Distance(pa, pb);
        elements.push_back(EmissionElement{weight, a, b, b, ordinal});
        total += weight;
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c)
    {
        if (a >= positions.count || b >= positions.count || c >= positions.count)
            return;
        float pa[3], pb[3], pc[3];
        positions.Read(a, pa);
        positions.Read(b, pb);
        positions.Read(c, pc);
        const float weight = TriangleArea(pa, pb, pc);
        elements.push_back(EmissionElement{weight, a, b, c, ordinal});
        total += weight;
    }
};
} // namespace

ShapeEmissionBuild BuildShapeEmissionElements(const SharedMeshData& geometry, int32_t subMesh,
                                              dynamic_array<EmissionElement>& elements)
{
    ShapeEmissionBuild build = {0.0f, 0, 0, false};
    elements.resize_uninitialized(0);
    const PositionReader positions = MakePositionReader(geometry);
    const size_t subMeshCount = geometry.subMeshes.size();
    const bool indexFormatKnown = geometry.indexFormat == kIndexFormat16 || geometry.indexFormat == kIndexFormat32;
    const uint32_t indexSize = geometry.indexFormat == kIndexFormat32 ? 4 : 2;
    const size_t bufferIndices = geometry.indexBuffer.size() / indexSize;
    ElementWriter writer = {positions, elements, 0, 0.0f};

    for (size_t s = 0; s < subMeshCount; ++s)
    {
        if (subMesh >= 0 && s != size_t(subMesh))
            continue;
        const SubMesh& record = geometry.subMeshes[s];
        writer.ordinal = build.selectedSubMeshes++;
        if (record.indexCount == 0)
        {
            for (uint32_t k = 1; k < positions.count; ++k)
                writer.Segment(k - 1, k);
            build.cornerCount = 2;
            continue;
        }
        const int32_t topology = record.topology;
        if (topology != kPrimitiveTriangles && topology != kPrimitiveTriangleStrip && topology != kPrimitiveLines &&
            topology != kPrimitiveLineStrip)
        {
            build.unsupported = true;
            elements.resize_uninitialized(0);
            return build;
        }
        build.cornerCount = topology == kPrimitiveLines || topology == kPrimitiveLineStrip ? 2 : 3;
        const size_t first = record.firstByte / indexSize;
        if (!indexFormatKnown || first >= bufferIndices)
            continue;
        const size_t count = std::min<size_t>(record.indexCount, bufferIndices - first);
        auto index = [&](size_t i) { return geometry.GetIndex(first + i); };
        switch (topology)
        {
            case kPrimitiveTriangles:
                for (size_t i = 0; i + 2 < count; i += 3)
                    writer.Triangle(index(i), index(i + 1), index(i + 2));
                break;
            case kPrimitiveTriangleStrip:
                for (size_t i = 0; i + 2 < count; ++i)
                {
                    const uint32_t a = index(i), b = index(i + 1), c = index(i + 2);
                    if (a == b || b == c || a == c)
                        continue;
                    if ((i & 1) == 0)
                        writer.Triangle(a, b, c);
                    else
                        writer.Triangle(b, a, c);
                }
                break;
            case kPrimitiveLines:
                for (size_t i = 0; i + 1 < count; i += 2)
                    writer.Segment(index(i), index(i + 1));
                break;
            default:
                for (size_t i = 0; i + 1 < count; ++i)
                    if (index(i) != index(i + 1))
                        writer.Segment(index(i), index(i + 1));
                break;
        }
    }
    build.totalWeight = writer.total;
    return build;
}

void BuildShapeEmissionBuckets(const dynamic_array<EmissionElement>& elements, float totalWeight,
                               dynamic_array<ShapeEmissionBucket>& buckets)
{
    const size_t bucketCount = std::min(elements.size(), kMaxBuckets);
    buckets.resize_uninitialized(bucketCount);
    if (bucketCount == 0)
        return;
    const float share = totalWeight / static_cast<float>(bucketCount);
    size_t k = 0;
    float sum = 0.0f;
    for (size_t i = 0; i < bucketCount; ++i)
    {
        const float target = share * static_cast<float>(i);
        while (k < elements.size() && sum + elements[k].weight <= target)
            sum += elements[k++].weight;
        buckets[i] = ShapeEmissionBucket{sum, static_cast<uint32_t>(k)};
    }
}

uint32_t FindShapeEmissionElement(const EmissionElement* elements, size_t count, const ShapeEmissionBucket* buckets,
                                  size_t bucketCount, float totalWeight, float c, float& fraction)
{
    fraction = 0.0f;
    const float target = c * totalWeight;
    float sum = 0.0f;
    size_t start = 0;
    if (bucketCount != 0)
    {
        const float scaled = std::nearbyint(c * static_cast<float>(bucketCount));
        const size_t b = scaled > 0.0f ? std::min(static_cast<size_t>(scaled), bucketCount - 1) : 0;
        sum = buckets[b].cumulativeWeight;
        start = std::min<size_t>(buckets[b].element, count);
    }
    if (sum <= target)
    {
        for (size_t j = start; j < count; ++j)
        {
            sum += elements[j].weight;
            if (target <= sum)
            {
                fraction = elements[j].weight > 0.0f ? (target - (sum - elements[j].weight)) / elements[j].weight : 0.0f;
                return static_cast<uint32_t>(j);
            }
        }
    }
    else
    {
        for (size_t j = start; j-- > 0;)
        {
            sum -= elements[j].weight;
            if (target > sum)
            {
                fraction = elements[j].weight > 0.0f ? (target - sum) / elements[j].weight : 0.0f;
                return static_cast<uint32_t>(j);
            }
        }
    }
    return 0;
}
