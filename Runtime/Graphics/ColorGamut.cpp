/*
 * Picks the first gamut in the player settings' list that the device and the main screen can show,
 * or sRGB if there is none. The answer is cached per render frame, so a changed screen or list
 * takes effect on the next frame or after a reset. A registered screen query overrides the stored
 * P3 flag.
 */
#include "Runtime/Graphics/ColorGamut.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace
{
dynamic_array<int32_t> s_ColorGamuts(kMemDynamicArray);
int32_t s_CachedGamut = kColorGamutSRGB;
int32_t s_CachedFrame = -1;
bool s_ScreenIsP3 = false;
bool (*s_ScreenGamutQuery)() = nullptr;

int32_t FirstUsable(const dynamic_array<int32_t>& gamuts)
{
    for (int32_t gamut : gamuts)
        if (IsColorGamutUsable(gamut))
            return gamut;
    return kColorGamutSRGB;
}
} // namespace

bool IsMainScreenDisplayGamutP3()
{
    return s_ScreenGamutQuery != nullptr ? s_ScreenGamutQuery() : s_ScreenIsP3;
}

void SetMainScreenDisplayGamutQuery(bool (*query)())
{
    s_ScreenGamutQuery = query;
}

void SetMainScreenDisplayGamutP3(bool isP3)
{
    s_ScreenIsP3 = isP3;
}

bool IsColorGamutUsable(int32_t gamut)
{
    if (gamut == kColorGamutSRGB)
        return true;
    // Needs both wide color targets and a P3 screen; gamuts other than this and sRGB are refused.
    if (gamut == kColorGamutDisplayP3)
        return GetGraphicsCaps().hasWideColorTargets && IsMainScreenDisplayGamutP3();
    return false;
}

void ResetActiveColorGamut()
{
    s_ColorGamuts.clear();
    s_CachedGamut = kColorGamutSRGB;
    s_CachedFrame = -1;
}

int32_t GetActiveColorGamut()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (s_ColorGamuts.empty() && settings != nullptr && !settings->m_ColorGamuts.empty())
    {
        s_ColorGamuts = settings->m_ColorGamuts;
        // The cached answer also serves frame -1 (no time manager yet), so it must be a gamut the
        // device can show, not merely the list's first entry.
        s_CachedGamut = FirstUsable(s_ColorGamuts);
    }
    const TimeManager* time = GetTimeManagerPtr();
    const int32_t frame = time != nullptr ? time->GetRenderFrameCount() : -1;
    // Without a time manager the frame is -1, which equals the initial s_CachedFrame, so the value
    // cached above is returned. Once frames are counted, the first call in a new frame searches
    // the list again.
    if (frame == s_CachedFrame)
        return s_CachedGamut;
    s_CachedGamut = settings != nullptr ? FirstUsable(settings->m_ColorGamuts) : kColorGamutSRGB;
    s_CachedFrame = frame;
    return s_CachedGamut;
}
