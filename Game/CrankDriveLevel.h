/*
 * Declares the crank-driven level with its state and its list of texts. The scene supplies the
 * crank, tweens, end object and animator, while step and done are private progress that the
 * level's own methods change. The literal list yields both the ids here and the table rows in the
 * source file, so the two cannot drift apart.
 */
#pragma once
#include <cstdint>
#include "Game/ClockHandDrag.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/AnimationModule/Animator.h"

// CrankDriveLevel: the scene runs only while the crank turns forward: its animator and the tweens
// of the current step play, and both stop the moment the crank stops.
struct Game_CrankDriveLevel
{
    Game_LevelSceneController base;
    Game_ClockHandDrag* crank;
    Tweens_TweenAnimation* tweenDriver;
    VuruzEngine_GameObject* endObject;
    VuruzEngine_Animator* animator;
    // Counts from 1; values 1 to 3 have tweens.
    int32_t step;
    // Set by Finish and not reset by the level's methods.
    bool done;
};
VO2ROD_DECLARE_CLASS(Game_CrankDriveLevel);

// The step rows must stay adjacent and in order, because Update reaches them by adding step - 1 to
// the first id.
#define CRANK_DRIVE_LITERALS(X)                                                                                        \
    X(kCrankStepOneTweens, "step 1 tween id", "CrankStep1")                                                           \
    X(kCrankStepTwoTweens, "step 2 tween id", "CrankStep2")                                                           \
    X(kCrankStepThreeTweens, "step 3 tween id", "CrankStep3")                                                         \
    X(kCrankSound, "crank sound", "crank_turn")                                                                       \
    X(kCrankCueSound, "cue sound", "crank_cue")                                                                       \
    X(kCrankFinishSound, "finish sound", "crank_finish")
enum CrankDriveLiteral
{
    CRANK_DRIVE_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_CrankDriveLiterals;

void CrankDriveLevel_ctor(Game_CrankDriveLevel* self);
void CrankDriveLevel_Update(Game_CrankDriveLevel* self);
void CrankDriveLevel_NextStep(Game_CrankDriveLevel* self);
void CrankDriveLevel_PlayCue(Game_CrankDriveLevel* self);
void CrankDriveLevel_Finish(Game_CrankDriveLevel* self);
