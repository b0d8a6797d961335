#pragma once
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// TweenStarter: animation and interface callbacks over the scene tweens of its object.
struct TweenStarter
{
    VuruzEngine_MonoBehaviour base;
    Tweens_TweenAnimation* tweens;
};
VO2ROD_DECLARE_CLASS(TweenStarter);

// The scene tween IDs PlayA and PlayB restart.
extern const char* const kTweenStarterIdA;
extern const char* const kTweenStarterIdB;

void TweenStarter_Awake(TweenStarter* self);
void TweenStarter_PlayA(TweenStarter* self);
void TweenStarter_PlayB(TweenStarter* self);
// The object's local scale down to zero over a quarter second.
void TweenStarter_Shrink(TweenStarter* self);
