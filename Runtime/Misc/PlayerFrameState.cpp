/*
 * Keeps the frame flags in file-scope variables that outlive any single frame, behind plain
 * getters and setters. PlayerLoop writes the playing flag before its steps run, so they share one
 * answer for the whole frame. No setter validates its value, notifies a subsystem or takes a lock.
 */
#include "Runtime/Misc/PlayerFrameState.h"

namespace
{
bool s_WorldPlayingThisFrame = false;
bool s_RenderThisFrame = true;
bool s_PresentPending = true;
// Turned off by the first PresentAfterDraw that gets past its render and batch-mode checks,
// whether or not it presented.
bool s_FirstPresent = true;
int32_t s_TargetFrameRate = -1;
int32_t s_PauseState = kPlayerRunning;
bool s_Focus = true;
} // namespace

bool IsWorldPlayingThisFrame()
{
    return s_WorldPlayingThisFrame;
}

void SetWorldPlayingThisFrame(bool playing)
{
    s_WorldPlayingThisFrame = playing;
}

bool ShouldRenderThisFrame()
{
    return s_RenderThisFrame;
}

void SetShouldRenderThisFrame(bool render)
{
    s_RenderThisFrame = render;
}

bool IsPresentPending()
{
    return s_PresentPending;
}

void SetPresentPending(bool pending)
{
    s_PresentPending = pending;
}

bool IsFirstPresent()
{
    return s_FirstPresent;
}

void SetFirstPresent(bool first)
{
    s_FirstPresent = first;
}

int32_t GetPlayerTargetFrameRate()
{
    return s_TargetFrameRate;
}

void SetTargetFrameRateRaw(int32_t rate)
{
    s_TargetFrameRate = rate;
}

int32_t GetPlayerPause()
{
    return s_PauseState;
}

void SetPlayerPauseRaw(int32_t state)
{
    s_PauseState = state;
}

bool GetPlayerHasFocus()
{
    return s_Focus;
}

void SetPlayerHasFocusRaw(bool focused)
{
    s_Focus = focused;
}
