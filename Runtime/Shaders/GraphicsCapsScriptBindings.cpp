/*
 * Answers capability questions from managed code out of the record that GetGraphicsCaps returns,
 * keeping no state between calls. Enum values arrive as plain integers, and texture and
 * render-texture formats are first converted to GraphicsFormat, so each format question ends in
 * the record's IsFormatSupported.
 */
#include "Runtime/Shaders/GraphicsCapsScriptBindings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"

namespace ScriptingGraphicsCaps
{
int32_t GetGraphicsMemorySize()
{
    return static_cast<int32_t>(GetGraphicsCaps().videoMemoryMB);
}

core::string GetGraphicsDeviceName()
{
    return core::string(GetGraphicsCaps().rendererName);
}

int32_t GetCopyTextureSupport()
{
    return static_cast<int32_t>(GetGraphicsCaps().copyTextureSupport);
}

bool HasRenderTexture(int32_t renderTextureFormat)
{
    const GraphicsFormat format =
        GetGraphicsFormatFromRenderTextureFormat(static_cast<RenderTextureFormat>(renderTextureFormat), false);
    return GetGraphicsCaps().IsFormatSupported(format, 3, 0);
}

bool SupportsTextureFormat(int32_t textureFormat)
{
    const GraphicsFormat format = GetGraphicsFormatFromTextureFormat(static_cast<TextureFormat>(textureFormat), false);
    // Float and block formats have no usable stand-in: only the format itself counts.
    const int32_t fallbackMode = IsFloatGraphicsFormat(format) || IsCompressedGraphicsFormat(format) ? 0 : 1;
    return GetGraphicsCaps().IsFormatSupported(format, 0, fallbackMode);
}

bool IsFormatSupported(int32_t graphicsFormat, int32_t usage)
{
    // Zero, negative values and anything from the count upward are refused before the cast.
    if (graphicsFormat <= 0 || graphicsFormat >= static_cast<int32_t>(kGraphicsFormatCount))
        return false;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsFormat format = static_cast<GraphicsFormat>(graphicsFormat);
    const bool supported = caps.IsFormatSupported(format, usage, 0);
    // Usages from 13 upward need no equivalent format, so the default case below is left with 2,
    // 5, 6 and negative values.
    if (usage >= 13)
        return supported;
    switch (usage)
    {
    case 3:
    case 4:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        // Usage 8, for example, needs support for 8 and for 3, plus a render-texture equivalent
        // other than 29.
        return supported && caps.IsFormatSupported(format, 3, 0) &&
               GetGraphicsFormatRenderTextureFormat(format) != static_cast<RenderTextureFormat>(29);
    case 0:
    case 1:
        // Usage 1 likewise also needs usage 0 and a nonzero texture format.
        return supported && caps.IsFormatSupported(format, 0, 0) &&
               GetGraphicsFormatTextureFormat(format) != static_cast<TextureFormat>(0);
    default:
        return supported;
    }
}
} // namespace ScriptingGraphicsCaps
