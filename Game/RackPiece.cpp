/*
 * Carries a piece from a drop to its slot in two tween stages and can put it back. Start looks up
 * the sibling components and subscribes to the dragger, whose drop event leads to OnDropped. That
 * picks the rack, stores its slot and waypoints and calls FlyIn; the end of the flight calls
 * Settle. SendBack undoes the parent, pose, sorting order and collider state that the flight
 * changed.
 */
#include "Game/RackPiece.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/Physics2DModule/Collider2D.h"

namespace
{
// Loose pieces are drawn above the racks.
constexpr int32_t kLooseOrder = 11;

ScriptingString* NameOf(void* object)
{
    return EngineObject_get_name(static_cast<VuruzEngine_Object*>(Need(object)));
}

// The rack chooses the slot by the piece's name. The two waypoints are taken from the same rack,
// so FlyIn, which reads them, starts and passes where that rack says.
void TakeFrom(Game_RackPiece* self, Game_NamedSlotRack* rack)
{
    self->slot = NamedSlotRack_TakePiece(rack, NameOf(GameObjectOf(self)));
    self->pathPoint = rack->entryPoint;
    self->startFrom = rack->startPoint;
}

ScriptingObject* Self(Game_RackPiece* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}
} // namespace

void RackPiece_ctor(Game_RackPiece* self)
{
    // With these defaults a piece needs 1 second to fly and 1 more to settle, 2 in all.
    self->flyTime = 1.0f;
    self->settleTime = 1.0f;
}

void RackPiece_Start(Game_RackPiece* self)
{
    self->view = static_cast<VuruzEngine_SpriteRenderer*>(SiblingOf(self, VO2ROD_CLASS(VuruzEngine_SpriteRenderer)));
    self->collider = static_cast<VuruzEngine_Behaviour*>(SiblingOf(self, VO2ROD_CLASS(VuruzEngine_Collider2D)));
    self->dragger = static_cast<Game_DragToTarget*>(SiblingOf(self, VO2ROD_CLASS(Game_DragToTarget)));
    ListenToDrop(Need(self->dragger)->dropped, Self(self), "OnDropped");
    // The scene's sorting order has to be read before kLooseOrder overwrites it; FlyIn gives it
    // back to the piece.
    self->restOrder = Renderer_get_sortingOrder(&Need(self->view)->base);
    Renderer_set_sortingOrder(&self->view->base, kLooseOrder);
    // Home is a world position, so SendBack can use it whatever parent the piece had in between.
    self->home = Transform_get_position(TransformOf(self));
}

void RackPiece_OnDropped(Game_RackPiece* self, VuruzEngine_Transform* dropped)
{
    // Racks are told apart by object name alone, so the two need different names; with equal names
    // rackA would take the drop.
    ScriptingString* name = NameOf(dropped);
    if (StringEquals(name, NameOf(Need(self->rackA))))
        TakeFrom(self, self->rackA);
    else if (StringEquals(name, NameOf(Need(self->rackB))))
        TakeFrom(self, self->rackB);
    // The slot of an earlier drop stays when the object is neither rack.
    if (self->slot == nullptr)
        return;
    // The slot becomes the parent before the flight, so that Settle can move to local zero and
    // read the slot back as the parent.
    Transform_SetParent(TransformOf(self), self->slot, true);
    RackPiece_FlyIn(self);
}

void RackPiece_FlyIn(Game_RackPiece* self)
{
    VuruzEngine_Transform* own = TransformOf(self);
    // The collider stays off through the flight and in the slot, until SendBack turns it on.
    SetEnabled(self->collider, false);
    Renderer_set_sortingOrder(&Need(self->view)->base, self->restOrder);
    Transform_set_position(own, Transform_get_position(Need(self->startFrom)));
    // Settle waits for the end of this move, as both stages move the same transform. The scale
    // tween below has the same length and ends with it.
    Tweens_Move(own, Transform_get_position(Need(self->pathPoint)), self->flyTime)
        ->OnComplete(Tweens_Callback(ActionOf(Self(self), "Settle")));
    Tweens_Scale(own, VuruzEngine_Vector3{1.0f, 1.0f, 1.0f}, self->flyTime);
}

void RackPiece_Settle(Game_RackPiece* self)
{
    VuruzEngine_Transform* own = TransformOf(self);
    // Local zero is the slot's own position.
    Tweens_LocalMove(own, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f}, self->settleTime);
    VuruzEngine_Transform* parent = Transform_get_parent(own);
    // A slot bears the name of the piece that belongs in it. A piece in another slot still moves
    // to the centre but keeps its rotation.
    if (StringEquals(NameOf(GameObjectOf(self)), NameOf(parent)))
        Tweens_Rotate(own, Transform_get_eulerAngles(parent), self->settleTime);
}

void RackPiece_SendBack(Game_RackPiece* self)
{
    VuruzEngine_Transform* own = TransformOf(self);
    // Running tweens are halted first, or they would write over the position set below. A paused
    // flight doesn't complete either, so Settle isn't called.
    Tweens_Pause(reinterpret_cast<ScriptingObject*>(own));
    Transform_SetParent(own, nullptr);
    Transform_set_position(own, self->home);
    // Scale and rotation are set after the parent is gone, so these local and world values mean
    // the same thing.
    Transform_set_localScale(own, VuruzEngine_Vector3{1.0f, 1.0f, 1.0f});
    Transform_set_eulerAngles(own, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    Renderer_set_sortingOrder(&Need(self->view)->base, kLooseOrder);
    SetEnabled(self->collider, true);
}

VO2ROD_CLASS_BEGIN(Game_RackPiece, VUZ_GAME_IMAGE, "", "RackPiece", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(rackA, "NamedSlotRack", kFieldAttrPublic);
    VO2ROD_FIELD(rackB, "NamedSlotRack", kFieldAttrPublic);
    VO2ROD_FIELD(flyTime, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(settleTime, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(view, "VuruzEngine.SpriteRenderer", kFieldAttrPrivate);
    VO2ROD_FIELD(dragger, "DragToTarget", kFieldAttrPrivate);
    VO2ROD_FIELD(collider, "VuruzEngine.Collider2D", kFieldAttrPrivate);
    VO2ROD_FIELD(pathPoint, "VuruzEngine.Transform", kFieldAttrPrivate);
    VO2ROD_FIELD(startFrom, "VuruzEngine.Transform", kFieldAttrPrivate);
    VO2ROD_FIELD(slot, "VuruzEngine.Transform", kFieldAttrPrivate);
    VO2ROD_FIELD(home, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_FIELD(restOrder, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", RackPiece_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Start", RackPiece_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDropped", RackPiece_OnDropped, "System.Void", "VuruzEngine.Transform", kMethodAttrPublic);
    VO2ROD_METHOD("FlyIn", RackPiece_FlyIn, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Settle", RackPiece_Settle, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("SendBack", RackPiece_SendBack, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
