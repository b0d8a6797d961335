#pragma once
#include <cstdint>
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"

// LvlAlignment: a scene of three views with two parts: a stepper moved on by numbered pieces, and two
// sliders and two rotators to bring into line. Each turning part (partA, partB) carries a
// VuruzEventRelay whose first event the script raises, and a TouchTarget that alignment switches off;
// each slider carries the DragToTarget that moves it.
struct Game_LvlAlignment
{
    Game_LevelSceneController base;
    int32_t view;
    VuruzEngine_GameObject* viewBase;
    VuruzEngine_GameObject* view0;
    VuruzEngine_GameObject* view1;
    VuruzEngine_GameObject* view2;
    Tweens_TweenAnimation* transition;
    bool viewGuard;
    int32_t step; // raised by the numbered pieces
    ScriptingArray* stepPositions; // Vector3[], local, by step
    VuruzEngine_Transform* stepper;
    VuruzEngine_Component* stepMarker;
    ScriptingArray* checkList; // GameObject[]
    VuruzEngine_GameObject* stepDoneObject;
    VuruzEngine_Transform* partA;
    VuruzEngine_Transform* partB;
    VuruzEngine_Transform* rotatorA;
    VuruzEngine_Transform* rotatorB;
    VuruzEngine_Transform* sliderA;
    VuruzEngine_Transform* sliderB;
    Tweens_TweenAnimation* finaleTween;
    VuruzEngine_GameObject* finaleObject;
    bool busy;
    bool aligned;
};
VO2ROD_DECLARE_CLASS(Game_LvlAlignment);

#define LVL_ALIGNMENT_LITERALS(X)                                                                                 \
    X(kAlignmentStepSound, "step sound", "align_step")                                                           \
    X(kAlignmentSlideSound, "slide sound", "align_slide")                                                        \
    X(kAlignmentFinaleTween, "finale tween", "align_finale")
enum LvlAlignmentLiteral
{
    LVL_ALIGNMENT_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_LvlAlignmentLiterals;

// The open windows of the sliders' world heights, and the largest rotation z still in line.
constexpr float kSliderAWindow[2] = {2.25f, 2.55f};
constexpr float kSliderBWindow[2] = {-0.84f, -0.54f};
constexpr float kRotatorTolerance = 0.045f;
constexpr int32_t kAlignmentMarkerStep = 3;

void LvlAlignment_ViewUp(Game_LvlAlignment* self);
void LvlAlignment_ViewDown(Game_LvlAlignment* self);
void LvlAlignment_ApplyView(Game_LvlAlignment* self);
void LvlAlignment_StepTo(Game_LvlAlignment* self);
void LvlAlignment_CheckStepPart(Game_LvlAlignment* self);
void LvlAlignment_StepPartDone(Game_LvlAlignment* self);
void LvlAlignment_CheckAlignment(Game_LvlAlignment* self);
void LvlAlignment_Align(Game_LvlAlignment* self);
void LvlAlignment_Release(Game_LvlAlignment* self);
void LvlAlignment_RaiseParts(Game_LvlAlignment* self);
void LvlAlignment_CloseView(Game_LvlAlignment* self);
void LvlAlignment_StartFinale(Game_LvlAlignment* self);
void LvlAlignment_FinaleShow(Game_LvlAlignment* self);
void LvlAlignment_FinaleSwitch(Game_LvlAlignment* self);
