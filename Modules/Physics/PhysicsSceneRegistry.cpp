#include "Modules/Physics/PhysicsSceneRegistry.h"

PhysicsSceneRegistry::PhysicsSceneRegistry() : m_Scenes(kMemPhysics) {}

PhysicsSceneRegistry& GetPhysicsSceneRegistry()
{
    static PhysicsSceneRegistry registry;
    return registry;
}
