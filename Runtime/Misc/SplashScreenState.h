#pragma once

// The splash screen's progress as the shell's frame step asks for it. This build draws no splash
// screen, so a sequence that is switched on is over as soon as it is asked about: states 0 (not
// started) to 3 (done), with 2 the final fade. Main thread only.
enum SplashScreenStage
{
    kSplashNotStarted = 0,
    kSplashShowingLogos = 1,
    kSplashFinalFade = 2,
    kSplashDone = 3,
};

// The player settings' splash-screen switch; false without player settings.
bool IsSplashScreenEnabled();
// Advances the sequence; true in state 3 or when the splash screen is switched off.
bool IsSplashScreenFinished();
// True in state 2 or 3.
bool IsSplashScreenPastLogos();
SplashScreenStage GetSplashScreenStage();
// True holds the clock while the first scene waits for activation; false resumes it, shifting the
// sequence's start by the paused time.
void SetSplashScreenClockPaused(bool paused);
bool IsSplashScreenClockPaused();
// Back to state 0 with the clock running (a new player run, or a test).
void ResetSplashScreen();
