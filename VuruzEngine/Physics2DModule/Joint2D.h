#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct VuruzEngine_Rigidbody2D;

// VuruzEngine.Joint2D: the base of the engine's 2D joints.
struct VuruzEngine_Joint2D
{
    VuruzEngine_Behaviour base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Joint2D);

// The other body of the joint, or null when it is held to the world.
VuruzEngine_Rigidbody2D* Joint2D_get_connectedBody(VuruzEngine_Joint2D* self);
