/*
 * Allocates and frees the single block that carries one skinning job's inputs. Creation hands out
 * one reference and points the matrix and weight fields into the block itself, so they need no
 * freeing of their own.
 */
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Logging/LogAssert.h"

const char* const kSkinMeshInfoAlignmentMessage = "cachedPose should be cache line aligned";

namespace
{
constexpr size_t kCacheLine = 64;
constexpr size_t kMatrixSize = 64;

void ReleaseCounted(SkinMeshInfo* info)
{
    if (info->referenceCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // Whoever drops the last reference waits here first, since work behind the fence may still use
    // the block and the mesh data.
    SyncFence(info->fence);
    if (info->sharedMeshData != nullptr)
        Mesh::ReleaseSharedBlock(info->sharedMeshData);
    info->~SkinMeshInfo();
    FreeWithLabel(info, kMemTempJobAlloc);
}
} // namespace

size_t SkinMeshInfo::GetAllocationSize(int32_t boneCount, int32_t blendShapeCount)
{
    // Three bones and five shapes need 192 + 3 * 64 + 5 * 4 = 404 bytes; without bones one matrix
    // is still reserved.
    return kHeaderSize + kMatrixSize * static_cast<size_t>(std::max(boneCount, 1)) +
           sizeof(float) * static_cast<size_t>(std::max(blendShapeCount, 0));
}

SkinMeshInfo* CreateSkinMeshInfo(int32_t boneCount, int32_t blendShapeCount)
{
    const size_t size = SkinMeshInfo::GetAllocationSize(boneCount, blendShapeCount);
    uint8_t* block = static_cast<uint8_t*>(MallocWithLabel(size, kMemTempJobAlloc, kCacheLine, __FILE__, __LINE__));
    // Only the header is cleared; the caller fills the matrices and weights.
    std::memset(block, 0, SkinMeshInfo::kHeaderSize);
    SkinMeshInfo* info = new (block) SkinMeshInfo();
    info->referenceCount.store(1, std::memory_order_relaxed);
    info->skinMatrices = reinterpret_cast<float*>(block + SkinMeshInfo::kHeaderSize);
    if ((reinterpret_cast<uintptr_t>(block) & (kCacheLine - 1)) != 0)
        ErrorString(kSkinMeshInfoAlignmentMessage);
    // This offset must agree with the order and sizes in GetAllocationSize.
    if (blendShapeCount != 0)
        info->blendShapeWeights = reinterpret_cast<float*>(block + SkinMeshInfo::kHeaderSize +
                                                           kMatrixSize * static_cast<size_t>(std::max(boneCount, 1)));
    return info;
}

void ReleaseSkinMeshInfo(SkinMeshInfo* info)
{
    if (info != nullptr)
        ReleaseCounted(info);
}
