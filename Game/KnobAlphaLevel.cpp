/*
 * Judges a puzzle of two knobs. Update turns each knob's rotation into a visible effect on every
 * frame and stores in solved whether both values are in range. Check fires the reaction and, if
 * solved is set, starts the win; it does not read the knobs itself, so it acts on the state of the
 * latest Update.
 */
#include "Game/KnobAlphaLevel.h"
#include <string>
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/Log.h"
#include "Game/PieceScriptSteps.h"
#include "Game/TwoKnobFocusLevel.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
const LevelLiteralRow kRows[] = {KNOB_ALPHA_LITERALS(LEVEL_LITERAL_ROW)};
// Only binds a reference to the table, which is defined further down because its constructor takes
// the rows above.
const LevelLiteralTable& kTexts = g_KnobAlphaLiterals;
const float kClearDelay = 1.5f;
} // namespace

LevelLiteralTable g_KnobAlphaLiterals("KnobAlphaLevel", kRows);

void KnobAlphaLevel_ctor(Game_KnobAlphaLevel* self)
{
    self->scale = 60.0f;
    self->secondScale = 2.0f;
    // Compared with the scaled value: with a scale of 60, a limit of 0.15 asks for a KnobTurn
    // below 0.0025.
    self->thresholdA = 0.15f;
    self->thresholdB = 0.9f;
}

void KnobAlphaLevel_Update(Game_KnobAlphaLevel* self)
{
    const float a = KnobTurn(self->knobA) * self->scale;
    Material_SetFloat(Need(self->effectMaterial), LiteralString(kTexts, kKnobAlphaProperty), a);
    // Knob B is read unscaled: half a turn is full opacity.
    const float e = KnobTurn(self->knobB);
    // The current color is read first so that only its alpha changes and the tint is kept.
    VuruzEngine_Color color = SpriteRenderer_get_color(Need(self->faded));
    color.a = e;
    SpriteRenderer_set_color(self->faded, color);
    if (self->debugLogging)
    {
        LogInfoLine("knob A " + std::to_string(a));
        LogInfoLine("knob B " + std::to_string(e));
    }
    // Both limits are strict, and the result is renewed each frame, so turning a knob away takes
    // it back. A KnobTurn of 0.002 gives 0.12 for knob A, which passes together with 0.95 from
    // knob B.
    self->solved = a < self->thresholdA && e > self->thresholdB;
}

void KnobAlphaLevel_Check(Game_KnobAlphaLevel* self)
{
    // Fires on each check, so a wrong setting gets a reaction too.
    SetLevelTrigger(self->reactionAnimator, kTexts, kKnobAlphaReactionTrigger);
    if (!self->solved)
        return;
    SetActive(self->winObject, true);
    // The win object appears at once and the level clears 1.5 seconds later.
    LevelSceneController_ClearLevelAfter(&self->base, kClearDelay);
}

VO2ROD_CLASS_BEGIN(Game_KnobAlphaLevel, VUZ_GAME_IMAGE, "", "KnobAlphaLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(effectMaterial, "VuruzEngine.Material", pub);
    VO2ROD_FIELD(faded, "VuruzEngine.SpriteRenderer", pub);
    VO2ROD_FIELD(knobA, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(knobB, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(scale, "System.Single", pub);
    VO2ROD_FIELD(secondScale, "System.Single", pub);
    VO2ROD_FIELD(thresholdA, "System.Single", pub);
    VO2ROD_FIELD(thresholdB, "System.Single", pub);
    VO2ROD_FIELD(debugLogging, "System.Boolean", pub);
    VO2ROD_FIELD(reactionAnimator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(winObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(solved, "System.Boolean", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", KnobAlphaLevel_ctor, "System.Void", "", op | kMethodAttrSpecialName);
    VO2ROD_METHOD("Update", KnobAlphaLevel_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Check", KnobAlphaLevel_Check, "System.Void", "", op);
VO2ROD_CLASS_END()
