#pragma once
#include <cstdint>

namespace Enlighten
{
struct ClusterAlbedoWorkspaceMaterialData;
struct InputWorkspace;
struct RadSystemCore;

// The output texture size of a system, each dimension shifted right by shift. False for a null core
// or one whose size is not within 1..4096.
bool GetTextureSize(const RadSystemCore* core, int32_t shift, int32_t& width, int32_t& height);

// Sizes of the working memory the material functions need; -1 when the record cannot have one.
int64_t CalcDynamicMaterialWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* material);
int64_t CalcAlbedoBufferSize(const InputWorkspace* workspace);
int64_t CalcEmissiveBufferSize(const InputWorkspace* workspace);

// Lay the working structure out in memory of at least the size asked above; null on bad input.
void* CreateDynamicMaterialWorkspace(const ClusterAlbedoWorkspaceMaterialData* material, void* memory);
void* CreateAlbedoBuffer(const InputWorkspace* workspace, void* memory);
void* CreateEmissiveBuffer(const InputWorkspace* workspace, void* memory);

// The points an input workspace lights, 16 bytes each in its first block: a position of three
// floats and a word the stand-in leaves unused.
struct InputWorkspaceDebugPoint
{
    float position[3];
    // RGBA; filled by the lit query only.
    float litColour[4];
};
// A copy of a system's input lighting (UpdateManager::CopyInputLightingBuffer): pointCount RGBA
// floats follow the header. Freed by its receiver with the tag "inputBuffer".
struct InputLightingBuffer
{
    int32_t pointCount;
    int32_t reserved[3];
    float* Colours() { return reinterpret_cast<float*>(this + 1); }
    const float* Colours() const { return reinterpret_cast<const float*>(this + 1); }
};

// -1 without a workspace.
int32_t GetNumberOfPointsInInputWorkspace(const InputWorkspace* workspace);
// False for an index outside the workspace's points.
bool GetInputWorkspaceDebugPoint(const InputWorkspace* workspace, InputWorkspaceDebugPoint* point, int32_t index);
// The point with the colour the lighting copy holds for it; false also for a copy of another size.
bool GetInputWorkspaceLitDebugPoint(const InputWorkspace* workspace, InputWorkspaceDebugPoint* point, int32_t index,
                                    const InputLightingBuffer* lighting);
} // namespace Enlighten
