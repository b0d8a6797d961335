#pragma once
#include "Game/LevelLiterals.h"
#include "Game/RackCheckLevel.h"
#include "Platform/Tweens/TweenAnimation.h"

// TwoCounterLevel: the rack level with its intro and a check every frame. Its two counters are the
// racks (each counts its right pieces), the done object and flag are the rack level's finish, so a
// scene that reports through CheckRacks and one that only waits for the frame check clear alike.
struct Game_TwoCounterLevel
{
    Game_RackCheckLevel base;
    Tweens_TweenAnimation* tweenDriver;
};
VO2ROD_DECLARE_CLASS(Game_TwoCounterLevel);
VO2ROD_MANAGED_TYPE(Game_TwoCounterLevel*, "TwoCounterLevel", Game_TwoCounterLevel);

#define TWO_COUNTER_LITERALS(X) X(kTwoCounterIntroTweens, "intro tween id", "countersIntro")
enum TwoCounterLiteral
{
    TWO_COUNTER_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_TwoCounterLiterals;

void TwoCounterLevel_PlayIntro(Game_TwoCounterLevel* self);
void TwoCounterLevel_CheckBoth(Game_TwoCounterLevel* self);
void TwoCounterLevel_Update(Game_TwoCounterLevel* self);
