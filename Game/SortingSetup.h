#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Light.h"

// SortingSetup: at start lifts its objects' renderers to one sorting order under a new parent, where
// they keep their world places; Brighten turns the scene light up.
struct Game_SortingSetup
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Transform* newParent;
    ScriptingArray* objects; // GameObject[]
    VuruzEngine_Light* light;
};
VO2ROD_DECLARE_CLASS(Game_SortingSetup);

constexpr int32_t kSortingSetupOrder = 31;

void SortingSetup_Start(Game_SortingSetup* self);
void SortingSetup_Brighten(Game_SortingSetup* self);
