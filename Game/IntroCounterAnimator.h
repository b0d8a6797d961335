#pragma once
#include <cstdint>
#include "Game/GameRoutine.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct Game_IntroSequence;
struct VuruzEngine_Animator;

// IntroCounterAnimator: the intro page that counts to four, one step per interval, then asks for the
// next page.
struct Game_IntroCounterAnimator
{
    VuruzEngine_MonoBehaviour base;
    Game_IntroSequence* intro;
    VuruzEngine_Animator* animator;
    float interval;
};
VO2ROD_DECLARE_CLASS(Game_IntroCounterAnimator);

// The counting coroutine: 2.5 s, then counts 1 to 4 with a wait of the interval after each.
struct Game_IntroCounterRoutine
{
    GameRoutine base;
    Game_IntroCounterAnimator* owner;
    int32_t count;
};
VO2ROD_DECLARE_CLASS(Game_IntroCounterRoutine);

void IntroCounterAnimator_Start(Game_IntroCounterAnimator* self);
bool IntroCounterRoutine_MoveNext(Game_IntroCounterRoutine* self);
