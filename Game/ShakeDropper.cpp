/*
 * Grows the fruit of a tree and lets it fall as the player shakes. The engine's Start message
 * fills the item list; from then on each Update first decides whether the current stroke drops
 * fruit and then brings the animator pose up to date. Both steps read the same swipe direction,
 * and going to rest clears the remembered drop direction, so the following stroke can drop again
 * whichever way it goes. Telling the level that the tree is bare is a separate call that Update
 * does not make; it also ends the per-frame work.
 */
#include "Game/ShakeDropper.h"
#include <cmath>
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SiblingComponent.h"
#include "Game/PointerRotator.h"
#include "Game/SwipeDetector.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Random.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
const char* const kShakeSound = "tree_shake";
const char* const kRestBool = "Rest";
const char* const kLeftBool = "Left";
const char* const kRightBool = "Right";

// Writes all three flags each time, so a flag from the previous pose cannot stay on beside the new
// one; the callers pass exactly one true.
void Pose(Game_ShakeDropper* self, bool rest, bool left, bool right)
{
    SetBool(self->animator, kRestBool, rest);
    SetBool(self->animator, kLeftBool, left);
    SetBool(self->animator, kRightBool, right);
}

void RestPose(Game_ShakeDropper* self)
{
    Pose(self, true, false, false);
    // Forgets the last drop, so a stroke in the same direction after a pause counts as new for
    // CheckShake.
    self->lastDropDir = kSwipeNone;
}
} // namespace

void ShakeDropper_ctor(Game_ShakeDropper* self)
{
    // The list must exist before SpawnItems runs, which only appends to it.
    self->items = List_New<Game_ShakenOffItem*>(0);
}

void ShakeDropper_SpawnItems(Game_ShakeDropper* self)
{
    Need(self->itemPrefabs);
    const int32_t count = scripting_array_length32(self->itemPrefabs);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* prefab = *static_cast<VuruzEngine_Object**>(scripting_array_element_address(self->itemPrefabs, sizeof(void*), i));
        auto* copy = reinterpret_cast<VuruzEngine_GameObject*>(EngineObject_Instantiate(prefab, self->itemParent, false));
        auto* transform = reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(copy));
        Transform_set_localPosition(transform, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
        // The list keeps the component, not the object. A prefab without a ShakenOffItem on its
        // root would add null here, and DropSome hands the entry straight to ShakeOff.
        List_Add(self->items, reinterpret_cast<Game_ShakenOffItem*>(
                                  SiblingComponent(transform, VO2ROD_CLASS(Game_ShakenOffItem))));
    }
}

void ShakeDropper_Update(Game_ShakeDropper* self)
{
    if (self->finished)
        return;
    // The drop check comes first because it compares the swipe with the last drop direction, which
    // UpdatePose may clear.
    ShakeDropper_CheckShake(self);
    ShakeDropper_UpdatePose(self);
}

void ShakeDropper_CheckShake(Game_ShakeDropper* self)
{
    const float speed = PointerRotator_get_delta(Need(self->shakeSource));
    const int32_t move = SwipeDetector_get_CurrentMove();
    // The turn can have either sign, hence the magnitude. One stroke drops once: with a threshold
    // of 5, turns of -8 and -9 under the same swipe direction drop on the first frame only, since
    // lastDropDir then equals move.
    if (std::fabs(speed) > self->speedThreshold && self->lastDropDir != move)
    {
        ShakeDropper_DropSome(self);
        self->lastDropDir = move;
    }
}

void ShakeDropper_DropSome(Game_ShakeDropper* self)
{
    // The upper bound is excluded: minDrop 2 and maxDrop 5 give 2 to 4. With 3 items left a 4 is
    // cut to 3, and with none left the loop does not run.
    int32_t n = Random_Range(self->minDrop, self->maxDrop);
    if (n > List_get_Count(self->items))
        n = List_get_Count(self->items);
    for (int32_t k = 0; k < n; ++k)
    {
        const int32_t i = Random_Range(0, List_get_Count(self->items));
        ShakenOffItem_ShakeOff(List_get_Item(self->items, i));
        // Removing the item at once keeps it from being shaken off twice, and the next pick draws
        // from the shortened list.
        List_RemoveAt(self->items, i);
    }
}

void ShakeDropper_UpdatePose(Game_ShakeDropper* self)
{
    const int32_t move = SwipeDetector_get_CurrentMove();
    if (self->shownDir != move)
    {
        if (move == kSwipeNone)
            RestPose(self);
        else
        {
            // Reached only when the direction differs from the one shown, so a held stroke sounds
            // once and not in every frame.
            PlayPieceSound(kShakeSound);
            self->shownDir = move;
        }
    }
    if (self->shownDir == kSwipeRight)
        Pose(self, false, false, true);
    else if (self->shownDir == kSwipeLeft)
        Pose(self, false, true, false);
    else if (self->shownDir == kSwipeNone)
        RestPose(self);
}

void ShakeDropper_CheckEmpty(Game_ShakeDropper* self)
{
    if (List_get_Count(self->items) != 0)
        return;
    LevelMainScript_Call(self->level, "AllDropped");
    // Stops Update from here on, so neither drops nor poses follow.
    self->finished = true;
}

VO2ROD_CLASS_BEGIN(Game_ShakeDropper, VUZ_GAME_IMAGE, "", "ShakeDropper", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    (void)ListRecords<Game_ShakenOffItem*>::ListClass();
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(shakeSource, "PointerRotator", kFieldAttrPublic);
    VO2ROD_FIELD(minDrop, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(maxDrop, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(speedThreshold, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(items, "System.Collections.Generic.List`1<ShakenOffItem>", kFieldAttrPrivate);
    VO2ROD_FIELD(itemPrefabs, "VuruzEngine.GameObject[]", kFieldAttrPublic);
    VO2ROD_FIELD(itemParent, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(finished, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(lastDropDir, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(shownDir, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", ShakeDropper_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    // The engine's Start message is bound to SpawnItems; the function name itself is not visible
    // to scripts.
    VO2ROD_METHOD("Start", ShakeDropper_SpawnItems, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", ShakeDropper_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("DropSome", ShakeDropper_DropSome, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("CheckEmpty", ShakeDropper_CheckEmpty, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
