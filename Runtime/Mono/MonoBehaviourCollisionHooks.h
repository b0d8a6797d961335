#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"

// The physics modules' managed collision objects for collision messages to scripts. Each module
// installs its function when it starts; without it a script's collision method receives null.
struct MonoBehaviourCollisionHooks
{
    // (native collision data, the receiving method) -> the managed Collision object.
    ScriptingObjectPtr (*managedCollision)(void* collision, ScriptingMethodPtr method);
    // The same for the managed Collision2D object.
    ScriptingObjectPtr (*managedCollision2D)(void* collision, ScriptingMethodPtr method);
};

void SetMonoBehaviourCollisionHooks(const MonoBehaviourCollisionHooks& hooks);
const MonoBehaviourCollisionHooks& GetMonoBehaviourCollisionHooks();
