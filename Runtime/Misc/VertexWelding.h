#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

// The eight attribute floats of a welded vertex: the first four (a normal and a sign, say) match
// within 1e-6, the last four (texture coordinates) only with identical bits.
struct WeldVertexAttributes
{
    float values[8];
};

// Merges vertices with equal positions (and matching attributes when given), keeping the first of
// each kind in order: positions and attributes are compacted in place, every index is rewritten to
// its vertex's new place, and remap (when given) receives the new index of every old vertex.
// attributes, when given, holds one entry per position. True when any vertex was merged.
bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<WeldVertexAttributes>* attributes,
                  dynamic_array<uint32_t>& indices, dynamic_array<uint32_t>* remap = nullptr);
