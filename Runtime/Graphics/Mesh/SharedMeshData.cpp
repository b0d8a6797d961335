#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include <cstring>

SharedMeshData::SharedMeshData(MemLabelId label)
    : ThreadSharedObject(label), indexBuffer(label), subMeshes(label), bindPoses(label), cachedWeights1(label),
      cachedWeights2(label), cachedWeights4(label), indexFormat(kIndexFormat16)
{
}

SharedMeshData::SharedMeshData(MemLabelId label, const SharedMeshData& other)
    : ThreadSharedObject(label), vertexData(other.vertexData), indexBuffer(label), subMeshes(label), bindPoses(label),
      cachedWeights1(label), cachedWeights2(label), cachedWeights4(label), indexFormat(other.indexFormat)
{
    indexBuffer.assign(other.indexBuffer.begin(), other.indexBuffer.end());
    subMeshes.assign(other.subMeshes.begin(), other.subMeshes.end());
    bindPoses.assign(other.bindPoses.begin(), other.bindPoses.end());
    cachedWeights1.assign(other.cachedWeights1.begin(), other.cachedWeights1.end());
    cachedWeights2.assign(other.cachedWeights2.begin(), other.cachedWeights2.end());
    cachedWeights4.assign(other.cachedWeights4.begin(), other.cachedWeights4.end());
}

uint32_t SharedMeshData::GetIndex(size_t i) const
{
    if (indexFormat == kIndexFormat32)
    {
        uint32_t v;
        std::memcpy(&v, indexBuffer.data() + i * 4, 4);
        return v;
    }
    uint16_t v;
    std::memcpy(&v, indexBuffer.data() + i * 2, 2);
    return v;
}

void SharedMeshData::ClearCachedBoneWeights()
{
    cachedWeights1.clear();
    cachedWeights2.clear();
}
