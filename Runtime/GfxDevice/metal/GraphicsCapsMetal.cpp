/*
 * Works out what the Metal device can do and writes it to the engine's general caps and to one
 * static Metal-specific table. Initialisation needs gMetalDevice to be set already; it resets the
 * Metal table, derives limits and switches from feature sets, device name, OS number and framework
 * declarations, then fills the format tables. Legacy format support is expanded into usage bits
 * per graphics format, and these are corrected afterwards, so the order of the steps matters.
 * Other code reads the static table through one accessor and changes it through another.
 */
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"

#include "Platform/Metal/MetalBundle.h"
#include "Platform/Metal/MetalDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Logging/LogAssert.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace
{
GraphicsCapsMetal s_CapsMetal;

// The name is taken by value because it is lowercased in place; the vendor string must already be
// lower case. The unsigned char parameter matters, as tolower is undefined for negative values
// other than EOF.
bool NameContains(std::string name, const char* vendor)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name.find(vendor) != std::string::npos;
}

// Both ends are included, so 30 to 34 writes five entries. A false value clears the range rather
// than leaving it alone.
void MarkRange(uint8_t* table, int first, int last, bool value)
{
    for (int i = first; i <= last; ++i)
        table[i] = value ? 1 : 0;
}
} // namespace

const GraphicsCapsMetal& GetGraphicsCapsMetal()
{
    return s_CapsMetal;
}

GraphicsCapsMetal& GetGraphicsCapsMetalForUpdate()
{
    return s_CapsMetal;
}

void InitMetalGraphicsCaps(GraphicsCaps& caps)
{
    MTLDevice& device = *gMetalDevice;
    MetalShell* shell = GetMetalShell();
    GraphicsCapsMetal& metal = s_CapsMetal;
    // Starting from a fresh object keeps a second initialisation from inheriting switches that are
    // only set under a condition, such as command buffer splitting.
    metal = GraphicsCapsMetal();

    const std::string& name = device.name();
    PrintfConsole("Initializing Metal device caps: %s\n", name.c_str());

    const bool f2 = device.supportsFeatureSet(kMetalFeatureSetGPUFamily2_v1);
    const bool f3 = device.supportsFeatureSet(kMetalFeatureSetGPUFamily3_v1);
    const bool f1v3 = device.supportsFeatureSet(kMetalFeatureSetGPUFamily1_v3);
    const bool f3v2 = device.supportsFeatureSet(kMetalFeatureSetGPUFamily3_v2);
    // Without a shell the number is 0, which counts as older than every version tested here:
    // memoryless targets are off, swapped stencil faces are on, and Intel devices lose 32-bit
    // indices.
    const int32_t os = shell != nullptr ? shell->GetOSVersionNumbers() : 0;

    metal.metalVendorAMD = NameContains(name, "amd");
    metal.metalVendorApple = NameContains(name, "apple");
    metal.metalVendorIntel = NameContains(name, "intel");
    metal.metalVendorNVIDIA = NameContains(name, "nvidia");

    caps.rendererName = name.c_str();
    caps.vendorName = "Apple";
    caps.driverName = "Metal";
    caps.fullVersionName = caps.driverName;
    caps.versionName = caps.driverName;
    caps.vendorId = 0;
    caps.deviceId = 0;

    metal.featureFlags = 0x10ceebu | (f2 ? 0x10u : 0u) | (f3v2 ? 0x30000u : 0u);
    caps.videoMemoryMB = shell != nullptr ? float(shell->GetGraphicsMemoryMB()) : 0.0f;
    caps.usesReverseZ = true;
    caps.reversedDepth = true;
    caps.maxAnisotropy = 16;
    caps.hasAnisoFilter = true;
    caps.maxTextureUnits = 31;
    caps.maxConstantBufferSize = 65536;
    // The first-family GPUs on the v3 feature set stop at 8192; everything else goes to 16384.
    const int32_t maxSize = f3 ? 16384 : (f1v3 ? 8192 : 16384);
    caps.maxTextureSize = maxSize;
    caps.maxCubemapSize = maxSize;
    caps.maxRenderTextureSize = maxSize;
    caps.maxTextureArraySlices = 2048;
    caps.maxRenderTargets = f2 ? 8 : 4;
    caps.hasMultiSample = true;
    caps.has32BitIndexBuffer = !(metal.metalVendorIntel && os <= 101303);
    caps.hasNativeShadowMaps = true;
    caps.hasNativeDepthTexture = true;
    caps.hasSRGBReadWrite = true;
    caps.hasDynamicResolution = true;
    caps.hasNativeRenderPass = true;
    caps.hasMemorylessTargets = os > 99999;
    caps.metalHasGPUFamily2 = f2;
    caps.hasInstancing = true;
    caps.hasRandomWrite = true;
    caps.has3DTextures = true;
    caps.hasMipMaxLevel = true;
    caps.hasIndependentBlend = true;
    caps.maxRandomWriteTargets = 8;
    metal.supportsWideColor = f3v2;
    metal.hasMemorylessRenderTargets = caps.hasMemorylessTargets;
    caps.hasWideColorTargets = f3v2;
    // A wide-gamut display alone is not enough; the device must also support wide colour before
    // the default formats change.
    const bool p3 = shell != nullptr && shell->IsActiveColorGamutDisplayP3() && metal.supportsWideColor;
    caps.defaultColorFormatSRGB = static_cast<GraphicsFormat>(p3 ? 83 : 4);
    caps.defaultColorFormat = static_cast<GraphicsFormat>(p3 ? 84 : 8);

    metal.metalMemorylessMSAAResolve = f3v2;
    metal.metalDeferredStoreActions = f3v2;
    // True only when neither family 3 feature set is reported.
    metal.metalValidateRenderTargetsOnSwitch = !f3v2 && !f3;
    metal.metalDepthResolve = f3;
    metal.metalIndirectDraw = f3;
    metal.metalComputePipelineDescriptor = os > 89999;
    metal.metalTessellation = f3v2;
    metal.metalSwapStencilFaces = os < 80100;
    const MTLBundle& bundle = MTLBundle::MetalFramework();
    // These switches depend on whether the framework's protocols declare the method, not on the
    // GPU, so callers can avoid methods the running system does not have.
    metal.metalBufferOffsetCalls =
        bundle.ProtocolDeclaresMethod("MTLRenderCommandEncoder", "setVertexBufferOffset:atIndex:");
    metal.metalTextureViews =
        bundle.ProtocolDeclaresMethod("MTLTexture", "newTextureViewWithPixelFormat:textureType:levels:slices:");
    metal.metalFunctionLabels = bundle.ProtocolDeclaresMethod("MTLFunction", "setLabel:");
    metal.metalOS10 = os > 99999;
    metal.metalHeaps = metal.metalOS10 && f1v3;
    metal.metalGPUFamily2 = f2;

    // An unset variable leaves the default in place. The text goes through atoi, so "1" turns
    // splitting on, while "0" or a word such as "yes" turns it off.
    if (const char* split = std::getenv("VURUZ_METAL_SPLITTING_CB_COMMITS"))
    {
        metal.metalSplitCommandBuffers = std::atoi(split) != 0;
        PrintfConsole("Metal command buffer splitting enabled: %d", metal.metalSplitCommandBuffers ? 1 : 0);
    }

    // Both tables are indexed by legacy format number, textures and render targets separately.
    // Numbers outside the marked ranges keep their value from the reset, and two ranges depend on
    // the GPU family.
    uint8_t* textures = metal.textureFormatSupport;
    MarkRange(textures, 1, 9, true);
    MarkRange(textures, 13, 22, true);
    MarkRange(textures, 30, 34, true);
    MarkRange(textures, 41, 47, true);
    MarkRange(textures, 62, 63, true);
    MarkRange(textures, 48, 59, f2);
    uint8_t* targets = metal.renderTextureFormatSupport;
    MarkRange(targets, 0, 6, true);
    MarkRange(targets, 8, 8, true);
    MarkRange(targets, 10, 19, true);
    MarkRange(targets, 22, 25, true);
    MarkRange(targets, 28, 28, true);
    MarkRange(targets, 26, 27, f3v2);

    // One bit per supported sample count: a device with 2 and 4 samples but not 8 gives 0x600.
    uint32_t multisample = 0;
    if (device.supportsTextureSampleCount(2))
        multisample |= 0x200;
    if (device.supportsTextureSampleCount(4))
        multisample |= 0x400;
    if (device.supportsTextureSampleCount(8))
        multisample |= 0x800;
    // Needs both legacy tables and the sample bits complete. The corrections below work on its
    // result, so they have to come after it.
    caps.InitFormatUsageFromLegacy(0x110u | multisample, textures, targets);

    uint32_t* usage = caps.formatUsage;
    for (int format : {32, 41, 42, 44})
        usage[format] &= ~0x10u;
    // Removes 0x10 and 0x1000 together with all three sample count bits.
    usage[52] &= ~0x1e10u;
    // These entries are assigned, not merged, so whatever the legacy tables gave them is dropped.
    // With 2 and 4 samples each becomes 0x719.
    for (int format : {0, 142, 143, 144, 145})
        usage[format] = multisample | 0x119u;
    for (int format : {92, 93, 94})
        usage[format] |= 0x9u;
    // Runs after the corrections because it reads bit 0x8, which they can set. Formats that have
    // it, and whose descriptor has flag bit 12, also get 0x80.
    for (int format = 0; format < int(kGraphicsFormatCount); ++format)
        if ((usage[format] & 0x8u) != 0 &&
            (GetGraphicsFormatDesc(static_cast<GraphicsFormat>(format)).flags & (1u << 12)) != 0)
            usage[format] |= 0x80u;
    caps.formatTableReady = true;
}
