#pragma once
#include "Game/DragToTarget.h"
#include "Game/NamedSlotRack.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// RackPiece: a piece dropped on one of two racks flies in by the rack's entry, settles into the slot
// the rack gives it and turns into place only in its own slot; sent back, it stands at home again.
struct Game_RackPiece
{
    VuruzEngine_MonoBehaviour base;
    Game_NamedSlotRack* rackA;
    Game_NamedSlotRack* rackB;
    float flyTime;
    float settleTime;
    VuruzEngine_SpriteRenderer* view;
    Game_DragToTarget* dragger;
    VuruzEngine_Behaviour* collider;
    VuruzEngine_Transform* pathPoint;
    VuruzEngine_Transform* startFrom;
    VuruzEngine_Transform* slot;
    VuruzEngine_Vector3 home;
    int32_t restOrder;
};
VO2ROD_DECLARE_CLASS(Game_RackPiece);

void RackPiece_ctor(Game_RackPiece* self);
void RackPiece_Start(Game_RackPiece* self);
void RackPiece_OnDropped(Game_RackPiece* self, VuruzEngine_Transform* dropped);
void RackPiece_FlyIn(Game_RackPiece* self);
void RackPiece_Settle(Game_RackPiece* self);
void RackPiece_SendBack(Game_RackPiece* self);
