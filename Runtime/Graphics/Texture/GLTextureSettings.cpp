/*
 * Turns a texture's stored filter, anisotropy, mip bias and wrap values into the sampler record
 * the device takes. MakeSamplerSettings fits a copy to the device's capabilities and the
 * process-wide anisotropy limits, and Apply sends that copy for one texture ID. The two Invalidate
 * functions instead overwrite the stored filter, so they have to run before Apply to influence
 * what is sent. A change of the global limits reaches a texture only when its settings are applied
 * again.
 */
#include "Runtime/Graphics/Texture/GLTextureSettings.h"
#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

namespace
{
int32_t s_UserMinAniso = 1;
int32_t s_UserMaxAniso = 16;

int32_t ClampWrap(int32_t wrap)
{
    // Values outside 0-3 move to the nearer end: -1 becomes repeat (0) and 7 becomes mirror once
    // (3).
    return std::min(std::max(wrap, static_cast<int32_t>(kTexWrapRepeat)), static_cast<int32_t>(kTexWrapMirrorOnce));
}

bool CanFilterLinearly(GraphicsFormat format, int32_t usage)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The caps may name another format for this usage, and it is that format, not the requested
    // one, whose linear filtering is tested.
    const GraphicsFormat compatible = caps.GetCompatibleFormat(format, usage);
    return caps.IsFormatSupported(compatible, GraphicsCaps::kFormatUsageLinear, false);
}
} // namespace

// The constructor runs this too, so assigning a fresh GLTextureSettings, as
// LayeredTexture::ResetFields does, gives the same defaults.
void GLTextureSettings::Reset()
{
    m_FilterMode = kTexFilterBilinear;
    m_Aniso = 1;
    m_MipBias = 0.0f;
    m_WrapU = kTexWrapRepeat;
    m_WrapV = kTexWrapRepeat;
    m_WrapW = kTexWrapRepeat;
}

void GLTextureSettings::CheckConsistency()
{
    m_FilterMode = std::min(std::max(m_FilterMode, static_cast<int32_t>(kTexFilterNearest)),
                            static_cast<int32_t>(kTexFilterTrilinear));
    m_WrapU = ClampWrap(m_WrapU);
    m_WrapV = ClampWrap(m_WrapV);
    m_WrapW = ClampWrap(m_WrapW);
}

template <class TransferFunction> void GLTextureSettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_FilterMode, "m_FilterMode");
    transfer.Transfer(m_Aniso, "m_Aniso");
    transfer.Transfer(m_MipBias, "m_MipBias");
    // Decided at compile time, so the other four transfer kinds carry no version branch.
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        // Version 1 had one wrap mode for all three axes.
        if (transfer.IsVersionAtMost(1))
        {
            // The old single value is read into a local and copied to the three axes, and the
            // return skips the per-axis fields. A stored 1 makes U, V and W all clamp.
            int32_t wrap = m_WrapU;
            transfer.Transfer(wrap, "m_WrapMode");
            m_WrapU = m_WrapV = m_WrapW = wrap;
            return;
        }
    }
    transfer.Transfer(m_WrapU, "m_WrapU");
    transfer.Transfer(m_WrapV, "m_WrapV");
    transfer.Transfer(m_WrapW, "m_WrapW");
}

// The template's body is in this source file, so a transfer kind used elsewhere needs its
// instantiation here to link.
template void GLTextureSettings::Transfer(BinaryStreamWriteTransfer&);
template void GLTextureSettings::Transfer(BinaryStreamReadTransfer&);
template void GLTextureSettings::Transfer(PPtrRemapTransfer&);
template void GLTextureSettings::Transfer(TypeTreeGenerateTransfer&);
template void GLTextureSettings::Transfer(ConvertingReadTransfer&);

GfxSamplerSettings GLTextureSettings::MakeSamplerSettings(int32_t dimension, bool hasMipMaps, int32_t colorSpace,
                                                          int32_t compareMode, bool isNonPowerOfTwo) const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    GfxSamplerSettings settings;
    settings.dimension = dimension;
    // The wrap fields are public and the texture setters store what they are given, so
    // CheckConsistency may not have seen the current values.
    settings.wrapU = ClampWrap(m_WrapU);
    settings.wrapV = ClampWrap(m_WrapV);
    settings.wrapW = ClampWrap(m_WrapW);
    // Restricted support samples non-power-of-two 2D textures only when clamped.
    if (isNonPowerOfTwo && dimension == kTexDim2D && caps.npotSupport < 2)
        settings.wrapU = settings.wrapV = settings.wrapW = kTexWrapClamp;
    // Tested after the clamp for non-power-of-two textures, so a texture already forced to clamp
    // raises no warning.
    if (!caps.hasMirrorOnceWrap &&
        (settings.wrapU == kTexWrapMirrorOnce || settings.wrapV == kTexWrapMirrorOnce ||
         settings.wrapW == kTexWrapMirrorOnce))
    {
        WarningString("Using mirror once texture wrap mode which is not supported by the platform. Using mirror wrap "
                      "mode instead, check SystemInfo.supportsTextureWrapMirrorOnce before using.\n");
        for (int32_t* wrap : {&settings.wrapU, &settings.wrapV, &settings.wrapW})
            if (*wrap == kTexWrapMirrorOnce)
                *wrap = kTexWrapMirror;
    }
    // Trilinear filtering blends between mip levels, which a single level cannot offer. The stored
    // mode stays trilinear and counts again once the texture has mips.
    settings.filter = (m_FilterMode == kTexFilterTrilinear && !hasMipMaps) ? kTexFilterBilinear : m_FilterMode;
    // A stored 0 or point filtering escapes the global minimum. With limits 9 and 16 and a
    // smoother filter, 0 gives 1, 4 gives 9, 12 stays 12 and 20 gives 16.
    if (m_Aniso == 0 || m_FilterMode == kTexFilterNearest)
        settings.anisotropy = 1;
    else if (m_Aniso < s_UserMinAniso)
        settings.anisotropy = s_UserMinAniso;
    else
        settings.anisotropy = std::min(m_Aniso, s_UserMaxAniso);
    settings.mipBias = m_MipBias;
    settings.hasMipMaps = hasMipMaps ? 1 : 0;
    settings.colorSpace = colorSpace;
    settings.compareMode = compareMode;
    return settings;
}

void GLTextureSettings::Apply(TextureID texture, int32_t dimension, bool hasMipMaps, int32_t colorSpace,
                              int32_t compareMode, bool isNonPowerOfTwo) const
{
    GetGfxDevice().SetTextureParams(
        texture, MakeSamplerSettings(dimension, hasMipMaps, colorSpace, compareMode, isNonPowerOfTwo));
}

bool GLTextureSettings::InvalidateFilterForTextureFormat(TextureFormat format)
{
    const bool linear =
        CanFilterLinearly(GetGraphicsFormatFromTextureFormat(format, false), GraphicsCaps::kFormatUsageSample);
    // The earlier filter is not remembered: a later change to a filterable format leaves point
    // filtering in place.
    if (!linear)
        m_FilterMode = kTexFilterNearest;
    return linear;
}

bool GLTextureSettings::InvalidateFilterForRenderTextureFormat(RenderTextureFormat format)
{
    const bool linear =
        CanFilterLinearly(GetGraphicsFormatFromRenderTextureFormat(format, false), GraphicsCaps::kFormatUsageRender);
    if (!linear)
        m_FilterMode = kTexFilterNearest;
    return linear;
}

void SetGlobalAnisoLimits(int32_t minimum, int32_t maximum)
{
    if (minimum < 1)
        ErrorString("gUserMinAniso < 1");
    if (maximum > 16)
        ErrorString("gUserMaxAniso > 16");
    s_UserMinAniso = minimum;
    s_UserMaxAniso = maximum;
}

void GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum)
{
    minimum = s_UserMinAniso;
    maximum = s_UserMaxAniso;
}
