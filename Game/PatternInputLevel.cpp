/*
 * Feeds each input into two lists and draws two separate verdicts from them. The window list, cut
 * to the newest windowLength inputs, decides whether the level is finished; the entered list and
 * the progress count drive only the lamps. AddInput is the shared path behind both input methods,
 * and a full match leads to Finish, which schedules FinishShow. The constructor has to run first,
 * because AddInput needs both lists to exist.
 */
#include "Game/PatternInputLevel.h"
#include "Game/GameImage.h"
#include "Game/ManagedArrayItem.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/OwnedColorTween.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/Tweens/Ease.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
// The rows and the PatternInputLiteral ids expand the same macro list, so an entry added there
// reaches both in the same order.
const LevelLiteralRow kRows[] = {PATTERN_INPUT_LITERALS(LEVEL_LITERAL_ROW)};
const LevelLiteralTable& kTexts = g_PatternInputLiterals;

int32_t PatternAt(Game_PatternInputLevel* self, int32_t index)
{
    return ArrayItem<int32_t>(self->pattern, index);
}

void SetProgressLamp(Game_PatternInputLevel* self, int32_t index, bool lit)
{
    SetBool(Need(ArrayItem<VuruzEngine_Animator*>(self->progressAnimators, index)),
            kTexts.Text(kPatternProgressBool), lit);
}

// The tint holder keeps its colour as its first field, right after the behaviour's own.
VuruzEngine_Color* TintOf(VuruzEngine_Object* holder)
{
    // The holder is typed only as a behaviour, so the object assigned to it must really begin with
    // a colour, or other data is read and overwritten.
    return reinterpret_cast<VuruzEngine_Color*>(reinterpret_cast<char*>(holder) + sizeof(VuruzEngine_MonoBehaviour));
}
VuruzEngine_Color GetTint(VuruzEngine_Object* holder)
{
    return *TintOf(holder);
}
void SetTint(VuruzEngine_Object* holder, VuruzEngine_Color value)
{
    *TintOf(holder) = value;
}
} // namespace

LevelLiteralTable g_PatternInputLiterals("PatternInputLevel", kRows);

void PatternInputLevel_ctor(Game_PatternInputLevel* self)
{
    self->window = List_New<int32_t>();
    self->entered = List_New<int32_t>();
}

void PatternInputLevel_InputFirst(Game_PatternInputLevel* self)
{
    SetLevelTrigger(Need(self->inputAnimator), kTexts, kPatternFirstInputTrigger);
    PatternInputLevel_AddInput(self, 0);
}

void PatternInputLevel_InputSecond(Game_PatternInputLevel* self)
{
    SetLevelTrigger(Need(self->inputAnimator), kTexts, kPatternSecondInputTrigger);
    PatternInputLevel_AddInput(self, 1);
}

void PatternInputLevel_AddInput(Game_PatternInputLevel* self, int32_t input)
{
    ManagedList<int32_t>* window = Need(self->window);
    ManagedList<int32_t>* entered = Need(self->entered);
    List_Add(window, input);
    // Dropping the oldest input keeps at most windowLength entries, so the comparison below stays
    // within the pattern's required length.
    if (List_get_Count(window) > self->windowLength)
        List_RemoveAt(window, 0);
    List_Add(entered, input);
    int32_t matches = 0;
    // Position i of the window is held against position i of the pattern; a window still filling
    // up has too few entries to reach the full count.
    for (int32_t i = 0, n = List_get_Count(window); i < n; ++i)
        matches += List_get_Item(window, i) == PatternAt(self, i) ? 1 : 0;
    // Between calls entered holds exactly progress items, so the input just added sits at index
    // progress. Both branches must keep the two in step.
    if (PatternAt(self, self->progress) == List_get_Item(entered, self->progress))
    {
        SetProgressLamp(self, self->progress, true);
        ++self->progress;
    }
    else
    {
        // The failing input is dropped as well, not retried as a first step. With pattern 0,0,1
        // and windowLength 3, the inputs 0,0,0,1 light two lamps, darken them on the third and
        // leave them dark on the fourth, yet the window is then 0,0,1 and the level finishes.
        for (int32_t i = 0, n = scripting_array_length32(Need(self->progressAnimators)); i < n; ++i)
            SetProgressLamp(self, i, false);
        self->progress = 0;
        List_Clear(entered);
    }
    if (matches == self->windowLength)
        PatternInputLevel_Finish(self);
}

void PatternInputLevel_Finish(Game_PatternInputLevel* self)
{
    SetActive(Need(self->finishObject), true);
    LevelSceneController_ClearLevelAfter(&self->base, kPatternClearDelay);
    // The method is passed by name, so this text must match the registered one. The colour fade
    // ends about 0.5 + 0.5 + 1.3 = 2.3 seconds after Finish, within the 4 second clear delay.
    RunAfter(&self->base.base, kPatternShowDelay, "FinishShow");
}

void PatternInputLevel_FinishShow(Game_PatternInputLevel* self)
{
    PlayTweensById(kTexts, kPatternFirstFinishTween);
    PlayTweensById(kTexts, kPatternSecondFinishTween);
    OwnedColorTween_Start(reinterpret_cast<VuruzEngine_Object*>(Need(self->tintHolder)), &GetTint, &SetTint,
                          VuruzEngine_Color{1.0f, 1.0f, 1.0f, 0.0f}, kPatternTintSeconds, &self->tintTween)
        ->SetDelay(kPatternTintDelay)
        ->SetEase(kEaseInOutQuad);
    // The finish animator is enabled after this loop, so it ends up running even if it is also
    // listed among the behaviours.
    for (int32_t i = 0, n = scripting_array_length32(Need(self->behaviours)); i < n; ++i)
        SetEnabled(ArrayItem<VuruzEngine_Behaviour*>(self->behaviours, i), false);
    SetEnabled(Need(self->finishAnimator), true);
    SetLevelTrigger(self->finishAnimator, kTexts, kPatternFinishTrigger);
}

VO2ROD_CLASS_BEGIN(Game_PatternInputLevel, VUZ_GAME_IMAGE, "", "PatternInputLevel",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(windowLength, "System.Int32", field);
    VO2ROD_FIELD(pattern, "System.Int32[]", field);
    VO2ROD_FIELD(window, "System.Collections.Generic.List`1<System.Int32>", kFieldAttrPrivate);
    VO2ROD_FIELD(entered, "System.Collections.Generic.List`1<System.Int32>", kFieldAttrPrivate);
    VO2ROD_FIELD(progress, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(progressAnimators, "VuruzEngine.Animator[]", field);
    VO2ROD_FIELD(finishObject, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(tweenDriver, "Tweens.TweenAnimation", field);
    VO2ROD_FIELD(tintHolder, "VuruzEngine.MonoBehaviour", field);
    VO2ROD_FIELD(behaviours, "VuruzEngine.Behaviour[]", field);
    VO2ROD_FIELD(finishAnimator, "VuruzEngine.Animator", field);
    VO2ROD_FIELD(inputAnimator, "VuruzEngine.Animator", field);
    VO2ROD_FIELD(tintTween, "System.UInt64", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", PatternInputLevel_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("InputFirst", PatternInputLevel_InputFirst, "System.Void", "", api);
    VO2ROD_METHOD("InputSecond", PatternInputLevel_InputSecond, "System.Void", "", api);
    VO2ROD_METHOD("AddInput", PatternInputLevel_AddInput, "System.Void", "System.Int32", api);
    VO2ROD_METHOD("Finish", PatternInputLevel_Finish, "System.Void", "", api);
    VO2ROD_METHOD("FinishShow", PatternInputLevel_FinishShow, "System.Void", "", api);
VO2ROD_CLASS_END()
