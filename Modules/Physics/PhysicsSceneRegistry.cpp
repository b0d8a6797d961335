/*
 * Builds the scene registry on the first call and stores its address for the inline accessor.
 */
#include "Modules/Physics/PhysicsSceneRegistry.h"

PhysicsSceneRegistry::PhysicsSceneRegistry() : m_Scenes(kMemPhysics), m_Bodies(kMemPhysics) {}

PhysicsSceneRegistry* g_PhysicsSceneRegistry = nullptr;

PhysicsSceneRegistry& MakePhysicsSceneRegistry()
{
    static PhysicsSceneRegistry registry;
    g_PhysicsSceneRegistry = &registry;
    return registry;
}
