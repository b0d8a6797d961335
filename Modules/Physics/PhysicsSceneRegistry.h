#pragma once
#include <cstdint>
#include "Modules/Physics/CompletionTask.h"
#include "Runtime/Utilities/HashTable.h"

class PhysicsScene;

// Every physics scene by handle. Handles are issued from 0 and never reused; the default scene is
// the first one the kit start-up makes. Made on first use and kept to process exit.
struct PhysicsSceneRegistry
{
    PhysicsSceneRegistry();

    CompletionTask m_CompletionTask;
    core::hash_map<int32_t, PhysicsScene*> m_Scenes;
    int32_t m_DefaultHandle = -1;
    int32_t m_NextHandle = 0;
    bool m_Initialised = false;
};

PhysicsSceneRegistry& GetPhysicsSceneRegistry();
