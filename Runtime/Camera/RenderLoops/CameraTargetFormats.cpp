/*
 * Picks the format of a camera's intermediate target by trying candidates in a fixed order and
 * taking the first that the tier, the arguments and the device allow.
 */
#include "Runtime/Camera/RenderLoops/CameraTargetFormats.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
enum
{
    kGraphicsFormatHalfRGBA = 48,
    kGraphicsFormatPackedHDR = 74,
    kGraphicsFormat1010102 = 75,
    kRenderTextureFormatHalf = 2,
    kRenderTextureFormat1010102 = 8,
    kRenderTextureFormatDefault = 7,
    kRenderTextureFormatPackedHDR = 22,
};

bool Renderable(uint32_t format)
{
    return GetGraphicsCaps().IsFormatSupported(static_cast<GraphicsFormat>(format), GraphicsCaps::kFormatUsageRender,
                                               false);
}
} // namespace

int32_t ChooseCameraHDRFormat(bool hdrRequested, bool restrictOnRenderer8, bool skip1010102)
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    // Without graphics settings the default values of this struct decide.
    TierGraphicsSettings tier;
    if (settings != nullptr)
        tier = settings->GetTierSettings(GetGraphicsCaps().graphicsTier);
    const bool restricted = restrictOnRenderer8 && GetGfxDevice().GetRenderer() == kGfxRendererOpenGLES20;
    if (tier.useHDR && hdrRequested && !restricted)
    {
        if (tier.hdrMode == 1 && Renderable(kGraphicsFormatHalfRGBA))
            return kRenderTextureFormatHalf;
        if (tier.hdrMode == 2 && Renderable(kGraphicsFormatPackedHDR))
            return kRenderTextureFormatPackedHDR;
        // Second chance for HDR: with mode 2 on a device that cannot render the packed format,
        // half float is tried before HDR is given up.
        if (Renderable(kGraphicsFormatHalfRGBA))
            return kRenderTextureFormatHalf;
    }
    // Also reached by an HDR request for which no HDR format was renderable.
    if (!skip1010102 && Renderable(kGraphicsFormat1010102))
        return kRenderTextureFormat1010102;
    return kRenderTextureFormatDefault;
}
