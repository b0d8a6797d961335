/*
 * Keeps one static record of the graphics device's abilities and answers questions from it. The
 * usage table is the shared core: InitFormatUsageFromLegacy fills it, and IsFormatSupported,
 * GetCompatibleFormat and FinishSetup test its bits. The table and the other raw fields must
 * therefore be in place before SharedCapsPostInitialize derives the deferred flags from them.
 * CheckGPUSupported works apart from the table, comparing the stored version and level with fixed
 * minimums.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Allocator/PhysicalMemory.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
GraphicsCaps s_GraphicsCaps;
}

void GraphicsCaps::SharedCapsPostInitialize()
{
    // The subsystems that own derived flags compute them here, before anyone reads the record.
    FinishSetup(IsGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererNone, GetPhysicalMemoryMB());
    // Set after the derived flags and before the callbacks, so a listener sees a finished record
    // that is already marked final.
    isFinal = true;
    GetGlobalCallbacks().afterGraphicsCapsInitialized.Invoke();
}

const GraphicsCaps& GetGraphicsCaps()
{
    return s_GraphicsCaps;
}

GraphicsCaps& GetGraphicsCapsForUpdate()
{
    return s_GraphicsCaps;
}

void ResetGraphicsCaps()
{
    // Assigns into the same object, so references handed out earlier stay valid but now read
    // defaults, with isFinal false again.
    s_GraphicsCaps = GraphicsCaps();
}

void InitGLESCapsRecord(GraphicsCapsGLES& record)
{
    // Restores the member initialisers, which are not all zero: maxSamples returns to 1 and
    // maxInstancingBatchSize to -1.
    record = GraphicsCapsGLES();
}

bool GraphicsCaps::IsFormatSupported(GraphicsFormat format, int32_t usage, int32_t fallbackMode) const
{
    // The unsigned cast turns a negative format into a huge number, so one comparison guards both
    // ends of the table.
    if (static_cast<uint32_t>(format) >= kGraphicsFormatCount)
        return false;
    // Must precede the range check below, which would reject kFormatUsageAny because it is -1.
    if (usage == kFormatUsageAny)
        return formatUsage[format] != 0;
    if (usage < 0 || usage > 31)
        return false;
    if ((formatUsage[format] & (1u << usage)) != 0)
        return true;
    return fallbackMode == 1 && GetCompatibleFormat(format, usage) != 0;
}

GraphicsFormat GraphicsCaps::GetCompatibleFormat(GraphicsFormat format, int32_t usage) const
{
    // Format 0 doubles as the answer for "none", so it is refused as a starting point.
    if (format == 0 || static_cast<uint32_t>(format) >= kGraphicsFormatCount || usage < 0 || usage > 31)
        return static_cast<GraphicsFormat>(0);
    const uint32_t bit = 1u << usage;
    GraphicsFormat current = format;
    // Bounded as well: a chain that cycles without returning to the start must still end.
    for (uint32_t step = 0; step <= kGraphicsFormatCount; ++step)
    {
        if (static_cast<uint32_t>(current) < kGraphicsFormatCount && (formatUsage[current] & bit) != 0)
            return current;
        const GraphicsFormat next = GetGraphicsFormatDesc(current).fallbackFormat;
        // A format that falls back to itself ends its chain, and returning to the starting format
        // means every link was tried.
        if (next == format || next == current)
            break;
        current = next;
    }
    return static_cast<GraphicsFormat>(0);
}

void GraphicsCaps::InitFormatUsageFromLegacy(uint32_t baseBits, const uint8_t* textureFormatSupport,
                                             const uint8_t* renderTextureFormatSupport)
{
    // Overwrites rather than merges, so it has to run before the loops below add bits. 0x112 sets
    // bits 1, 4 and 8 everywhere, which makes a kFormatUsageAny query succeed for each format in
    // the table.
    for (uint32_t& usage : formatUsage)
        usage = baseBits | 0x112u;
    for (int t = 0; t <= 65; ++t)
    {
        const GraphicsFormat linear = GetGraphicsFormatFromTextureFormat(static_cast<TextureFormat>(t), false);
        const GraphicsFormat srgb = GetGraphicsFormatFromTextureFormat(static_cast<TextureFormat>(t), true);
        // The support byte is merged as it stands, so it can only contribute usages 0 to 7.
        formatUsage[linear] |= textureFormatSupport[t];
        if (srgb != 0 && srgb != linear)
            formatUsage[srgb] |= textureFormatSupport[t];
    }
    for (int r = 0; r <= 28; ++r)
    {
        // Here the byte is just a yes or no: any non-zero value grants kFormatUsageRender (bit 3)
        // and its other bits are ignored.
        if (renderTextureFormatSupport[r] == 0)
            continue;
        const GraphicsFormat linear =
            GetGraphicsFormatFromRenderTextureFormat(static_cast<RenderTextureFormat>(r), false);
        formatUsage[linear] |= 1u << 3;
        // Only these four render texture formats also mark their sRGB counterpart as renderable.
        if (r == 0 || r == 20 || r == 26 || r == 27)
        {
            const GraphicsFormat srgb =
                GetGraphicsFormatFromRenderTextureFormat(static_cast<RenderTextureFormat>(r), true);
            formatUsage[srgb] |= 1u << 3;
        }
    }
}

core::string GraphicsCaps::CheckGPUSupported(int32_t rendererType) const
{
    const char* name = rendererName.c_str();
    // Tested before the renderer type, so it applies to every real device, not just the OpenGL
    // family.
    if (!hasSRGBReadWrite && rendererType != kGfxRendererNone && GetActiveColorSpace() == 1)
        return FormatString("Your GPU (%s) or driver doesn't support linear rendering", name);
    if (rendererType != kGfxRendererOpenGLES20 && rendererType != kGfxRendererOpenGLES3x &&
        rendererType != kGfxRendererOpenGLESOther)
        return core::string();
    const int major = gles.majorVersion;
    const int minor = gles.minorVersion;
    // Packs the version into one comparable number: 3.1 becomes 31, which passes the ES 3.1 test,
    // while 3.0 becomes 30 and fails it. The order holds as long as the minor version is a single
    // digit.
    const int version = major * 10 + minor;
    if (rendererType == kGfxRendererOpenGLESOther)
        return version >= 32 ? core::string()
                             : FormatString("OpenGL 3.2 is required. Your GPU (%s) or OpenGL drivers only supports "
                                            "OpenGL %i.%i",
                                            name, major, minor);
    switch (gles.level)
    {
    case 3:
    case 4:
        return version >= 31 ? core::string()
                             : FormatString("OpenGL ES 3.1 is required. Your GPU (%s) or OpenGL ES drivers only "
                                            "supports OpenGL %i.%i",
                                            name, major, minor);
    case 1:
        return version >= 20 ? core::string()
                             : FormatString("OpenGL ES 2.0 is required. Your GPU (%s) or OpenGL ES drivers only "
                                            "supports OpenGL %i.%i",
                                            name, major, minor);
    case 2:
        // Zero is the record's default version, so this gets its own message instead of reporting
        // "OpenGL 0.0".
        if (version == 0)
            return FormatString("Your GPU (%s) or driver doesn't support OpenGL ES 3", name);
        return version >= 30 ? core::string()
                             : FormatString("OpenGL ES 3.0 is required. Your GPU (%s) or OpenGL ES drivers only "
                                            "supports OpenGL %i.%i",
                                            name, major, minor);
    default:
        return core::string();
    }
}

core::string GraphicsCaps::CheckGPUSupported() const
{
    // Without a device the type is kGfxRendererNone, which skips every requirement and yields an
    // empty string.
    return CheckGPUSupported(IsGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererNone);
}

void GraphicsCaps::FinishSetup(int32_t rendererType, int32_t physicalMemoryMB)
{
    const GraphicsFormat deferredFormat = static_cast<GraphicsFormat>(144);
    if ((shaderCaps & 0x80u) != 0 && (formatUsage[deferredFormat] & (1u << 3)) != 0)
    {
        // A memory size of 0 passes; otherwise 449 fails and 450 is enough. Deferred shading
        // additionally needs at least four render targets.
        supportsDeferredLighting = physicalMemoryMB == 0 || physicalMemoryMB >= 450;
        supportsDeferredShading = supportsDeferredLighting && maxRenderTargets > 3;
    }
    else
    {
        supportsDeferredLighting = false;
        supportsDeferredShading = false;
    }
    // Withdraws only deferred shading; deferred lighting keeps the result computed above.
    if (rendererType == kGfxRendererMetal && !metalHasGPUFamily2)
        supportsDeferredShading = false;
}

void GraphicsCaps::ClearStrings()
{
    // Only these five names are emptied; the strings inside gles keep their contents.
    rendererName.clear();
    vendorName.clear();
    versionName.clear();
    fullVersionName.clear();
    driverName.clear();
}
