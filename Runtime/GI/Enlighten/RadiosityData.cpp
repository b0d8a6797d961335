/*
 * Makes, hands out and frees the working buffers of one GI system, and frees its loaded data. The
 * getters share WithBuffers, which calls CreateDynamicBuffers when the wanted buffer is missing;
 * that call tries to make the whole set, not just one. It depends on the core, the material data
 * and the input workspace having been loaded first. The struct has no destructor, so its owner
 * must call Release before dropping it.
 */
#include "Runtime/GI/Enlighten/RadiosityData.h"
#include <cstring>
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/GeoRGBXTexture.h"
#include "Platform/GIKit/KitRecordReaders.h"
#include "Platform/GIKit/KitSystemFunctions.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GI/Enlighten/GIChartMap.h"

namespace
{
// A size query that reports an error gives no buffer.
void* MakeBuffer(int64_t size, const char* tag)
{
    if (size <= 0)
        return nullptr;
    return Geo::AlignedMalloc(size_t(size), 16, tag);
}

template <class Pointer>
void FreeKitMemory(Pointer*& pointer, const char* tag)
{
    Geo::AlignedFree(pointer, tag);
    pointer = nullptr;
}

template <class Made>
Made* WithBuffers(RadiosityData& data, Made* RadiosityData::*member)
{
    if (data.*member == nullptr && !data.CreateDynamicBuffers())
        return nullptr;
    return data.*member;
}
} // namespace

uint8_t* RadiosityData::GetAlbedoTextureData()
{
    return WithBuffers(*this, &RadiosityData::albedoTextureData);
}

uint8_t* RadiosityData::GetEmissiveTextureData()
{
    return WithBuffers(*this, &RadiosityData::emissiveTextureData);
}

void* RadiosityData::GetAlbedoBuffer()
{
    return WithBuffers(*this, &RadiosityData::albedoBuffer);
}

void* RadiosityData::GetEmissiveBuffer()
{
    return WithBuffers(*this, &RadiosityData::emissiveBuffer);
}

void* RadiosityData::GetDynamicMaterialWorkspace()
{
    return WithBuffers(*this, &RadiosityData::dynamicMaterialWorkspace);
}

bool RadiosityData::GetOutputSize(int32_t& width, int32_t& height) const
{
    if (systemCore == nullptr)
        return false;
    if (Enlighten::GetTextureSize(systemCore, 1, width, height))
        return true;
    // Negative sizes fail the "greater than 0" test in CreateDynamicBuffers, so no texel arrays
    // are made for a rejected core.
    width = -1;
    height = -1;
    return false;
}

// True only when all five buffers exist. After a failure the ones that were made stay, and a later
// call makes the missing kit buffers without touching the others.
bool RadiosityData::CreateDynamicBuffers()
{
    if (systemCore == nullptr || materialData == nullptr || inputWorkspace == nullptr)
        return false;
    if (dynamicMaterialWorkspace == nullptr)
    {
        const int64_t size = Enlighten::CalcDynamicMaterialWorkspaceSize(materialData);
        void* memory = MakeBuffer(size, "dynamicMaterialWorkspaceSize 16");
        dynamicMaterialWorkspace = Enlighten::CreateDynamicMaterialWorkspace(materialData, memory);
        // The member is null here, so Release could not find this block; it has to be freed while
        // the local pointer still holds it.
        if (dynamicMaterialWorkspace == nullptr)
            Geo::AlignedFree(memory, "dynamicMaterialWorkspace");
    }
    if (albedoBuffer == nullptr)
    {
        void* memory = MakeBuffer(Enlighten::CalcAlbedoBufferSize(inputWorkspace), "albedoBuffersSize 16");
        albedoBuffer = Enlighten::CreateAlbedoBuffer(inputWorkspace, memory);
        if (albedoBuffer == nullptr)
            Geo::AlignedFree(memory, "albedoBuffer");
    }
    if (emissiveBuffer == nullptr)
    {
        void* memory = MakeBuffer(Enlighten::CalcEmissiveBufferSize(inputWorkspace), "emissiveBuffersSize 16");
        emissiveBuffer = Enlighten::CreateEmissiveBuffer(inputWorkspace, memory);
        if (emissiveBuffer == nullptr)
            Geo::AlignedFree(memory, "emissiveBuffer");
    }
    int32_t width = 0;
    int32_t height = 0;
    // Unlike the three kit buffers, the texel arrays are remade on each call that gets this far,
    // so pointers to them from earlier getters are no longer valid and their contents start again
    // at zero.
    FreeKitMemory(albedoTextureData, "albedoTextureData");
    FreeKitMemory(emissiveTextureData, "emissiveTextureData");
    if (GetOutputSize(width, height) && width > 0 && height > 0)
    {
        // Widened before multiplying, so large sizes don't overflow 32 bits. A 32 x 16 result has
        // 512 texels: 2048 bytes of albedo at 4 bytes each and 4096 bytes of emission at 8.
        const int64_t texels = int64_t(width) * height;
        albedoTextureData = static_cast<uint8_t*>(MakeBuffer(texels * 4, "width * height * sizeA 16"));
        emissiveTextureData = static_cast<uint8_t*>(MakeBuffer(texels * 8, "width * height * sizeE 16"));
        // Cleared so that texels no update has written yet read as black without emission.
        if (albedoTextureData != nullptr)
            std::memset(albedoTextureData, 0, size_t(texels) * 4);
        if (emissiveTextureData != nullptr)
            std::memset(emissiveTextureData, 0, size_t(texels) * 8);
    }
    return dynamicMaterialWorkspace != nullptr && albedoBuffer != nullptr && emissiveBuffer != nullptr &&
           albedoTextureData != nullptr && emissiveTextureData != nullptr;
}

// Each kind of data goes back to the allocator it came from: the kit's own free functions, the GI
// label, or the kit's aligned memory. The pointers are cleared so that the getters don't return
// freed memory. buffersReadByCommand is not looked at, so the command that reads the buffers must
// have finished before this call.
void RadiosityData::Release()
{
    Enlighten::FreeInputWorkspace(inputWorkspace);
    inputWorkspace = nullptr;
    Enlighten::FreeVisibilityData(visibilityData);
    visibilityData = nullptr;
    Enlighten::FreeRadSystemCore(systemCore);
    systemCore = nullptr;
    Enlighten::FreeClusterAlbedoWorkspaceMaterialData(materialData);
    materialData = nullptr;
    // Made by the loader under the GI label; its destructor frees the texels.
    VZ_DELETE(rgbxTexture, kMemGI);
    rgbxTexture = nullptr;
    VZ_DELETE(chartMap, kMemGI);
    chartMap = nullptr;
    FreeKitMemory(dynamicMaterialWorkspace, "dynamicMaterialWorkspace");
    FreeKitMemory(albedoBuffer, "albedoBuffer");
    FreeKitMemory(emissiveBuffer, "emissiveBuffer");
    FreeKitMemory(albedoTextureData, "albedoTextureData");
    FreeKitMemory(emissiveTextureData, "emissiveTextureData");
}
