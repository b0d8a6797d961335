#pragma once
#include <cstdint>

// The process-wide state of the current frame, read by the steps of many modules (physics, audio,
// input, cameras), so it sits below all of them. Main thread only; the setters here store the raw
// value, SetPlayerPause, SetPlayerFocus and SetTargetFrameRate (PlayerFrame.h) do the rest.

enum PlayerPauseState : int32_t
{
    kPlayerRunning = 0,
    kPlayerPaused = 1,
    // Paused by the application; also the state while quitting.
    kPlayerPausedByApplication = 2,
};

// The playing state PlayerLoop recorded at the start of the frame.
bool IsWorldPlayingThisFrame();
void SetWorldPlayingThisFrame(bool playing);

// Initially true; the shell's frame step stores the negation of its skip-rendering argument.
bool ShouldRenderThisFrame();
void SetShouldRenderThisFrame(bool render);

// Initially true; set after drawing, cleared by PresentFrame.
bool IsPresentPending();
void SetPresentPending(bool pending);

// Initially true; consulted when the device leaves the present decision to the engine.
bool IsFirstPresent();
void SetFirstPresent(bool first);

// Initially -1.
int32_t GetPlayerTargetFrameRate();
void SetTargetFrameRateRaw(int32_t rate);

// Initially kPlayerRunning.
int32_t GetPlayerPause();
void SetPlayerPauseRaw(int32_t state);

// Initially true.
bool GetPlayerHasFocus();
void SetPlayerHasFocusRaw(bool focused);
