#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"

// The 3D physics module's managed collision objects for collision messages to scripts. The module
// installs its function when it starts; without it a script's collision method receives null. 2D
// collisions are built by the 2D physics interface.
struct MonoBehaviourCollisionHooks
{
    // (native collision data, the receiving method) -> the managed Collision object.
    ScriptingObjectPtr (*managedCollision)(void* collision, ScriptingMethodPtr method);
};

void SetMonoBehaviourCollisionHooks(const MonoBehaviourCollisionHooks& hooks);
const MonoBehaviourCollisionHooks& GetMonoBehaviourCollisionHooks();
