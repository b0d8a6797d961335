/*
 * Holds the scene references, the literal list and the timings that the level's operations share.
 * The list is written once as a macro and expanded by its users, here into ids and in the source
 * file into table rows, so the two can't fall out of step. The references are plain pointers that
 * the operations read but don't assign.
 */
#pragma once
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// DropAndSoundLevel: an object drops out of the picture once its blocker goes, the scene reacts,
// the loop sound fades and the level clears. What follows the landing is the scene's to wire, on
// the landed event.
struct Game_DropAndSoundLevel
{
    // Stays first, so that a pointer to the level also serves as a pointer to its base controller.
    Game_LevelSceneController base;
    VuruzEngine_Transform* dropping;
    // Disabled when the drop begins, not destroyed.
    VuruzEngine_Behaviour* blocker;
    VuruzEngine_Animator* animator;
    Tweens_TweenAnimation* tweenDriver;
    // Gets the break trigger, while animator gets the react trigger.
    VuruzEngine_Animator* reactionAnimator;
    VuruzEngine_Events_VuruzEvent* landed; // may be null
};
VO2ROD_DECLARE_CLASS(Game_DropAndSoundLevel);
VO2ROD_MANAGED_TYPE(Game_DropAndSoundLevel*, "DropAndSoundLevel", Game_DropAndSoundLevel);

// Each row gives an id, a description and a text. A new literal needs one row here, and the code
// that names the ids needs no renumbering.
#define DROP_AND_SOUND_LITERALS(X)                                                                                \
    X(kDropTweens, "drop tween id", "dropFall")                                                                   \
    X(kDropReactTrigger, "react trigger", "React")                                                                \
    X(kDropBreakTrigger, "break reaction trigger", "Broken")                                                      \
    X(kDropLoopSound, "loop sound", "DropLoop")                                                                   \
    X(kDropBreakSound, "break sound", "DropBreak")
enum DropAndSoundLiteral
{
    DROP_AND_SOUND_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_DropAndSoundLiterals;

constexpr float kDropEndY = -10.0f;
constexpr float kDropSeconds = 2.0f;
constexpr float kDropLoopFadeOut = 6.0f;
// Seconds counted from the call to Finish, not from the landing.
constexpr float kDropClearDelay = 3.0f;

void DropAndSoundLevel_Drop(Game_DropAndSoundLevel* self);
void DropAndSoundLevel_React(Game_DropAndSoundLevel* self);
void DropAndSoundLevel_StopMusic(Game_DropAndSoundLevel* self);
void DropAndSoundLevel_Finish(Game_DropAndSoundLevel* self);
void DropAndSoundLevel_StartLoop(Game_DropAndSoundLevel* self);
void DropAndSoundLevel_Break(Game_DropAndSoundLevel* self);
