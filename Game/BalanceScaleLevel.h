#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// BalanceScaleLevel: four weights dragged between two pans and the table; the beam tilts by each
// move's change of the difference, the heavy weight counting three. Won when the table is empty
// and the heavy weight stands alone on its pan against the three light ones.
struct Game_BalanceScaleLevel
{
    Game_LevelSceneController base;
    VuruzEngine_Transform* beam;
    float targetX;
    float targetY;
    float targetZ;
    VuruzEngine_GameObject* winObject;
    ScriptingArray* weights;      // GameObject[4]: the heavy one first; each with a WeightPlace and a drag
    ScriptingArray* panALayouts;  // Transform[4]: layout k holds the slots for k + 1 weights
    ScriptingArray* panBLayouts;
    ManagedList<VuruzEngine_GameObject*>* onPanA;
    ManagedList<VuruzEngine_GameObject*>* onPanB;
    ManagedList<VuruzEngine_GameObject*>* onTable;
    float step;
    float lightWeight;
    float heavyWeight;
    VuruzEngine_GameObject* selected;
    int32_t countB;
    int32_t countA;
    int32_t countTable;
    bool done;
};
VO2ROD_DECLARE_CLASS(Game_BalanceScaleLevel);
VO2ROD_MANAGED_TYPE(Game_BalanceScaleLevel*, "BalanceScaleLevel", Game_BalanceScaleLevel);

void BalanceScaleLevel_Start(Game_BalanceScaleLevel* self);
void BalanceScaleLevel_SelectWeight(Game_BalanceScaleLevel* self, ScriptingString* name);
void BalanceScaleLevel_OnWeightDropped(Game_BalanceScaleLevel* self, VuruzEngine_Transform* zone);
void BalanceScaleLevel_UpdateBeam(Game_BalanceScaleLevel* self);
