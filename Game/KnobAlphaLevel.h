#pragma once
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// KnobAlphaLevel: knob A sharpens the picture (turned home), knob B fades a sprite in (turned half
// round); the scene's relay asks for the check, which wins once both stand right.
struct Game_KnobAlphaLevel
{
    Game_LevelSceneController base;
    VuruzEngine_Material* effectMaterial;
    VuruzEngine_SpriteRenderer* faded;
    VuruzEngine_Transform* knobA;
    VuruzEngine_Transform* knobB;
    float scale;
    float secondScale; // serialized with the scene, never read
    float thresholdA;
    float thresholdB;
    bool debugLogging;
    VuruzEngine_Animator* reactionAnimator;
    VuruzEngine_GameObject* winObject;
    bool solved;
};
VO2ROD_DECLARE_CLASS(Game_KnobAlphaLevel);

#define KNOB_ALPHA_LITERALS(X)                                                                                         \
    X(kKnobAlphaProperty, "effect property", "_Blur")                                                                 \
    X(kKnobAlphaReactionTrigger, "reaction trigger", "React")
enum KnobAlphaLiteral
{
    KNOB_ALPHA_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_KnobAlphaLiterals;

void KnobAlphaLevel_ctor(Game_KnobAlphaLevel* self);
void KnobAlphaLevel_Update(Game_KnobAlphaLevel* self);
void KnobAlphaLevel_Check(Game_KnobAlphaLevel* self);
