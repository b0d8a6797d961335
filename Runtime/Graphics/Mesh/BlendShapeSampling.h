#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class BlendShapeData;

// One blend-shape frame with the weight it is applied with.
struct BlendShapeFrameWeight
{
    uint32_t shape;
    float weight;
};

// Turns channel weights into weighted frames, interpolating between in-between frames. Only the
// first min(weightCount, channel count) weights are used.
void ComputeBlendShapeFrameWeights(const BlendShapeData& data, const float* channelWeights, uint32_t weightCount,
                                   float minWeight, float maxWeight, dynamic_array<BlendShapeFrameWeight>& out);

// Adds the blended offsets to four sampled vertices. Positions and normals are structure of arrays:
// x0..x3, y0..y3, z0..z3. Tangents are left alone. Reads the mesh's data only, so any thread may call.
void ApplyBlendShapesToSampledVertices(const BlendShapeData& data, const float* channelWeights, uint32_t weightCount,
                                       float minWeight, float maxWeight, bool wantNormals,
                                       const uint32_t vertexIndices[4], float positions[12], float normals[12]);
