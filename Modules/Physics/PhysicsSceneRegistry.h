#pragma once
#include <cstdint>
#include "Modules/Physics/CompletionTask.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/HashTable.h"

class PhysicsScene;
class Rigidbody;

// Transform-change systems of 3D physics; their indices live here rather than in the manager so
// that a manager loaded after kit start-up finds them.
enum PhysicsChangeSystem
{
    kColliderScale,
    kColliderMoveTurn,
    kBodyMove,
    kBodyTurn,
    kBodyAnimation,
    kPhysicsChangeSystemCount
};

// Every physics scene by handle. Handles are issued from 0 and never reused; the default scene is
// the first one the kit start-up makes. Made on first use and kept to process exit.
struct PhysicsSceneRegistry
{
    PhysicsSceneRegistry();

    CompletionTask m_CompletionTask;
    core::hash_map<int32_t, PhysicsScene*> m_Scenes;
    int32_t m_DefaultHandle = -1;
    // The default scene's record, so that the fixed step finds it without the map.
    PhysicsScene* m_DefaultScene = nullptr;
    int32_t m_NextHandle = 0;
    bool m_Initialised = false;
    // -1 while unregistered.
    int32_t m_ChangeSystems[kPhysicsChangeSystemCount] = {-1, -1, -1, -1, -1};
    int32_t m_ColliderHierarchySystem = -1;
    int32_t m_RigidbodyHierarchySystem = -1;
    // Every awake body, including those without a kit actor.
    dynamic_array<Rigidbody*> m_Bodies;

    uint64_t ChangeSystemBit(PhysicsChangeSystem system) const
    {
        return m_ChangeSystems[system] >= 0 ? uint64_t(1) << m_ChangeSystems[system] : 0;
    }
};

// Made on first use; the step reads it often enough that the look-up stays inline.
extern PhysicsSceneRegistry* g_PhysicsSceneRegistry;
PhysicsSceneRegistry& MakePhysicsSceneRegistry();
inline PhysicsSceneRegistry& GetPhysicsSceneRegistry()
{
    return g_PhysicsSceneRegistry != nullptr ? *g_PhysicsSceneRegistry : MakePhysicsSceneRegistry();
}
