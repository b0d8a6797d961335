#pragma once
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Game/SpriteCycleTile.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/AnimationModule/Animator.h"

// DialMatchLevel: dials stepped through their pictures; the dials ask for the check after each
// step, and with every dial at its value the win plays. Its tween driver leads on to the clear.
struct Game_DialMatchLevel
{
    Game_LevelSceneController base;
    Tweens_TweenAnimation* tweenDriver;
    VuruzEngine_Animator* animator;
    ScriptingArray* expected; // int[], one per dial
    ManagedList<Game_SpriteCycleTile*>* dials;
    VuruzEngine_GameObject* winObject;
    ScriptingArray* sprites; // Sprite[]: the dials step through the board's list
};
VO2ROD_DECLARE_CLASS(Game_DialMatchLevel);

#define DIAL_MATCH_LITERALS(X)                                                                                         \
    X(kDialMatchWinTrigger, "win trigger", "Win")                                                                     \
    X(kDialMatchWinSound, "win sound", "dials_match")
enum DialMatchLiteral
{
    DIAL_MATCH_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_DialMatchLiterals;

void DialMatchLevel_Check(Game_DialMatchLevel* self);
