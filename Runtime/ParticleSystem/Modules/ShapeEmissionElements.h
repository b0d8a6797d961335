#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class SharedMeshData;

// A triangle, or a segment whose c repeats b, weighted by its area or length.
struct EmissionElement
{
    float weight;
    uint32_t a, b, c;
    // The element's sub-mesh among the selected ones.
    uint32_t subMeshOrdinal;
};

// A starting point of the weighted search: the weight of all elements before element.
struct ShapeEmissionBucket
{
    float cumulativeWeight;
    uint32_t element;
};

struct ShapeEmissionBuild
{
    float totalWeight;
    int32_t cornerCount;
    uint32_t selectedSubMeshes;
    // A selected sub-mesh has a topology emission cannot use; the tables are left empty.
    bool unsupported;
};

// The elements of the selected sub-meshes (all, or only subMesh when it is at least 0). Indices
// past the vertex count drop their element; index ranges are cut to the index buffer.
ShapeEmissionBuild BuildShapeEmissionElements(const SharedMeshData& geometry, int32_t subMesh,
                                              dynamic_array<EmissionElement>& elements);
// min(element count, 50) buckets at equal shares of the total weight.
void BuildShapeEmissionBuckets(const dynamic_array<EmissionElement>& elements, float totalWeight,
                               dynamic_array<ShapeEmissionBucket>& buckets);
// The element holding the fraction c of the total weight, and how far into it the fraction lies.
uint32_t FindShapeEmissionElement(const EmissionElement* elements, size_t count, const ShapeEmissionBucket* buckets,
                                  size_t bucketCount, float totalWeight, float c, float& fraction);
