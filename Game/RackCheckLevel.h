#pragma once
#include "Game/LevelSceneController.h"
#include "Game/NamedSlotRack.h"

// RackCheckLevel: two racks of three named slots; when both hold their three right pieces the
// finish plays, once.
struct Game_RackCheckLevel
{
    Game_LevelSceneController base;
    Game_NamedSlotRack* rackOne;
    Game_NamedSlotRack* rackTwo;
    VuruzEngine_GameObject* finishObject;
    bool finished;
};
VO2ROD_DECLARE_CLASS(Game_RackCheckLevel);
VO2ROD_MANAGED_TYPE(Game_RackCheckLevel*, "RackCheckLevel", Game_RackCheckLevel);

void RackCheckLevel_CheckRacks(Game_RackCheckLevel* self);
