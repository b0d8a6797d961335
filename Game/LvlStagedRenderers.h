#pragma once
#include <cstdint>
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/AnimationModule/Animator.h"

// LvlStagedRenderers: four views shown stage by stage. In stages 1 and 2 the placing pieces snap onto
// their outlines, enabling the outline renderers; a complete set plays the finish tween forward. The
// steps that run later (3.5 s after start, 4 s after the last view) are level data: their rows name
// the operations. The clear comes from the scene's wiring.
struct Game_LvlStagedRenderers
{
    Game_LevelSceneController base;
    ScriptingArray* rendererSet1; // Renderer[]
    ScriptingArray* rendererSet2; // Renderer[]
    VuruzEngine_GameObject* view1;
    VuruzEngine_GameObject* view2;
    VuruzEngine_GameObject* view3;
    VuruzEngine_GameObject* view4;
    ScriptingArray* scaleList; // GameObject[]
    Tweens_TweenAnimation* finishTween;
    float snapDistance; // read by the placing pieces, by the name "revealDistance"
    VuruzEngine_Animator* animatorA;
    VuruzEngine_Animator* animatorB;
    int32_t stage;
};
VO2ROD_DECLARE_CLASS(Game_LvlStagedRenderers);

#define LVL_STAGED_RENDERERS_LITERALS(X)                                                                          \
    X(kStagedFinalTrigger, "final trigger", "Final")                                                             \
    X(kStagedTriggerB, "second animator trigger", "Go")                                                          \
    X(kStagedAfterStart, "operation after start", "NextStage")                                                   \
    X(kStagedAfterLastView, "operation after the last view", "TriggerB")
enum LvlStagedRenderersLiteral
{
    LVL_STAGED_RENDERERS_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_LvlStagedRenderersLiterals;

constexpr float kStagedStartCall = 3.5f;
constexpr float kStagedFinishCall = 9.0f;
constexpr float kStagedLastViewCall = 4.0f;
constexpr float kStagedLastScale = 1.5f;

void LvlStagedRenderers_ctor(Game_LvlStagedRenderers* self);
void LvlStagedRenderers_Start(Game_LvlStagedRenderers* self);
void LvlStagedRenderers_CheckStage(Game_LvlStagedRenderers* self);
void LvlStagedRenderers_NextStage(Game_LvlStagedRenderers* self);
void LvlStagedRenderers_Advance(Game_LvlStagedRenderers* self);
void LvlStagedRenderers_TriggerB(Game_LvlStagedRenderers* self);
void LvlStagedRenderers_PlayFinishForward(Game_LvlStagedRenderers* self);
