#pragma once
#include <cstdint>
#include "Game/GrabDragPiece.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Game/SceneListTypes.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/CorlibList.h"

// CollectAndCheckLevel: items gathered by taps are carried to a gate. The accepting gate consumes
// them, one progress marker each, and the full row of markers leads on through three stages to the
// clear; any other gate drops them back home.
struct Game_CollectAndCheckLevel
{
    Game_LevelSceneController base;
    VuruzEngine_GameObject* stageOne;
    VuruzEngine_GameObject* stageTwo;
    VuruzEngine_GameObject* stageThree;
    VuruzEngine_GameObject* feedback;
    VuruzEngine_GameObject* cursor;
    ManagedList<VuruzEngine_GameObject*>* markers;
    Tweens_TweenAnimation* tweenDriver;
    int32_t stage;
    int32_t marked;
    bool clearScheduled;
    ManagedList<Game_GrabDragPiece*>* collected;
};
VO2ROD_DECLARE_CLASS(Game_CollectAndCheckLevel);
VO2ROD_MANAGED_TYPE(Game_CollectAndCheckLevel*, "CollectAndCheckLevel", Game_CollectAndCheckLevel);

// The two delayed operations are the scene's choice, kept as rows like its other texts.
#define COLLECT_AND_CHECK_LITERALS(X)                                                                                  \
    X(kCollectSound, "collect sound", "collect")                                                                      \
    X(kCollectAcceptingGate, "accepting gate name", "GateIn")                                                         \
    X(kCollectAfterMarkers, "operation after the last marker", "StageStep")                                           \
    X(kCollectAfterFeedback, "operation after the feedback", "HideFeedback")
enum CollectAndCheckLiteral
{
    COLLECT_AND_CHECK_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_CollectAndCheckLiterals;

constexpr float kCollectDelayedSeconds = 1.25f;
constexpr float kCollectClearDelay = 5.5f;

void CollectAndCheckLevel_ctor(Game_CollectAndCheckLevel* self);
void CollectAndCheckLevel_Update(Game_CollectAndCheckLevel* self);
void CollectAndCheckLevel_Collect(Game_CollectAndCheckLevel* self, Game_GrabDragPiece* item);
void CollectAndCheckLevel_OnGate(Game_CollectAndCheckLevel* self, ScriptingString* name);
void CollectAndCheckLevel_ShowFeedback(Game_CollectAndCheckLevel* self);
void CollectAndCheckLevel_HideFeedback(Game_CollectAndCheckLevel* self);
void CollectAndCheckLevel_StageStep(Game_CollectAndCheckLevel* self);
void CollectAndCheckLevel_Restart(Game_CollectAndCheckLevel* self);
void CollectAndCheckLevel_ShowStage(Game_CollectAndCheckLevel* self);
