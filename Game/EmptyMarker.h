#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// EmptyMarker: no behaviour; scenes mark objects with it so that scripts find them by type.
struct Game_EmptyMarker
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(Game_EmptyMarker);
VO2ROD_MANAGED_TYPE(Game_EmptyMarker*, "EmptyMarker", Game_EmptyMarker);
