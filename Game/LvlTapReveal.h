/*
 * Declares the level's scene references, its two tween ids and its clear delay; the struct holds
 * no progress, only what the scene assigns.
 */
#pragma once
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"

// LvlTapReveal: the scene's taps show its objects and start its tweens; the finish clears the level
// 2.5 s later.
struct Game_LvlTapReveal
{
    Game_LevelSceneController base;
    VuruzEngine_GameObject* objectA;
    // Shown by Finish; the other three are shown by ShowAll.
    VuruzEngine_GameObject* objectB;
    VuruzEngine_GameObject* objectC;
    VuruzEngine_GameObject* objectD;
    // Used by PlayOwn to reach the own tween; Finish does not read it.
    Tweens_TweenAnimation* finishTween;
};
VO2ROD_DECLARE_CLASS(Game_LvlTapReveal);

// One list feeds both the enum below and the .cpp's row table, which keeps ids and rows in the
// same order.
#define LVL_TAP_REVEAL_LITERALS(X)                                                                                \
    X(kTapRevealFinishTween, "finish tween", "reveal_finish")                                                    \
    X(kTapRevealOwnTween, "own tween", "reveal_own")
enum LvlTapRevealLiteral
{
    LVL_TAP_REVEAL_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_LvlTapRevealLiterals;

constexpr float kTapRevealClearDelay = 2.5f;

void LvlTapReveal_Finish(Game_LvlTapReveal* self);
void LvlTapReveal_PlayOwn(Game_LvlTapReveal* self);
void LvlTapReveal_ShowAll(Game_LvlTapReveal* self);
