#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibStack.h"

// VuruzEngine.ObjectStack: the class library's stack under the engine's name, for the
// immediate-mode GUI; it adds nothing.
struct VuruzEngine_ObjectStack
{
    System_Collections_Stack base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ObjectStack);

// Empty, with room for 10.
void ObjectStack_ctor(VuruzEngine_ObjectStack* self);
VuruzEngine_ObjectStack* ObjectStack_New();
