/*
 * Asks for five items one by one in random order. Deal fills the list of open indexes and draws
 * the first, LvlPointedItem_PointAt turns both pointers to it, and LvlPointedItem_OnItemTapped
 * either draws the next or deals anew. An item number indexes the angles, tweens and buttons
 * alike, so the three arrays must share one order.
 */
#include "Game/LvlPointedItem.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
// Rewinding goes by this id, so an item's tween has to carry it to be undone after a wrong tap.
#define POINTED_ITEM_LITERALS(X) X(kItemTween, "item tween id", "PointedCollect")
enum PointedItemLiteral { POINTED_ITEM_LITERALS(LEVEL_LITERAL_ID) };
const LevelLiteralRow kRows[] = {POINTED_ITEM_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("LvlPointedItem", kRows);
const float kPointSeconds = 1.0f;

// The first item is drawn at once, so four of the five indexes remain after a deal.
void Deal(Game_LvlPointedItem* self)
{
    self->remaining = IndexList(kPointedItemCount);
    self->current = DrawWithoutRepeat(self->remaining);
}
} // namespace

// Dealing has to come before the pointing, because it sets current.
void LvlPointedItem_Start(Game_LvlPointedItem* self)
{
    LevelSceneController_Start(&self->base);
    Deal(self);
    LvlPointedItem_PointAt(self, self->current);
}

void LvlPointedItem_PointAt(Game_LvlPointedItem* self, int32_t item)
{
    const VuruzEngine_Vector3 angles = ArrayItem<VuruzEngine_Vector3>(self->itemAngles, item);
    Tweens_Rotate(Need(self->pointerA), angles, kPointSeconds);
    Tweens_Rotate(Need(self->pointerB), angles, kPointSeconds);
}

void LvlPointedItem_OnItemTapped(Game_LvlPointedItem* self, int32_t item)
{
    if (item != self->current)
    {
        // The new order may begin with any item, the one just tapped included.
        Deal(self);
        // Undoes every collected item at once.
        PlayTweensBackwardsById(g_Literals, kItemTween);
        // Collected items had their buttons switched off; without this loop they could not be
        // tapped in the new round.
        const int32_t count = scripting_array_length32(Need(self->itemButtons));
        for (int32_t i = 0; i < count; ++i)
            SetEnabled(ArrayItem<VuruzEngine_Behaviour*>(self->itemButtons, i), true);
        LvlPointedItem_PointAt(self, self->current);
        return;
    }
    // Right taps one to four find 4, 3, 2 and 1 indexes left and draw another; the fifth finds
    // none and clears the level.
    if (List_get_Count(Need(self->remaining)) > 0)
    {
        self->current = DrawWithoutRepeat(self->remaining);
        LvlPointedItem_PointAt(self, self->current);
    }
    else
    {
        LevelSceneController_ClearLevelAfter(&self->base, kPointedItemClearSeconds);
        SetActive(self->successObject, true);
    }
    // Uses the tapped item, since current may already name the next one. With its button off, a
    // collected item cannot be tapped twice in a round.
    TweenAnimation_DOPlayForward(Need(ArrayItem<Tweens_TweenAnimation*>(self->itemTweens, item)));
    SetEnabled(ArrayItem<VuruzEngine_Behaviour*>(self->itemButtons, item), false);
}

VO2ROD_CLASS_BEGIN(Game_LvlPointedItem, VUZ_GAME_IMAGE, "", "LvlPointedItem", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(successObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(itemAngles, "VuruzEngine.Vector3[]", kFieldAttrPublic);
    VO2ROD_FIELD(itemTweens, "Tweens.TweenAnimation[]", kFieldAttrPublic);
    VO2ROD_FIELD(itemButtons, "VuruzEngine.Behaviour[]", kFieldAttrPublic);
    VO2ROD_FIELD(pointerA, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(pointerB, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(remaining, "System.Collections.Generic.List`1<System.Int32>", kFieldAttrPrivate);
    VO2ROD_FIELD(current, "System.Int32", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("Start", LvlPointedItem_Start, "System.Void", "", kMethodAttrFamily);
    VO2ROD_METHOD("PointAt", LvlPointedItem_PointAt, "System.Void", "System.Int32", api);
    VO2ROD_METHOD("OnItemTapped", LvlPointedItem_OnItemTapped, "System.Void", "System.Int32", api);
VO2ROD_CLASS_END()
