/*
 * Runs a quiz in which the steps after the opening offer a right and a wrong picture, and picks
 * appear as objects in the scene. ShowStep fills the face tiles and the tint for the current step,
 * Choose notes in target the object that belongs to the pick, and Reveal activates it and moves to
 * the next step. Choose must therefore come before Reveal. Once the steps are used up, ShowStep
 * hands over to EndCheck, which clears the level if it was solved or else can start the quiz over.
 */
#include "Game/SixChoiceColourLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SceneListTypes.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Component.h"

namespace
{
const LevelLiteralRow kRows[] = {SIX_CHOICE_COLOUR_LITERALS(LEVEL_LITERAL_ROW)};
// Only a reference, so it can be bound here although the table is constructed further down.
const LevelLiteralTable& kTexts = g_SixChoiceColourLiterals;

void React(Game_SixChoiceColourLevel* self, size_t trigger)
{
    SetLevelTrigger(Need(self->reactionAnimator), kTexts, trigger);
}

void Tint(Game_SixChoiceColourLevel* self, VuruzEngine_Color colour)
{
    SpriteRenderer_set_color(Need(self->tinted), colour);
    ParticleSystem_set_startColor(Need(self->particles), colour);
}

VuruzEngine_Sprite* SpriteOf(ScriptingArray* sprites, int32_t index)
{
    return ArrayItem<VuruzEngine_Sprite*>(sprites, index);
}

// An object under an inactive parent counts as not shown, and an empty list counts as all shown.
bool AllCorrectShown(Game_SixChoiceColourLevel* self)
{
    ManagedList<VuruzEngine_GameObject*>* correct = Need(self->correctObjects);
    for (int32_t i = 0, n = List_get_Count(correct); i < n; ++i)
        if (!ActiveInHierarchy(List_get_Item(correct, i)))
            return false;
    return true;
}

void SetAllEnabled(Game_SixChoiceColourLevel* self, bool enabled)
{
    ManagedList<VuruzEngine_Behaviour*>* behaviours = Need(self->behaviours);
    for (int32_t i = 0, n = List_get_Count(behaviours); i < n; ++i)
        SetEnabled(List_get_Item(behaviours, i), enabled);
}

// The retry: the next reveal hides what was shown instead of counting.
void StartOver(Game_SixChoiceColourLevel* self, size_t trigger)
{
    // At step 0 the next Choose targets the start object again, whatever mode it is given.
    self->step = 0;
    React(self, trigger);
    Tint(self, self->defaultColour);
    self->resetPending = true;
}
} // namespace

LevelLiteralTable g_SixChoiceColourLiterals("SixChoiceColourLevel", kRows);

void SixChoiceColourLevel_ShowStep(Game_SixChoiceColourLevel* self)
{
    if (self->step == kSixChoiceSteps)
    {
        SixChoiceColourLevel_EndCheck(self);
        return;
    }
    // Step 0 is the opening: the centre gets the idle face and the side tiles are left as they
    // are. Later steps put the question in the centre.
    if (self->step > 0)
        FaceTile_SetFace(Need(self->centreHolder), self->questionSprite, kSixChoiceQuestion);
    else
        FaceTile_SetFace(Need(self->centreHolder), self->idleSprite, kSixChoiceRight);
    if (self->step > 0)
    {
        // The opening has no pair of pictures, so the side arrays start at step 1: step 1 reads
        // index 0, step 2 index 1.
        const int32_t c = self->step - 1;
        const bool swapped = ArrayItem<bool>(self->sideFlags, c);
        VuruzEngine_Sprite* right = SpriteOf(self->spritesA, c);
        VuruzEngine_Sprite* wrong = SpriteOf(self->spritesB, c);
        // Picture and mode change sides together, so a tile's mode still tells right from wrong.
        // With the flag set, the wrong picture and kSixChoiceWrong go to the left.
        FaceTile_SetFace(Need(self->leftHolder), swapped ? wrong : right, swapped ? kSixChoiceWrong : kSixChoiceRight);
        FaceTile_SetFace(Need(self->rightHolder), swapped ? right : wrong, swapped ? kSixChoiceRight : kSixChoiceWrong);
    }
    // Unlike the side arrays, the colours include the opening, so step is the index without the
    // shift.
    Tint(self, ArrayItem<VuruzEngine_Color>(self->stepColours, self->step));
}

// The mode decides which object is the target and the kind only which reaction plays. A mode that
// is neither right nor wrong starts the quiz over and leaves target unchanged.
void SixChoiceColourLevel_Choose(Game_SixChoiceColourLevel* self, int32_t mode, int32_t kind)
{
    if (self->step == 0)
        self->target = self->startObject;
    else if (mode == kSixChoiceRight)
        self->target = List_get_Item(Need(self->correctObjects), self->step - 1);
    else if (mode == kSixChoiceWrong)
        self->target = ArrayItem<VuruzEngine_GameObject*>(self->wrongObjects, self->step - 1);
    else
        SixChoiceColourLevel_ResetChoices(self);
    // The step is read after a possible reset: a pick that has just started the quiz over arrives
    // with step 0, so kind 1 gives kSixChoiceTrigger2. A kind outside 0 to 2 plays no reaction.
    if (kind == 0)
        React(self, kSixChoiceTrigger1);
    else if (kind == 1)
        React(self, self->step == 0 ? kSixChoiceTrigger2 : kSixChoiceTrigger3);
    else if (kind == 2)
        React(self, kSixChoiceTrigger4);
}

void SixChoiceColourLevel_Reveal(Game_SixChoiceColourLevel* self)
{
    SetActive(Need(self->target), true);
    // After a retry this call only clears the scene. The target activated above is among the
    // objects hidden again, and step stays 0, so the following reveal is the first to count.
    if (self->resetPending)
    {
        SetActive(Need(self->startObject), false);
        ManagedList<VuruzEngine_GameObject*>* correct = Need(self->correctObjects);
        for (int32_t i = 0, n = List_get_Count(correct); i < n; ++i)
            SetActive(List_get_Item(correct, i), false);
        for (int32_t i = 0, n = scripting_array_length32(Need(self->wrongObjects)); i < n; ++i)
            SetActive(ArrayItem<VuruzEngine_GameObject*>(self->wrongObjects, i), false);
        self->resetPending = false;
        return;
    }
    // Each ordinary reveal advances the step, but the objects are checked only on the last. A
    // wrong pick activates the wrong object and not the correct one of that step, so one such pick
    // can keep solved false.
    if (++self->step == kSixChoiceSteps && AllCorrectShown(self))
    {
        self->solved = true;
        SetActive(Need(self->endObjectA), false);
        SetActive(Need(self->endObjectB), true);
    }
}

void SixChoiceColourLevel_EndCheck(Game_SixChoiceColourLevel* self)
{
    if (self->solved)
    {
        // The animator's whole object is hidden, not just stopped, before the delayed clear.
        SetActive(GameObjectOf(Need(self->reactionAnimator)), false);
        LevelSceneController_ClearLevelAfter(&self->base, kSixChoiceClearDelay);
        return;
    }
    if (AllCorrectShown(self))
        return;
    StartOver(self, kSixChoiceTrigger5);
    // StartOver draws no faces, so the centre is set here, with the question and not the idle face
    // ShowStep uses at step 0.
    FaceTile_SetFace(Need(self->centreHolder), self->questionSprite, kSixChoiceQuestion);
}

// The same retry as after a failed end, but with another trigger and without touching the centre
// tile.
void SixChoiceColourLevel_ResetChoices(Game_SixChoiceColourLevel* self)
{
    StartOver(self, kSixChoiceTrigger3);
}

// Changes only the listed behaviours; step and target stay, so the quiz goes on from the same
// place.
void SixChoiceColourLevel_EnableAll(Game_SixChoiceColourLevel* self)
{
    SetAllEnabled(self, true);
}

void SixChoiceColourLevel_DisableAll(Game_SixChoiceColourLevel* self)
{
    SetAllEnabled(self, false);
}

VO2ROD_CLASS_BEGIN(Game_SixChoiceColourLevel, VUZ_GAME_IMAGE, "", "SixChoiceColourLevel",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    (void)ListRecords<VuruzEngine_GameObject*>::ListClass();
    (void)ListRecords<VuruzEngine_Behaviour*>::ListClass();
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(step, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(sideFlags, "System.Boolean[]", field);
    VO2ROD_FIELD(reactionAnimator, "VuruzEngine.Animator", field);
    VO2ROD_FIELD(leftHolder, "FaceTile", field);
    VO2ROD_FIELD(centreHolder, "FaceTile", field);
    VO2ROD_FIELD(rightHolder, "FaceTile", field);
    VO2ROD_FIELD(correctObjects, "System.Collections.Generic.List`1<VuruzEngine.GameObject>", field);
    VO2ROD_FIELD(wrongObjects, "VuruzEngine.GameObject[]", field);
    VO2ROD_FIELD(startObject, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(target, "VuruzEngine.GameObject", kFieldAttrPrivate);
    VO2ROD_FIELD(questionSprite, "VuruzEngine.Sprite", field);
    VO2ROD_FIELD(idleSprite, "VuruzEngine.Sprite", field);
    VO2ROD_FIELD(spritesA, "VuruzEngine.Sprite[]", field);
    VO2ROD_FIELD(spritesB, "VuruzEngine.Sprite[]", field);
    VO2ROD_FIELD(tinted, "VuruzEngine.SpriteRenderer", field);
    VO2ROD_FIELD(particles, "VuruzEngine.ParticleSystem", field);
    VO2ROD_FIELD(defaultColour, "VuruzEngine.Color", field);
    VO2ROD_FIELD(stepColours, "VuruzEngine.Color[]", field);
    VO2ROD_FIELD(resetPending, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(solved, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(endObjectA, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(endObjectB, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(behaviours, "System.Collections.Generic.List`1<VuruzEngine.Behaviour>", field);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("ShowStep", SixChoiceColourLevel_ShowStep, "System.Void", "", api);
    VO2ROD_METHOD("Choose", SixChoiceColourLevel_Choose, "System.Void", "System.Int32,System.Int32", api);
    VO2ROD_METHOD("Reveal", SixChoiceColourLevel_Reveal, "System.Void", "", api);
    VO2ROD_METHOD("EndCheck", SixChoiceColourLevel_EndCheck, "System.Void", "", api);
    VO2ROD_METHOD("ResetChoices", SixChoiceColourLevel_ResetChoices, "System.Void", "", api);
    VO2ROD_METHOD("EnableAll", SixChoiceColourLevel_EnableAll, "System.Void", "", api);
    VO2ROD_METHOD("DisableAll", SixChoiceColourLevel_DisableAll, "System.Void", "", api);
    // The names the face tiles and the controller buttons report by.
    VO2ROD_METHOD("FaceChosen", SixChoiceColourLevel_Choose, "System.Void", "System.Int32,System.Int32", api);
    // Confirm and ApplySelection are second names for Reveal and ShowStep, so a change to either
    // function reaches both of its names.
    VO2ROD_METHOD("Confirm", SixChoiceColourLevel_Reveal, "System.Void", "", api);
    VO2ROD_METHOD("ApplySelection", SixChoiceColourLevel_ShowStep, "System.Void", "", api);
VO2ROD_CLASS_END()
