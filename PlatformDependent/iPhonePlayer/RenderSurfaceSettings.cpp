/*
 * Answers the shell's questions about how its display surfaces should be made, from the quality
 * settings, the player settings, the device's capabilities and the main screen. Nothing is cached,
 * so each call reflects the settings of that moment. Missing player settings give 0, and a missing
 * quality object gives the caller's default.
 */
#include "Platform/UIKit/Screen.h"
#include "PlatformDependent/iPhonePlayer/RenderSurfaceBridge.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Misc/PlayerSettings.h"

namespace
{
const int32_t kLinearColorSpace = 1;
const int32_t kGamutSRGB = 0;
const int32_t kGamutDisplayP3 = 3;
// Memoryless depth mode 2 follows this; nothing sets it yet.
bool s_AutomaticMemorylessDepth = false;
} // namespace

// The clamp applies to the default as well: 0 gives 1, 8 gives 4, and 2 stays 2.
int32_t iPhonePlayerDesiredMSAASampleCount(int32_t defaultSampleCount)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const int32_t samples = quality != nullptr ? quality->GetCurrent().antiAliasing : defaultSampleCount;
    return samples <= 0 ? 1 : samples > 4 ? 4 : samples;
}

int32_t iPhonePlayerSRGBRequested()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->GetColorSpace() == kLinearColorSpace ? 1 : 0;
}

// All three must hold: the device can render to wide colour, the system can report a gamut, and
// the main screen's is P3. The gamut is read last, only once the system is known to report one.
bool iPhonePlayerWideColorSupported()
{
    const Screen& screen = Screen::GetMain();
    return GetGraphicsCaps().hasWideColorTargets && Screen::TraitCollectionRespondsToDisplayGamut() &&
           screen.GetDisplayGamut() == kDisplayGamutP3;
}

// sRGB is accepted without a device check, so it ends any search through a gamut list; values
// other than these two are refused.
bool IsColorGamutSupported(int32_t gamut)
{
    if (gamut == kGamutSRGB)
        return true;
    return gamut == kGamutDisplayP3 && iPhonePlayerWideColorSupported();
}

// The list's order decides. {3, 0} gives 1 on a P3 screen and 0 elsewhere, while {0, 3} gives 0
// everywhere, because sRGB matches first.
int32_t iPhonePlayerWideColorRequested()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return 0;
    for (int32_t gamut : settings->m_ColorGamuts)
        if (IsColorGamutSupported(gamut))
            return gamut == kGamutDisplayP3 ? 1 : 0;
    return 0;
}

int32_t iPhonePlayerMetalFramebufferOnly()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->metalFramebufferOnly ? 1 : 0;
}

// The device's capability overrides the setting: without memoryless targets the answer is 0 in
// every mode.
int32_t iPhonePlayerMetalMemorylessDepth()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || !GetGraphicsCaps().hasMemorylessTargets)
        return 0;
    const int32_t mode = settings->framebufferDepthMemorylessMode;
    return mode == 1 || (mode == 2 && s_AutomaticMemorylessDepth) ? 1 : 0;
}

int32_t iPhonePlayerDisableDepthAndStencil()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->disableDepthAndStencilBuffers ? 1 : 0;
}
