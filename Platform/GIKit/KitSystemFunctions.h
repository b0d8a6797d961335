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
} // namespace Enlighten
