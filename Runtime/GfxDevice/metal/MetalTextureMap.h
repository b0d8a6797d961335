#pragma once
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Format/TextureFormat.h"

#include <cstdint>
#include <memory>

class MTLTexture;

// What the Metal device keeps per texture ID: the texture, a multisampled surface's resolve texture and
// the sampling parameters last set. The six bytes from filter to flags are the sampler key.
struct MetalTextureEntry
{
    std::shared_ptr<MTLTexture> texture;
    std::shared_ptr<MTLTexture> secondTexture;
    uint8_t filter = 0;
    uint8_t wrapU = 0, wrapV = 0, wrapW = 0;
    uint8_t aniso = 0;
    // Bit 0: the texture has mip maps.
    uint8_t flags = 0;
    // Bit 0: the native object was handed out.
    uint8_t nativeFlags = 0;
};

// The process-wide table from texture ID (below 0x100000) to entry. Stores lock; reads do not.
class MetalTextureMap
{
public:
    enum
    {
        kMaxID = 0xFFFFF
    };

    // The entry of an ID; null without one. Out-of-range IDs are reported naming `what`.
    static MetalTextureEntry* Lookup(uint32_t id, const char* what = "GetResource");
    // Creates the texture and uploads `data`: `sliceBytes` apart per slice (0 for one slice), each slice
    // its levels one after another. Refused with an error when the data is shorter than that.
    static bool CreateTexture(uint32_t id, int32_t dimension, TextureFormat format, const uint8_t* data, uint32_t dataSize,
                              uint32_t sliceBytes, int32_t width, int32_t height, int32_t depth, int32_t mipCount,
                              int32_t colorSpace);
    static void UploadSubRect(uint32_t id, const uint8_t* data, uint32_t dataSize, int32_t x, int32_t y, int32_t width,
                              int32_t height, TextureFormat format);
    static void Register(uint32_t id, const std::shared_ptr<MTLTexture>& texture);
    // The resolve texture of an ID that has an entry.
    static void Set(uint32_t id, const std::shared_ptr<MTLTexture>& texture);
    static void Unregister(uint32_t id);
    static void SetSamplerParams(uint32_t id, const GfxSamplerSettings& settings);
    static std::shared_ptr<MTLTexture> GetNativeTexture(uint32_t id);
    // Drops every entry; the device does this when it goes.
    static void Clear();
};
