#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// WeightPlace: where a weight of the balance stands (the name of its zone) and its own spot on the
// table, written and read by the balance level.
struct Game_WeightPlace
{
    VuruzEngine_MonoBehaviour base;
    ScriptingString* zone;
    VuruzEngine_Transform* tableSpot;
};
VO2ROD_DECLARE_CLASS(Game_WeightPlace);
VO2ROD_MANAGED_TYPE(Game_WeightPlace*, "WeightPlace", Game_WeightPlace);
