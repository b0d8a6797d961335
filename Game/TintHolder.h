#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// TintHolder: holds a colour that a level tweens by its place, as the first field after the
// behaviour's own; it draws nothing itself.
struct Game_TintHolder
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Color color;
};
VO2ROD_DECLARE_CLASS(Game_TintHolder);
VO2ROD_MANAGED_TYPE(Game_TintHolder*, "TintHolder", Game_TintHolder);
