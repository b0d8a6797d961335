/*
 * Lets a dragged piece trade slots with a neighbour it comes near, and locks or frees the piece
 * when its board says so. The piece keeps its own slot index; the places, the shared sorting
 * counter and the swapping and locked flags belong to the board and are reached by name. Update
 * asks the board for a swap, SetSlot takes the new index, and a tween brings the piece to its
 * place. OnEnable ties LockIn and ReturnToSlot to the board's two notifications, and OnDisable
 * unties them.
 */
#include "Game/SwapSlotPiece.h"
#include <cmath>
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/EventCallback.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
constexpr float kSwapDistance = 2.0f;
constexpr const char* kDarkNotificationField = "darkNotification";
constexpr const char* kLightNotificationField = "lightNotification";
constexpr float kMoveSeconds = 0.5f;
constexpr float kScaleSeconds = 0.3f;
constexpr float kHeldScale = 1.2f;
// Sorting orders (back, front) of the locked pieces, by slot.
constexpr int32_t kLockedOrders[5][2] = {{1, 10}, {5, 14}, {4, 13}, {3, 12}, {2, 11}};

ScriptingObject* Self(Game_SwapSlotPiece* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}

// Nothing here checks T against the field, so it must match the type the board's script declares.
// The result refers into the board itself, so a write through it is seen by every piece on that
// board.
template <typename T>
T& BoardField(Game_SwapSlotPiece* self, const char* field)
{
    return *static_cast<T*>(LevelMainScript_Field(self->board, field));
}

VuruzEngine_Vector3 PlaceOf(Game_SwapSlotPiece* self, const char* table, int32_t index)
{
    // The index is passed by address, while Update's call to Swap passes its object pointers as
    // they are.
    void* arguments[] = {&index};
    auto* place = reinterpret_cast<VuruzEngine_Transform*>(LevelMainScript_Call(self->board, table, arguments, 1));
    return Transform_get_position(Need(place));
}

void MoveTo(Game_SwapSlotPiece* self, const char* table)
{
    Tweens_Move(TransformOf(self), PlaceOf(self, table, self->slotIndex), kMoveSeconds);
}

void PauseTweens(Game_SwapSlotPiece* self)
{
    Tweens_Pause(reinterpret_cast<ScriptingObject*>(TransformOf(self)));
}

VuruzEngine_Events_EventCallback* OwnCallback(Game_SwapSlotPiece* self, const char* method)
{
    // A new delegate is made for each removal, so the match has to rest on the object and method,
    // not on the delegate itself. The method must be registered below without parameters.
    return reinterpret_cast<VuruzEngine_Events_EventCallback*>(
        ManagedDelegate::Create(VO2ROD_CLASS(VuruzEngine_Events_EventCallback), Self(self),
                                scripting_class_get_method_from_name(VO2ROD_CLASS(Game_SwapSlotPiece), method, 0)));
}

// The board lives in the scene with the pieces, but a disabled piece must not answer it.
void StopListening(Game_SwapSlotPiece* self, const char* field, const char* method)
{
    VuruzEvent_RemoveListener(Need(BoardField<VuruzEngine_Events_VuruzEvent*>(self, field)), OwnCallback(self, method));
}
} // namespace

void SwapSlotPiece_PickUp(Game_SwapSlotPiece* self)
{
    // A move still running from the last release would pull the piece away from the finger.
    PauseTweens(self);
    Tweens_Scale(TransformOf(self), VuruzEngine_Vector3{kHeldScale, kHeldScale, kHeldScale}, kScaleSeconds);
    self->held = true;
    // A reference, so the board keeps the raised count for the next piece. From 20 it goes to 21,
    // which puts the back at 21 and the front at 22.
    int32_t& counter = BoardField<int32_t>(self, "sortingCounter");
    counter += 1;
    Renderer_set_sortingOrder(Need(self->backRenderer), counter);
    Renderer_set_sortingOrder(Need(self->frontRenderer), counter + 1);
}

void SwapSlotPiece_PutDown(Game_SwapSlotPiece* self)
{
    Tweens_Scale(TransformOf(self), VuruzEngine_Vector3{1.0f, 1.0f, 1.0f}, kScaleSeconds);
    // slotIndex may have changed while the piece was held, so this can lead to another slot than
    // the one it came from.
    MoveTo(self, "SlotPlace");
    self->held = false;
}

void SwapSlotPiece_Update(Game_SwapSlotPiece* self)
{
    if (self->held && !BoardField<bool>(self, "swapping") && !BoardField<bool>(self, "locked"))
    {
        const VuruzEngine_Vector3 at = Transform_get_position(TransformOf(self));
        for (int32_t i = 0; i < scripting_array_length32(Need(self->neighbours)); ++i)
        {
            VuruzEngine_Transform* neighbour = Need(ArrayItem<VuruzEngine_Transform*>(self->neighbours, i));
            const VuruzEngine_Vector3 other = Transform_get_position(neighbour);
            // Only x and y count, and the limit itself is too far: offsets of 1 and 1.5 give about
            // 1.8 and swap, offsets of 0 and 2 give 2 and don't.
            if (std::hypot(at.x - other.x, at.y - other.y) >= kSwapDistance)
                continue;
            void* arguments[] = {self, SiblingOf(neighbour, VO2ROD_CLASS(Game_SwapSlotPiece))};
            LevelMainScript_Call(self->board, "Swap", arguments, 2);
        }
    }
    // Written every frame, so the board's swapping flag has the last word over what LockIn and
    // ReturnToSlot set on the dragger.
    SetEnabled(self->dragger, !BoardField<bool>(self, "swapping"));
}

void SwapSlotPiece_SetSlot(Game_SwapSlotPiece* self, int32_t index, bool move)
{
    self->slotIndex = index;
    // Without a move just the index changes, and the piece stays where it is until something else,
    // such as PutDown, moves it. The board's SwapFinished is tied to the move, so such a call
    // doesn't lead to it.
    if (!move)
        return;
    Tweens_Move(TransformOf(self), PlaceOf(self, "SlotPlace", index), kMoveSeconds)
        ->OnComplete(Tweens_Callback(ActionOf(reinterpret_cast<ScriptingObject*>(Need(self->board)), "SwapFinished")));
}

void SwapSlotPiece_LockIn(Game_SwapSlotPiece* self)
{
    SetEnabled(self->dragger, false);
    // Backs get 1 to 5 and fronts 10 to 14, so no locked back covers another piece's front; slot 1
    // has the highest pair, 5 and 14. With an index outside 0 to 4 the piece keeps its old orders.
    if (self->slotIndex >= 0 && self->slotIndex < 5)
    {
        Renderer_set_sortingOrder(Need(self->backRenderer), kLockedOrders[self->slotIndex][0]);
        Renderer_set_sortingOrder(Need(self->frontRenderer), kLockedOrders[self->slotIndex][1]);
    }
    PauseTweens(self);
    MoveTo(self, "FinalPlace");
    SetActive(self->highlight, true);
}

void SwapSlotPiece_ReturnToSlot(Game_SwapSlotPiece* self)
{
    PauseTweens(self);
    MoveTo(self, "SlotPlace");
    SetActive(self->highlight, false);
    SetEnabled(self->dragger, true);
    // Each piece that answers the notification clears this same board flag; repeating it changes
    // nothing.
    BoardField<bool>(self, "swapping") = false;
}

void SwapSlotPiece_DelayedReturn(Game_SwapSlotPiece* self)
{
    // The 0.5 second length serves as the delay too, so the piece arrives after 1 second, while
    // the highlight goes out at once. Unlike ReturnToSlot, this leaves the dragger and the
    // swapping flag alone.
    Tweens_Move(TransformOf(self), PlaceOf(self, "SlotPlace", self->slotIndex), kMoveSeconds)->SetDelay(kMoveSeconds);
    SetActive(self->highlight, false);
}

void SwapSlotPiece_OnEnable(Game_SwapSlotPiece* self)
{
    // The board must be set before the piece is enabled, since its notifications are read from it
    // here.
    ListenTo(BoardField<VuruzEngine_Events_VuruzEvent*>(self, kDarkNotificationField), Self(self), "LockIn");
    ListenTo(BoardField<VuruzEngine_Events_VuruzEvent*>(self, kLightNotificationField), Self(self), "ReturnToSlot");
}

void SwapSlotPiece_OnDisable(Game_SwapSlotPiece* self)
{
    StopListening(self, kDarkNotificationField, "LockIn");
    StopListening(self, kLightNotificationField, "ReturnToSlot");
}

VO2ROD_CLASS_BEGIN(Game_SwapSlotPiece, VUZ_GAME_IMAGE, "", "SwapSlotPiece", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(slotIndex, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(board, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(highlight, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(neighbours, "VuruzEngine.Transform[]", kFieldAttrPublic);
    VO2ROD_FIELD(backRenderer, "VuruzEngine.Renderer", kFieldAttrPublic);
    VO2ROD_FIELD(frontRenderer, "VuruzEngine.Renderer", kFieldAttrPublic);
    VO2ROD_FIELD(dragger, "VuruzEngine.Behaviour", kFieldAttrPublic);
    VO2ROD_FIELD(held, "System.Boolean", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD("PickUp", SwapSlotPiece_PickUp, "System.Void", "", op);
    VO2ROD_METHOD("PutDown", SwapSlotPiece_PutDown, "System.Void", "", op);
    VO2ROD_METHOD("Update", SwapSlotPiece_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("SetSlot", SwapSlotPiece_SetSlot, "System.Void", "System.Int32,System.Boolean", op);
    VO2ROD_METHOD("LockIn", SwapSlotPiece_LockIn, "System.Void", "", op);
    VO2ROD_METHOD("ReturnToSlot", SwapSlotPiece_ReturnToSlot, "System.Void", "", op);
    VO2ROD_METHOD("DelayedReturn", SwapSlotPiece_DelayedReturn, "System.Void", "", op);
    VO2ROD_METHOD("OnEnable", SwapSlotPiece_OnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisable", SwapSlotPiece_OnDisable, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
