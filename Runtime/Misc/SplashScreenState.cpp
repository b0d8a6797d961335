/*
 * Keeps one process-wide splash sequence in file statics. It has no timer of its own: the stage
 * moves on when IsSplashScreenFinished or IsSplashScreenPastLogos polls it through Advance, while
 * GetSplashScreenStage reads it without advancing.
 */
#include "Runtime/Misc/SplashScreenState.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Misc/PlayerSettings.h"

namespace
{
SplashScreenStage s_Stage = kSplashNotStarted;
bool s_ClockPaused = false;
double s_StartTime = 0.0;
double s_PausedAt = 0.0;

void Advance()
{
    // A held clock freezes the stage, so polling a sequence that has not started leaves it at
    // state 0.
    if (s_Stage == kSplashDone || s_ClockPaused)
        return;
    if (s_Stage == kSplashNotStarted)
        s_StartTime = GetTimeSinceStartup();
    // Nothing is drawn, so no logo has a time to be shown for.
    s_Stage = kSplashDone;
}
} // namespace

bool IsSplashScreenEnabled()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->GetSplashScreenSettings().GetShowSplashScreen();
}

bool IsSplashScreenFinished()
{
    if (!IsSplashScreenEnabled())
        return true;
    Advance();
    return s_Stage == kSplashDone;
}

bool IsSplashScreenPastLogos()
{
    Advance();
    return s_Stage == kSplashFinalFade || s_Stage == kSplashDone;
}

SplashScreenStage GetSplashScreenStage()
{
    return s_Stage;
}

void SetSplashScreenClockPaused(bool paused)
{
    if (paused == s_ClockPaused)
        return;
    // A hold from 10 s to 14 s moves a start at 8 s to 12 s, so the pause does not count as
    // elapsed time.
    const double now = GetTimeSinceStartup();
    if (paused)
        s_PausedAt = now;
    else
        s_StartTime += now - s_PausedAt;
    s_ClockPaused = paused;
}

bool IsSplashScreenClockPaused()
{
    return s_ClockPaused;
}

void ResetSplashScreen()
{
    s_Stage = kSplashNotStarted;
    s_ClockPaused = false;
    s_StartTime = 0.0;
    s_PausedAt = 0.0;
}
