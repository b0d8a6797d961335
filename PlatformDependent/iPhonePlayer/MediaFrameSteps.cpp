#include "Platform/Media/MediaClock.h"
#include "Platform/UIKit/RunLoop.h"
#include "PlatformDependent/iPhonePlayer/AVFoundationMediaLoader.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"

namespace
{
double s_LastRunLoopTime = 0.0;
bool s_Started = false;

// Headless runs move the run loop's clock virtually; the media clock moves with it either way.
void UpdateVideoPre()
{
    const double now = RunLoop::GetMain().Now();
    if (s_Started && now > s_LastRunLoopTime)
        MediaClock::Get().Advance(now - s_LastRunLoopTime);
    s_LastRunLoopTime = now;
    s_Started = true;
}

void UpdateVideoPostLate()
{
    AVFoundationMediaLoader::FlushAllUpdateQueues();
}
} // namespace

void InstallMediaFrameSteps()
{
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    slots[kPlayerLoopSystem_PreUpdate_UpdateVideo] = &UpdateVideoPre;
    slots[kPlayerLoopSystem_PostLateUpdate_UpdateVideo] = &UpdateVideoPostLate;
}
