/*
 * Places updaters in kit memory and computes the format code, row pitch and texel address that
 * describe one output's place in an atlas.
 */
#include "Runtime/GI/Enlighten/VuruzGPUTextureUpdater.h"
#include <new>
#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/Graphics/Format/TextureFormat.h"

VuruzGPUTextureUpdater* VuruzGPUTextureUpdater::Create(int32_t formatCode, int32_t rowPitch, int32_t width,
                                                       int32_t height, void* data, int32_t colorSpace,
                                                       int32_t outputIndex)
{
    void* memory = Geo::AlignedMalloc(sizeof(VuruzGPUTextureUpdater), 8, "VuruzGPUTextureUpdater");
    if (memory == nullptr)
        return nullptr;
    return new (memory) VuruzGPUTextureUpdater(formatCode, rowPitch, width, height, data, colorSpace, outputIndex);
}

void VuruzGPUTextureUpdater::Release()
{
    // The object was built by placement new, so the destructor is called directly and the block
    // goes back to the allocator it came from.
    this->~VuruzGPUTextureUpdater();
    Geo::AlignedFree(this, "VuruzGPUTextureUpdater this");
}

int32_t GetGIOutputFormatCode(int32_t outputIndex, int32_t engineFormat)
{
    return outputIndex == 0 && engineFormat == kTexFormatRGB9e5Float ? Enlighten::kGpuTextureFormatRGB9E5
                                                                     : Enlighten::kGpuTextureFormatRGBM;
}

int32_t GetGIOutputRowPitch(int32_t atlasSize, int32_t engineFormat)
{
    return atlasSize * int32_t(GetBytesPerPixel(TextureFormat(engineFormat)));
}

uint8_t* GetGIOutputTexel(uint8_t* atlasPixels, int32_t rowPitch, int32_t offsetX, int32_t offsetY,
                          int32_t engineFormat)
{
    // The pitch is the whole atlas's, not the system's: in a 1024-texel atlas at 4 bytes each it
    // is 4096, so offset (2, 3) lies 3 * 4096 + 2 * 4 = 12296 bytes in.
    return atlasPixels + size_t(offsetY) * size_t(rowPitch) +
           size_t(offsetX) * GetBytesPerPixel(TextureFormat(engineFormat));
}
