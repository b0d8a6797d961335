#pragma once
#include <cstdint>

namespace Enlighten
{
struct ClusterAlbedoWorkspaceMaterialData;

// A texture the runtime rendered for a system: albedo as four bytes per texel, emission as four
// half floats per texel.
struct InputTextureDescription
{
    const void* texels;
    int32_t width;
    int32_t height;
    int32_t rowBytes;
};

// The stand-in keeps one cluster per buffer: the albedo buffer's first four bytes hold the
// texture's mean colour (RGBA8), the emissive buffer's first eight its mean emission (four half
// floats) plus the dynamic colour the workspace holds. Every call is false on null or empty input.
bool InitialiseAlbedoBufferFromTexture(void* materialWorkspace, const ClusterAlbedoWorkspaceMaterialData* material,
                                       const InputTextureDescription& texture, int32_t samplesPerTexel,
                                       void* albedoBuffer);
bool InitialiseEmissiveBufferFromTexture(void* materialWorkspace, const ClusterAlbedoWorkspaceMaterialData* material,
                                         const InputTextureDescription& texture, int32_t samplesPerTexel,
                                         void* emissiveBuffer);
// Folds the workspace's dynamic materials into the buffers before they are handed to a solve.
bool UpdateAlbedoBuffer(void* materialWorkspace, const ClusterAlbedoWorkspaceMaterialData* material,
                        void* albedoBuffer);
bool UpdateEmissiveBuffer(void* materialWorkspace, const ClusterAlbedoWorkspaceMaterialData* material,
                          void* emissiveBuffer);

// Scratch memory the GUID look-ups of the two calls below need; -1 when the record has none.
int64_t CalcMaterialGuidsLookupWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* material);
// The materials whose GUID equals guid in every bit the mask keeps.
bool InitialiseMaterialEmissiveAsDynamic(void* materialWorkspace, const ClusterAlbedoWorkspaceMaterialData* material,
                                         const uint8_t guid[16], const uint8_t mask[16],
                                         const uint8_t instanceMask[16], void* lookupMemory);
bool SetMaterialEmissiveColour(void* materialWorkspace, const ClusterAlbedoWorkspaceMaterialData* material,
                               const uint8_t guid[16], const uint8_t mask[16], const uint8_t instanceMask[16],
                               const float linearColour[4], void* lookupMemory);

// What a solve reads of the buffers: the mean albedo in 0..1 and the emission (dynamic colour
// included).
bool GetAlbedoBufferMean(const void* albedoBuffer, float rgb[3]);
bool GetEmissiveBufferMean(const void* emissiveBuffer, float rgb[3]);
} // namespace Enlighten
