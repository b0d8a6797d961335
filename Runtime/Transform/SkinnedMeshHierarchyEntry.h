#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class Transform;

// A cached copy of one bone hierarchy: local values per transform (translation, rotation quaternion,
// scale; three rows of four floats each) with parent links, parents always before their children.
struct SkinnedMeshHierarchyEntry
{
    SkinnedMeshHierarchyEntry()
        : key(0), valid(0), transformCount(0), boneCapacity(0), transformData(kMemDefault), parentIndices(kMemDefault),
          transformOffsets(kMemDefault), boneToTransform(kMemDefault), rootTransform(nullptr)
    {
    }

    // Instance id of the game object at the root of the hierarchy: the hash key.
    int32_t key;
    uint8_t valid;
    uint32_t transformCount;
    uint32_t boneCapacity;
    dynamic_array<float> transformData;
    // Transform 0 is the root.
    dynamic_array<int32_t> parentIndices;
    // Offset in floats of each transform's twelve floats in transformData.
    dynamic_array<uint32_t> transformOffsets;
    dynamic_array<int32_t> boneToTransform;
    // The root's transform, whose change interest the entry holds.
    Transform* rootTransform;
};
