#pragma once
#include <cstdint>
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/AnimationModule/Animator.h"

// LvlFiveTaps: each tap shows the feedback and counts on the animator; after the fifth tap's animation
// the script's next step runs a second later (which one is level data: the row names the operation).
// The views change at the transition's end; the clear comes from the scene's wiring.
struct Game_LvlFiveTaps
{
    Game_LevelSceneController base;
    VuruzEngine_GameObject* viewA;
    VuruzEngine_GameObject* viewB;
    VuruzEngine_GameObject* viewC;
    VuruzEngine_GameObject* feedback;
    VuruzEngine_Animator* animator;
    Tweens_TweenAnimation* transition;
    int32_t count;
    int32_t view;
};
VO2ROD_DECLARE_CLASS(Game_LvlFiveTaps);

// The count parameter has the same name as the three-step level's step parameter.
#define LVL_FIVE_TAPS_LITERALS(X)                                                                                 \
    X(kFiveTapsCountParameter, "count parameter", "Count")                                                       \
    X(kFiveTapsAfterLastTap, "operation after the last tap", "NextView")
enum LvlFiveTapsLiteral
{
    LVL_FIVE_TAPS_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_LvlFiveTapsLiterals;

constexpr int32_t kFiveTapsTaps = 5;
constexpr float kFiveTapsNextDelay = 1.0f;

void LvlFiveTaps_Tap(Game_LvlFiveTaps* self);
void LvlFiveTaps_AfterTap(Game_LvlFiveTaps* self);
void LvlFiveTaps_NextView(Game_LvlFiveTaps* self);
void LvlFiveTaps_ShowFeedback(Game_LvlFiveTaps* self);
void LvlFiveTaps_ApplyView(Game_LvlFiveTaps* self);
void LvlFiveTaps_SetFeedback(Game_LvlFiveTaps* self, bool shown);
