/*
 * Feeds two knob turns and a slider into material properties each frame and judges whether all
 * three are low enough. Update writes the knob values and refreshes solved; ApplySlider, which
 * also runs as LateUpdate, writes the slider's material. Check acts on the solved flag left by the
 * latest Update and clears the level at most once.
 */
#include "Game/TwoKnobFocusLevel.h"
#include <cmath>
#include <string>
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/Log.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
const LevelLiteralRow kRows[] = {TWO_KNOB_FOCUS_LITERALS(LEVEL_LITERAL_ROW)};
// Bound here before the table below is constructed; that holds because the reference is only read
// inside functions, not during this file's start-up.
const LevelLiteralTable& kTexts = g_TwoKnobFocusLiterals;

void SetProperty(VuruzEngine_Material* material, size_t row, float value)
{
    Material_SetFloat(Need(material), LiteralString(kTexts, row), value);
}
} // namespace

LevelLiteralTable g_TwoKnobFocusLiterals("TwoKnobFocusLevel", kRows);

float KnobTurn(VuruzEngine_Transform* knob)
{
    return std::fabs(Transform_get_rotation(Need(knob)).z);
}

void TwoKnobFocusLevel_ctor(Game_TwoKnobFocusLevel* self)
{
    self->scaleA = 1.0f;
    self->scaleB = 1.0f;
    self->scaleC = 1.0f;
    // With a scale of 1, a knob turned about z stays below 0.15 while it is within about 17
    // degrees of home, as sin(8.6 degrees) is about 0.15.
    self->thresholdA = 0.15f;
    self->thresholdB = 0.15f;
    self->thresholdC = 0.15f;
}

void TwoKnobFocusLevel_Update(Game_TwoKnobFocusLevel* self)
{
    const float a = KnobTurn(self->knobA) * self->scaleA;
    SetProperty(self->effectMaterial, kFocusPropertyA, a);
    const float b = KnobTurn(self->knobB) * self->scaleB;
    SetProperty(self->effectMaterial, kFocusPropertyB, b);
    const float slider = HeightGauge_get_Value(Need(self->slider));
    if (self->debugLogging)
    {
        LogInfoLine("knob A " + std::to_string(a));
        LogInfoLine("knob B " + std::to_string(b));
        LogInfoLine("slider " + std::to_string(slider));
    }
    // The comparisons are strict, so a value equal to its threshold fails. The slider is compared
    // unscaled: with scaleC at 2, a slider of 0.1 shows as 0.2 in the material yet still passes
    // 0.15.
    self->solved = a < self->thresholdA && b < self->thresholdB && slider < self->thresholdC;
}

void TwoKnobFocusLevel_ApplySlider(Game_TwoKnobFocusLevel* self)
{
    SetProperty(self->sliderMaterial, kFocusPropertyC, HeightGauge_get_Value(Need(self->slider)) * self->scaleC);
}

void TwoKnobFocusLevel_ResetEffect(Game_TwoKnobFocusLevel* self)
{
    TwoKnobFocusLevel_ApplySlider(self);
    // These values of 1 last only until the next Update, which writes the knobs' own values again.
    SetProperty(self->effectMaterial, kFocusPropertyA, 1.0f);
    SetProperty(self->effectMaterial, kFocusPropertyB, 1.0f);
}

void TwoKnobFocusLevel_Check(Game_TwoKnobFocusLevel* self)
{
    // The reaction fires on every check, solved or not, and even after the level is done.
    SetLevelTrigger(self->reactionAnimator, kTexts, kFocusReactionTrigger);
    if (!self->solved || self->done)
        return;
    // Set before the level is cleared, so a Check reached from within that call returns early.
    self->done = true;
    LevelSceneController_ClearLevelNow(&self->base);
    LogInfoLine(kTexts.Text(kFocusSolvedLog));
}

VO2ROD_CLASS_BEGIN(Game_TwoKnobFocusLevel, VUZ_GAME_IMAGE, "", "TwoKnobFocusLevel",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(slider, "HeightGauge", pub);
    VO2ROD_FIELD(effectMaterial, "VuruzEngine.Material", pub);
    VO2ROD_FIELD(sliderMaterial, "VuruzEngine.Material", pub);
    VO2ROD_FIELD(knobA, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(knobB, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(scaleA, "System.Single", pub);
    VO2ROD_FIELD(scaleB, "System.Single", pub);
    VO2ROD_FIELD(scaleC, "System.Single", pub);
    VO2ROD_FIELD(thresholdA, "System.Single", pub);
    VO2ROD_FIELD(thresholdB, "System.Single", pub);
    VO2ROD_FIELD(thresholdC, "System.Single", pub);
    VO2ROD_FIELD(debugLogging, "System.Boolean", pub);
    VO2ROD_FIELD(reactionAnimator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(solved, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(done, "System.Boolean", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", TwoKnobFocusLevel_ctor, "System.Void", "", op | kMethodAttrSpecialName);
    VO2ROD_METHOD("Update", TwoKnobFocusLevel_Update, "System.Void", "", kMethodAttrPrivate);
    // The slider moves in its own Update; after every Update its material follows it.
    VO2ROD_METHOD("LateUpdate", TwoKnobFocusLevel_ApplySlider, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ApplySlider", TwoKnobFocusLevel_ApplySlider, "System.Void", "", op);
    VO2ROD_METHOD("ResetEffect", TwoKnobFocusLevel_ResetEffect, "System.Void", "", op);
    VO2ROD_METHOD("Check", TwoKnobFocusLevel_Check, "System.Void", "", op);
VO2ROD_CLASS_END()
