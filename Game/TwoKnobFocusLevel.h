#pragma once
#include "Game/HeightGauge.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/Material.h"

// TwoKnobFocusLevel: two knobs and a slider blur the picture; with both knobs turned home and the
// slider low, the scene's check clears the level. The knobs and the slider are dragged by their own
// scripts; this only reads them.
struct Game_TwoKnobFocusLevel
{
    Game_LevelSceneController base;
    Game_HeightGauge* slider;
    VuruzEngine_Material* effectMaterial;
    VuruzEngine_Material* sliderMaterial;
    VuruzEngine_Transform* knobA;
    VuruzEngine_Transform* knobB;
    float scaleA;
    float scaleB;
    float scaleC;
    float thresholdA;
    float thresholdB;
    float thresholdC;
    bool debugLogging;
    VuruzEngine_Animator* reactionAnimator;
    bool solved;
    bool done;
};
VO2ROD_DECLARE_CLASS(Game_TwoKnobFocusLevel);

#define TWO_KNOB_FOCUS_LITERALS(X)                                                                                     \
    X(kFocusPropertyA, "effect property A", "_BlurA")                                                                 \
    X(kFocusPropertyB, "effect property B", "_BlurB")                                                                 \
    X(kFocusPropertyC, "slider property C", "_Fill")                                                                  \
    X(kFocusReactionTrigger, "reaction trigger", "React")                                                             \
    X(kFocusSolvedLog, "solved log line", "focus level solved")
enum TwoKnobFocusLiteral
{
    TWO_KNOB_FOCUS_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_TwoKnobFocusLiterals;

// How far a knob stands from home: |z| of its world rotation, |sin(angle / 2)| for a turn about z,
// so a full turn reads as none.
float KnobTurn(VuruzEngine_Transform* knob);

void TwoKnobFocusLevel_ctor(Game_TwoKnobFocusLevel* self);
void TwoKnobFocusLevel_Update(Game_TwoKnobFocusLevel* self);
void TwoKnobFocusLevel_ApplySlider(Game_TwoKnobFocusLevel* self);
void TwoKnobFocusLevel_ResetEffect(Game_TwoKnobFocusLevel* self);
void TwoKnobFocusLevel_Check(Game_TwoKnobFocusLevel* self);
