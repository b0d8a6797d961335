#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Jobs/JobFence.h"

class SharedMeshData;

// The inputs of one skinned deformation in one 64-byte aligned block (kMemTempJobAlloc): a 192-byte
// header, then max(boneCount, 1) skin matrices, then the active blend-shape weights. Counted: the last
// ReleaseSkinMeshInfo waits for the fence, drops the mesh data and frees the block.
struct SkinMeshInfo
{
    static constexpr uint32_t kHeaderSize = 192;

    const void* boneWeights;
    int32_t bonesPerVertex;
    int32_t boneCount;
    int32_t vertexCount;
    float* skinMatrices;
    float* blendShapeWeights;
    int32_t blendShapeCount;
    const void* blendShapeData;
    JobFence fence;
    SharedMeshData* sharedMeshData;
    std::atomic<int32_t> referenceCount;

    static size_t GetAllocationSize(int32_t boneCount, int32_t blendShapeCount);
};
static_assert(sizeof(SkinMeshInfo) <= SkinMeshInfo::kHeaderSize, "the header fits before the matrices");

extern const char* const kSkinMeshInfoAlignmentMessage;
SkinMeshInfo* CreateSkinMeshInfo(int32_t boneCount, int32_t blendShapeCount);
// Null is accepted.
void ReleaseSkinMeshInfo(SkinMeshInfo* info);
