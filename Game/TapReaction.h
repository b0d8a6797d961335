#pragma once
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// TapReaction: a creature that reacts to a tap at once and again one to four whole seconds later.
// Every tap starts its own wait, so quick taps give as many late reactions.
struct Game_TapReaction
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Animator* animator;
};
VO2ROD_DECLARE_CLASS(Game_TapReaction);

extern const char* const kTapReactionFirstTrigger;
extern const char* const kTapReactionSecondTrigger;

void TapReaction_Tap(Game_TapReaction* self);
void TapReaction_ReactAgain(Game_TapReaction* self);
