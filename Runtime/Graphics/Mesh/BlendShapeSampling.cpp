/*
 * Turns channel weights into a short list of weighted frames and adds those frames' offsets to
 * four sampled vertices. ApplyBlendShapesToSampledVertices first calls
 * ComputeBlendShapeFrameWeights, then runs ApplyFrame once per listed frame, so contributions add
 * up on top of what the caller put in positions and normals. The mesh data is only read, and
 * channels or shapes whose ranges do not fit the arrays are skipped.
 */
#include "Runtime/Graphics/Mesh/BlendShapeSampling.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Graphics/Mesh/BlendShapeData.h"

namespace
{
void AddFrame(dynamic_array<BlendShapeFrameWeight>& out, uint32_t shape, float weight)
{
    BlendShapeFrameWeight f;
    f.shape = shape;
    f.weight = weight;
    out.push_back(f);
}

void ApplyFrame(const BlendShapeData& data, const BlendShapeFrameWeight& frame, bool wantNormals,
                const uint32_t vertexIndices[4], float positions[12], float normals[12])
{
    // frame.shape needs no check here: ComputeBlendShapeFrameWeights lists frames below the shape
    // count.
    const MeshBlendShape& shape = data.shapes[frame.shape];
    // Stored data may name vertices past the array; such a shape contributes nothing.
    if (shape.firstVertex > data.vertices.size() || shape.vertexCount > data.vertices.size() - shape.firstVertex)
        return;
    const BlendShapeVertex* first = data.vertices.data() + shape.firstVertex;
    const BlendShapeVertex* last = first + shape.vertexCount;
    const bool normalsToo = wantNormals && shape.hasNormals && normals != nullptr;
    for (int i = 0; i < 4; ++i)
    {
        const uint32_t v = vertexIndices[i];
        const BlendShapeVertex* it =
            std::lower_bound(first, last, v, [](const BlendShapeVertex& a, uint32_t index) { return a.index < index; });
        // A shape may store just some of the vertices; one it lacks stays where it is.
        if (it == last || it->index != v)
            continue;
        positions[i] += it->vertex.x * frame.weight;
        positions[4 + i] += it->vertex.y * frame.weight;
        positions[8 + i] += it->vertex.z * frame.weight;
        if (normalsToo)
        {
            normals[i] += it->normal.x * frame.weight;
            normals[4 + i] += it->normal.y * frame.weight;
            normals[8 + i] += it->normal.z * frame.weight;
        }
    }
}
} // namespace

void ComputeBlendShapeFrameWeights(const BlendShapeData& data, const float* channelWeights, uint32_t weightCount,
                                   float minWeight, float maxWeight, dynamic_array<BlendShapeFrameWeight>& out)
{
    const uint32_t count = std::min<uint32_t>(weightCount, static_cast<uint32_t>(data.channels.size()));
    out.reserve(count);
    // A frame needs both a shape and a full weight, so the shorter array sets the limit.
    const uint32_t frameTotal = static_cast<uint32_t>(std::min(data.shapes.size(), data.fullWeights.size()));
    for (uint32_t c = 0; c < count; ++c)
    {
        const MeshBlendShapeChannel& channel = data.channels[c];
        // The count is compared with what is left after frameIndex, since a sum could wrap around.
        if (channel.frameIndex < 0 || channel.frameCount <= 0 ||
            static_cast<uint32_t>(channel.frameIndex) > frameTotal ||
            static_cast<uint32_t>(channel.frameCount) > frameTotal - static_cast<uint32_t>(channel.frameIndex))
            continue;
        const uint32_t f0 = static_cast<uint32_t>(channel.frameIndex);
        const int32_t n = channel.frameCount;
        const float* full = data.fullWeights.data() + f0;
        const float w = std::max(channelWeights[c], minWeight);
        if (w < full[0] || n == 1)
        {
            // Below the first frame the weight scales it from zero: 25 against a full weight of
            // 100 gives 0.25, before the limits.
            const float r = std::min(std::max(w / full[0], minWeight), maxWeight);
            if (std::fabs(r) > 1e-6f)
                AddFrame(out, f0, r);
            continue;
        }
        // Finds the segment around w, stopping at the last one. With full weights 30, 60 and 100
        // and w at 80, j ends at 1 and t is 20 / 40, so frames 1 and 2 get 0.5 each.
        int32_t j = 0;
        while (j + 1 < n - 1 && full[j + 1] < w)
            ++j;
        const float t = (w - full[j]) / (full[j + 1] - full[j]);
        // Past the last full weight t exceeds 1: the earlier frame drops out and the last one
        // grows up to maxWeight.
        if (t < 0.999999f)
            AddFrame(out, f0 + j, 1.0f - t);
        if (t > 1e-6f)
            AddFrame(out, f0 + j + 1, std::min(t, maxWeight));
    }
}

void ApplyBlendShapesToSampledVertices(const BlendShapeData& data, const float* channelWeights, uint32_t weightCount,
                                       float minWeight, float maxWeight, bool wantNormals,
                                       const uint32_t vertexIndices[4], float positions[12], float normals[12])
{
    dynamic_array<BlendShapeFrameWeight> frames(kMemTempAlloc);
    ComputeBlendShapeFrameWeights(data, channelWeights, weightCount, minWeight, maxWeight, frames);
    for (const BlendShapeFrameWeight& frame : frames)
        ApplyFrame(data, frame, wantNormals, vertexIndices, positions, normals);
}
