#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// TimingBarLevel: a held press slides the bar out, the release sends it home; a release inside the
// current window (both bounds strict) lights that window's marker and moves on to the next. After
// the fourth window the bar's way home ends in the end tween.
struct Game_TimingBarLevel
{
    Game_LevelSceneController base;
    ScriptingArray* markers; // TapReaction[], one per window
    ScriptingArray* windows; // Vector2[]: x the lower, y the upper bound of the bar's local x
    VuruzEngine_Transform* bar;
    VuruzEngine_Behaviour* blocker;
    Tweens_TweenAnimation* endTween; // on an object with a sprite renderer
    int32_t windowIndex;
    bool done;
    bool moving;
};
VO2ROD_DECLARE_CLASS(Game_TimingBarLevel);

constexpr float kTimingBarEndX = 13.26f;

void TimingBarLevel_Press(Game_TimingBarLevel* self);
void TimingBarLevel_Release(Game_TimingBarLevel* self);
void TimingBarLevel_ShowEnd(Game_TimingBarLevel* self);
