#pragma once
#include <cstdint>

struct GIChartMap;
namespace Geo
{
class GeoRGBXTexture;
}
namespace Enlighten
{
struct ClusterAlbedoWorkspaceMaterialData;
struct InputWorkspace;
struct RadSystemCore;
struct VisibilityData;
} // namespace Enlighten

// One system's loaded GI data and the working buffers its albedo and emission updates fill. Owns
// everything it points to; Release frees it all.
struct RadiosityData
{
    Enlighten::InputWorkspace* inputWorkspace = nullptr;
    Enlighten::VisibilityData* visibilityData = nullptr;
    Enlighten::RadSystemCore* systemCore = nullptr;
    Enlighten::ClusterAlbedoWorkspaceMaterialData* materialData = nullptr;
    Geo::GeoRGBXTexture* rgbxTexture = nullptr;
    GIChartMap* chartMap = nullptr;
    // RGBA, 8 bits per channel, at half the output size.
    uint8_t* albedoTextureData = nullptr;
    // RGBA, 16-bit float per channel, at half the output size.
    uint8_t* emissiveTextureData = nullptr;
    void* dynamicMaterialWorkspace = nullptr;
    void* albedoBuffer = nullptr;
    void* emissiveBuffer = nullptr;
    // The kit's albedo command that reads both buffers; they must not change before it has run.
    uint64_t buffersReadByCommand = 0;

    // Each makes the working buffers on first use; null when they cannot be made.
    uint8_t* GetAlbedoTextureData();
    uint8_t* GetEmissiveTextureData();
    void* GetAlbedoBuffer();
    void* GetEmissiveBuffer();
    void* GetDynamicMaterialWorkspace();

    // Half the system core's output size. Without a core the outputs are untouched; a core the kit
    // rejects gives -1 for both.
    bool GetOutputSize(int32_t& width, int32_t& height) const;
    // Needs the system core, material data and input workspace; nothing is made without them.
    bool CreateDynamicBuffers();
    void Release();
};
