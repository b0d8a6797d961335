/*
 * Keeps the level's progress in one counter, stage, which picks both the renderer set to judge and
 * the view to show next. CheckStage plays finishTween forward once the current set is fully
 * enabled, while NextStage moves the counter on and runs the same tween backwards. The timed calls
 * find their methods by name, so the names registered at the end must match the texts used in
 * Start and Advance.
 */
#include "Game/LvlStagedRenderers.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
// The header's list expands here into rows and there into enum ids, so a text added to the list
// gets both, in the same order.
const LevelLiteralRow kRows[] = {LVL_STAGED_RENDERERS_LITERALS(LEVEL_LITERAL_ROW)};
const LevelLiteralTable& kTexts = g_LvlStagedRenderersLiterals;

// The waits are the script's own routines, so they end with the script.
void CallLater(Game_LvlStagedRenderers* self, const char* operation, float delay)
{
    // The operation is a registered method name, not a function pointer, so renaming a method in
    // the class table means changing its text too.
    RunAfter(&self->base.base, delay, operation);
}

// The first disabled renderer ends the scan. An empty array counts as complete, since nothing in
// it is disabled.
bool AllEnabled(ScriptingArray* renderers)
{
    for (int32_t i = 0, n = scripting_array_length32(Need(renderers)); i < n; ++i)
        if (!Renderer_get_enabled(Need(ArrayItem<VuruzEngine_Renderer*>(renderers, i))))
            return false;
    return true;
}

// Sets all four views on each call, so the result does not depend on which one was showing before.
void ShowViews(Game_LvlStagedRenderers* self, bool one, bool two, bool three, bool four)
{
    SetActive(Need(self->view1), one);
    SetActive(Need(self->view2), two);
    SetActive(Need(self->view3), three);
    SetActive(Need(self->view4), four);
}
} // namespace

LevelLiteralTable g_LvlStagedRenderersLiterals("LvlStagedRenderers", kRows);

void LvlStagedRenderers_ctor(Game_LvlStagedRenderers* self)
{
    self->snapDistance = 0.1f;
    self->stage = 1;
}

// With the default texts, NextStage turns stage 1 into 2 at 3.5 s and view2 appears; at 9 s the
// finish tween plays forward, whatever the renderers' state.
void LvlStagedRenderers_Start(Game_LvlStagedRenderers* self)
{
    LevelSceneController_Start(&self->base);
    CallLater(self, kTexts.Text(kStagedAfterStart), kStagedStartCall);
    CallLater(self, "PlayFinishForward", kStagedFinishCall);
}

void LvlStagedRenderers_CheckStage(Game_LvlStagedRenderers* self)
{
    // Stages without a set have nothing left to place.
    ScriptingArray* set = self->stage == 1 ? self->rendererSet1 : self->stage == 2 ? self->rendererSet2 : nullptr;
    // A set left unassigned in stage 1 or 2 takes the same path as a stage without one, so
    // AllEnabled is not called with null from here.
    if (set == nullptr || AllEnabled(set))
        LvlStagedRenderers_PlayFinishForward(self);
}

void LvlStagedRenderers_NextStage(Game_LvlStagedRenderers* self)
{
    LvlStagedRenderers_Advance(self);
    TweenAnimation_DOPlayBackwards(Need(self->finishTween));
}

void LvlStagedRenderers_Advance(Game_LvlStagedRenderers* self)
{
    // The switch goes by the value before the increment: from the constructor's 1, the first call
    // shows view2 and leaves stage at 2, which makes rendererSet2 the set to check. From 4 on the
    // counter still rises, but the views stay as they are.
    const int32_t old = self->stage++;
    switch (old)
    {
    case 0:
        ShowViews(self, true, false, false, false);
        break;
    case 1:
        ShowViews(self, false, true, false, false);
        break;
    case 2:
        ShowViews(self, false, false, true, false);
        break;
    case 3:
    {
        ShowViews(self, false, false, false, true);
        ScriptingArray* scaled = Need(self->scaleList);
        // An absolute local scale of 1.5 on each axis, not a factor applied to the current scale.
        const VuruzEngine_Vector3 scale{kStagedLastScale, kStagedLastScale, kStagedLastScale};
        for (int32_t i = 0, n = scripting_array_length32(scaled); i < n; ++i)
            Transform_set_localScale(TransformOfObject(ArrayItem<VuruzEngine_GameObject*>(scaled, i)), scale);
        SetLevelTrigger(Need(self->animatorA), kTexts, kStagedFinalTrigger);
        CallLater(self, kTexts.Text(kStagedAfterLastView), kStagedLastViewCall);
        break;
    }
    default:
        break;
    }
}

void LvlStagedRenderers_TriggerB(Game_LvlStagedRenderers* self)
{
    SetLevelTrigger(Need(self->animatorB), kTexts, kStagedTriggerB);
}

void LvlStagedRenderers_PlayFinishForward(Game_LvlStagedRenderers* self)
{
    TweenAnimation_DOPlayForward(Need(self->finishTween));
}

VO2ROD_CLASS_BEGIN(Game_LvlStagedRenderers, VUZ_GAME_IMAGE, "", "LvlStagedRenderers",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(rendererSet1, "VuruzEngine.Renderer[]", field);
    VO2ROD_FIELD(rendererSet2, "VuruzEngine.Renderer[]", field);
    VO2ROD_FIELD(view1, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(view2, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(view3, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(view4, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(scaleList, "VuruzEngine.GameObject[]", field);
    VO2ROD_FIELD(finishTween, "Tweens.TweenAnimation", field);
    // Shares its offset with the entry below: one float under two names, so a value set through
    // either is read through both.
    VO2ROD_FIELD(snapDistance, "System.Single", field);
    // The placing pieces read the distance under the name they share with the outline level.
    builder.Field("revealDistance", "System.Single", static_cast<uint32_t>(offsetof(ThisStruct, snapDistance)),
                  kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_FIELD(animatorA, "VuruzEngine.Animator", field);
    VO2ROD_FIELD(animatorB, "VuruzEngine.Animator", field);
    VO2ROD_FIELD(stage, "System.Int32", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", LvlStagedRenderers_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("Start", LvlStagedRenderers_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("CheckStage", LvlStagedRenderers_CheckStage, "System.Void", "", api);
    // The placing pieces' name for the check.
    VO2ROD_METHOD("CheckOutlines", LvlStagedRenderers_CheckStage, "System.Void", "", api);
    VO2ROD_METHOD("NextStage", LvlStagedRenderers_NextStage, "System.Void", "", api);
    VO2ROD_METHOD("Advance", LvlStagedRenderers_Advance, "System.Void", "", api);
    VO2ROD_METHOD("TriggerB", LvlStagedRenderers_TriggerB, "System.Void", "", api);
    // Registered although private, because Start's 9 s wait reaches it by this name; CheckStage
    // calls the function directly.
    VO2ROD_METHOD("PlayFinishForward", LvlStagedRenderers_PlayFinishForward, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
