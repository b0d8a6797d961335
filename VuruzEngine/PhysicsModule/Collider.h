#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.Collider: the base of the 3D colliders; a hit's collider id resolves to one of these.
struct VuruzEngine_Collider
{
    VuruzEngine_Component base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Collider);
