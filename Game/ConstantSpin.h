#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// ConstantSpin: turns the object every frame, about its own axes (space 0) or the world's (space 1).
struct Game_ConstantSpin
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Vector3 degreesPerSecond;
    int32_t space;
};
VO2ROD_DECLARE_CLASS(Game_ConstantSpin);

void ConstantSpin_Update(Game_ConstantSpin* self);
