#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct Tweens_TweenAnimation;

// IntroSequence: the first run's five illustrated pages. The step components on the pages ask for
// the next page; the switches run as the bootstrap's delayed actions, so they outlive the step that
// asked. The fifth request finishes the intro and moves on to the chapter menu.
struct Game_IntroSequence
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_GameObject* page1;
    VuruzEngine_GameObject* page2;
    VuruzEngine_GameObject* page3;
    VuruzEngine_GameObject* page4;
    VuruzEngine_GameObject* page5;
    VuruzEngine_GameObject* extra; // hidden on page 3, shown on page 4
    VuruzEngine_GameObject* blocker;
    Tweens_TweenAnimation* restartable;
    int32_t step;
};
VO2ROD_DECLARE_CLASS(Game_IntroSequence);
VO2ROD_MANAGED_TYPE(Game_IntroSequence*, "IntroSequence", Game_IntroSequence);

// The intro's name in the analytics events.
extern const char* const kIntroAnalyticsName;

void IntroSequence_Start(Game_IntroSequence* self);
void IntroSequence_SetBlocker(Game_IntroSequence* self, bool shown);
void IntroSequence_ShowNextPage(Game_IntroSequence* self, float seconds);
void IntroSequence_SwitchPage(Game_IntroSequence* self);
void IntroSequence_Finish(Game_IntroSequence* self);
void IntroSequence_Restart(Game_IntroSequence* self);
