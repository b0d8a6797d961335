/*
 * Lets the player drag items one at a time to the left or right and judges each release by its x
 * position. NextItem must run once before a release counts; after that index names the item being
 * judged, and sorted records the correct ones. A wrong side sends items back to the middle and
 * restarts from the first, while the last correct one opens two choices. Two calls to Unwind then
 * start a timed return of the items that ends in the finale. Several steps are reached by method
 * name through callbacks and timers.
 */
#include "Game/LvlSortSides.h"
#include "Game/GameImage.h"
#include "Game/ManagedArrayItem.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/Tweens/Tween.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
const LevelLiteralRow kRows[] = {LVL_SORT_SIDES_LITERALS(LEVEL_LITERAL_ROW)};
// Only binds a second name here; the table itself is defined after this namespace.
const LevelLiteralTable& kTexts = g_LvlSortSidesLiterals;

constexpr float kBackSeconds = 1.0f;
constexpr float kMiddleBackSeconds = 0.5f;
constexpr float kUnwindPause = 0.25f;
constexpr float kFinaleScaleDelay = 0.05f;

VuruzEngine_Transform* ItemAt(Game_LvlSortSides* self, int32_t index)
{
    return Need(ArrayItem<VuruzEngine_Transform*>(self->items, index));
}

void SetDrag(Game_LvlSortSides* self, int32_t index, bool enabled)
{
    SetEnabled(Need(ArrayItem<VuruzEngine_Behaviour*>(self->itemDrags, index)), enabled);
}

// Back to the middle; the current item can be dragged again once it is there.
void SendBack(Game_LvlSortSides* self, float seconds)
{
    // The callback reads index when the move ends, not when it starts, so it enables whichever
    // item is current by then. The quoted name must match the registered method.
    Tweens_MoveX(ItemAt(self, self->index), 0.0f, seconds)
        ->OnComplete(Tweens_Callback(ActionOf(reinterpret_cast<ScriptingObject*>(self), "EnableCurrent")));
}
} // namespace

LevelLiteralTable g_LvlSortSidesLiterals("LvlSortSides", kRows);

void LvlSortSides_ctor(Game_LvlSortSides* self)
{
    self->sorted = List_New<int32_t>();
    // Starting at -1 makes the first NextItem land on item 0, and lets OnReleased tell that no
    // item has been handed out.
    self->index = -1;
}

void LvlSortSides_NextItem(Game_LvlSortSides* self)
{
    // Does not check the upper end; OnReleased calls it only while a further item remains.
    ++self->index;
    SetDrag(self, self->index, true);
}

void LvlSortSides_EnableCurrent(Game_LvlSortSides* self)
{
    SetDrag(self, self->index, true);
}

void LvlSortSides_DisableAll(Game_LvlSortSides* self)
{
    for (int32_t i = 0, n = scripting_array_length32(Need(self->itemDrags)); i < n; ++i)
        SetDrag(self, i, false);
}

void LvlSortSides_EnableAll(Game_LvlSortSides* self)
{
    // Includes items already sorted and leaves index alone, so a release still judges the item at
    // index.
    for (int32_t i = 0, n = scripting_array_length32(Need(self->itemDrags)); i < n; ++i)
        SetDrag(self, i, true);
}

void LvlSortSides_OnReleased(Game_LvlSortSides* self)
{
    // Until the items' entry hands over the first one there is no item to judge.
    if (self->index < 0)
        return;
    const float x = Transform_get_position(ItemAt(self, self->index)).x;
    // Both edges count as the middle, so an item exactly on kSortSideEdge goes back without being
    // judged and lastSide keeps its value.
    if (x <= kSortSideEdge && x >= -kSortSideEdge)
    {
        LvlSortSides_DisableAll(self);
        return SendBack(self, kMiddleBackSeconds);
    }
    const bool right = x > kSortSideEdge;
    self->lastSide = right;
    // An expectedSide of 1 means right and any other value means left. With 0 expected, a release
    // on the right compares true with false and is wrong.
    if (right == (ArrayItem<int32_t>(self->expectedSide, self->index) == 1))
    {
        // The finished item is locked before NextItem unlocks its successor, so a sorted item does
        // not stay draggable.
        SetDrag(self, self->index, false);
        Tweens_TweenAnimation* tween = Need(ArrayItem<Tweens_TweenAnimation*>(self->itemTweens, self->index));
        TweenAnimation_DOPlayForward(tween);
        List_Add(Need(self->sorted), self->index);
        if (self->index != scripting_array_length32(self->items) - 1)
            return LvlSortSides_NextItem(self);
        // Reached only after the last item: with five items, index 4 stops here instead of moving
        // on.
        SetActive(Need(self->choiceA), true);
        SetActive(Need(self->choiceB), true);
        SetEnabled(Need(self->choiceGate), true);
        return;
    }
    LvlSortSides_DisableAll(self);
    // Must run before index is reset below, because it picks the item to move from index.
    SendBack(self, kBackSeconds);
    const int32_t count = List_get_Count(Need(self->sorted));
    if (count == 0)
        return;
    // With items 0 and 1 sorted and item 2 wrong, all three return to the middle. Since index is
    // now 0, the callback from item 2's move enables item 0.
    self->index = 0;
    // The sorted list stays as it is: a later wrong side unwinds those again.
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t item = List_get_Item(self->sorted, i);
        TweenAnimation_DOPlayBackwards(Need(ArrayItem<Tweens_TweenAnimation*>(self->itemTweens, item)));
        Tweens_MoveX(ItemAt(self, item), 0.0f, kBackSeconds);
    }
}

void LvlSortSides_Choose(Game_LvlSortSides* self, ScriptingString* key)
{
    ++self->choicesMade;
    // Any key other than the first choice's selects choiceB.
    VuruzEngine_GameObject* chosen = StringEquals(key, LiteralString(kTexts, kSortFirstChoiceKey)) ? self->choiceA
                                                                                                        : self->choiceB;
    EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(chosen));
    // After the first choice the gate is enabled for the other one; the second choice leaves it as
    // it is.
    if (self->choicesMade != 2)
        SetEnabled(Need(self->choiceGate), true);
}

void LvlSortSides_Unwind(Game_LvlSortSides* self)
{
    // The first call only counts, the second starts the unwinding, and later calls do nothing, so
    // it cannot start twice.
    if (++self->unwindCalls != 2)
        return;
    self->unwindNext = scripting_array_length32(Need(self->items)) - 1;
    LvlSortSides_UnwindStep(self);
}

// Item 0 stays where it was sorted to.
void LvlSortSides_UnwindStep(Game_LvlSortSides* self)
{
    // With four items unwindNext starts at 3, so items 3, 2 and 1 go back and the value 0 leads to
    // the finale.
    if (self->unwindNext < 1)
        return LvlSortSides_Finale(self);
    // Lowered before the timer is set, so the next call finds the next item.
    const int32_t i = self->unwindNext--;
    TweenAnimation_DOPlayBackwards(Need(ArrayItem<Tweens_TweenAnimation*>(self->itemTweens, i)));
    Tweens_MoveX(ItemAt(self, i), 0.0f, kBackSeconds);
    // The pause is shorter than the one-second move, so the returns overlap. With four items the
    // finale starts about 0.75 seconds after the first step.
    RunAfter(&self->base.base, kUnwindPause, "UnwindStep");
}

void LvlSortSides_Finale(Game_LvlSortSides* self)
{
    SetActive(Need(self->finaleObject), true);
    // Both delays count from this call; the scale is set shortly after the object is activated.
    RunAfter(&self->base.base, kFinaleScaleDelay, "FinaleScale");
    LevelSceneController_ClearLevelAfter(&self->base, kSortClearDelay);
}

void LvlSortSides_FinaleScale(Game_LvlSortSides* self)
{
    Transform_set_localScale(TransformOfObject(self->finaleObject), VuruzEngine_Vector3{1.0f, 1.0f, 1.0f});
}

VO2ROD_CLASS_BEGIN(Game_LvlSortSides, VUZ_GAME_IMAGE, "", "LvlSortSides", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(items, "VuruzEngine.Transform[]", field);
    VO2ROD_FIELD(itemDrags, "VuruzEngine.Behaviour[]", field);
    VO2ROD_FIELD(itemTweens, "Tweens.TweenAnimation[]", field);
    VO2ROD_FIELD(expectedSide, "System.Int32[]", field);
    VO2ROD_FIELD(choiceGate, "VuruzEngine.Behaviour", field);
    VO2ROD_FIELD(choiceA, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(choiceB, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(finaleObject, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(lastSide, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(sorted, "System.Collections.Generic.List`1<System.Int32>", kFieldAttrPrivate);
    VO2ROD_FIELD(index, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(choicesMade, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(unwindCalls, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(unwindNext, "System.Int32", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", LvlSortSides_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("NextItem", LvlSortSides_NextItem, "System.Void", "", api);
    VO2ROD_METHOD("EnableCurrent", LvlSortSides_EnableCurrent, "System.Void", "", api);
    VO2ROD_METHOD("DisableAll", LvlSortSides_DisableAll, "System.Void", "", api);
    VO2ROD_METHOD("EnableAll", LvlSortSides_EnableAll, "System.Void", "", api);
    VO2ROD_METHOD("OnReleased", LvlSortSides_OnReleased, "System.Void", "", api);
    VO2ROD_METHOD("Choose", LvlSortSides_Choose, "System.Void", "System.String", api);
    VO2ROD_METHOD("Unwind", LvlSortSides_Unwind, "System.Void", "", api);
    // This name and FinaleScale are also the strings given to RunAfter, so a rename must change
    // both places.
    VO2ROD_METHOD("UnwindStep", LvlSortSides_UnwindStep, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Finale", LvlSortSides_Finale, "System.Void", "", api);
    VO2ROD_METHOD("FinaleScale", LvlSortSides_FinaleScale, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
