/*
 * Works out buffer sizes from loaded records, prepares memory for them and reads back points for
 * debugging. Each Create function clears memory the caller supplies and returns that same pointer,
 * using the matching Calc function for the size, so the caller must have allocated at least that
 * many bytes. Sizes and point counts use -1 for bad input, which the Create functions turn into
 * null.
 */
#include "Platform/GIKit/KitSystemFunctions.h"
#include <cstring>
#include "Platform/GIKit/KitRecords.h"

namespace Enlighten
{
namespace
{
constexpr int32_t kMaxOutputSize = 4096;

// One texel of albedo or emission per 16 bytes of the workspace's first block: the stand-in's own
// rule, enough to give each system buffers that follow its data.
int64_t TexelsOf(const InputWorkspace* workspace)
{
    if (workspace == nullptr || workspace->blocks[0].m_Length < 0)
        return -1;
    // The extra texel keeps a buffer from being empty: 40 bytes give 2 + 1 = 3 texels, so 12 bytes
    // of albedo and 24 of emission.
    return workspace->blocks[0].m_Length / 16 + 1;
}
// Working memory starts cleared; null for a failed size query or no memory.
void* Cleared(void* memory, int64_t size)
{
    if (size < 0 || memory == nullptr)
        return nullptr;
    // The zeroes matter to the material functions, which read a zero flag in the workspace as not
    // dynamic.
    std::memset(memory, 0, size_t(size));
    return memory;
}
} // namespace

bool GetTextureSize(const RadSystemCore* core, int32_t shift, int32_t& width, int32_t& height)
{
    // 12 is the largest useful shift, as 4096 >> 12 is 1.
    if (core == nullptr || shift < 0 || shift > 12)
        return false;
    int32_t size[2];
    std::memcpy(size, core->header + 16, sizeof(size));
    if (size[0] < 1 || size[1] < 1 || size[0] > kMaxOutputSize || size[1] > kMaxOutputSize)
        return false;
    // Each side is halved shift times, rounding down: 256 x 64 at shift 2 gives 64 x 16. A side
    // shorter than 2^shift becomes 0.
    width = size[0] >> shift;
    height = size[1] >> shift;
    return true;
}

int64_t CalcDynamicMaterialWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* material)
{
    if (material == nullptr || material->blocks[0].m_Length < 0 || material->blocks[1].m_Length < 0)
        return -1;
    // The leading 16 bytes hold the dynamic emissive colour and its flag. Casting the first length
    // makes the whole sum 64-bit.
    return 16 + int64_t(material->blocks[0].m_Length) + material->blocks[1].m_Length;
}

int64_t CalcAlbedoBufferSize(const InputWorkspace* workspace)
{
    const int64_t texels = TexelsOf(workspace);
    return texels < 0 ? -1 : texels * 4;
}

int64_t CalcEmissiveBufferSize(const InputWorkspace* workspace)
{
    const int64_t texels = TexelsOf(workspace);
    return texels < 0 ? -1 : texels * 8;
}

void* CreateDynamicMaterialWorkspace(const ClusterAlbedoWorkspaceMaterialData* material, void* memory)
{
    return Cleared(memory, CalcDynamicMaterialWorkspaceSize(material));
}

void* CreateAlbedoBuffer(const InputWorkspace* workspace, void* memory)
{
    return Cleared(memory, CalcAlbedoBufferSize(workspace));
}

void* CreateEmissiveBuffer(const InputWorkspace* workspace, void* memory)
{
    return Cleared(memory, CalcEmissiveBufferSize(workspace));
}

int32_t GetNumberOfPointsInInputWorkspace(const InputWorkspace* workspace)
{
    if (workspace == nullptr || workspace->blocks[0].m_Length < 0)
        return -1;
    // A block read without its bytes holds no points.
    return workspace->blocks[0].m_DataStart != nullptr ? workspace->blocks[0].m_Length / 16 : 0;
}

bool GetInputWorkspaceDebugPoint(const InputWorkspace* workspace, InputWorkspaceDebugPoint* point, int32_t index)
{
    // This also covers a null workspace: its count is -1, so every non-negative index is refused
    // before the pointer is used.
    if (point == nullptr || index < 0 || index >= GetNumberOfPointsInInputWorkspace(workspace))
        return false;
    std::memcpy(point->position, static_cast<const uint8_t*>(workspace->blocks[0].m_DataStart) + size_t(index) * 16,
                sizeof(point->position));
    return true;
}

bool GetInputWorkspaceLitDebugPoint(const InputWorkspace* workspace, InputWorkspaceDebugPoint* point, int32_t index,
                                    const InputLightingBuffer* lighting)
{
    // The counts must match, so that an index valid for the workspace is also valid for the
    // lighting. The position is written only when both tests pass, so a false return leaves the
    // point untouched.
    if (lighting == nullptr || lighting->pointCount != GetNumberOfPointsInInputWorkspace(workspace) ||
        !GetInputWorkspaceDebugPoint(workspace, point, index))
        return false;
    std::memcpy(point->litColour, lighting->Colours() + size_t(index) * 4, sizeof(point->litColour));
    return true;
}
} // namespace Enlighten
