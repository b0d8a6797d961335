#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// PlayerSample.AnimatorTrigger: sits next to an Animator whose first child is the animated sprite.
// Each update logs the frame number (from 1) and the child's local x as the last animation pass left
// it; in frame triggerFrame it sets the trigger on the animator, and it quits the application once
// the frame number reaches quitAfterFrames (0: never).
struct PlayerSample_AnimatorTrigger
{
    VuruzEngine_MonoBehaviour base;
    ScriptingString* trigger;
    int32_t triggerFrame;
    int32_t quitAfterFrames;
    int32_t frames;
};
VO2ROD_DECLARE_CLASS(PlayerSample_AnimatorTrigger);

void AnimatorTrigger_Update(PlayerSample_AnimatorTrigger* self);
