#include "Modules/Physics/PhysicsSceneRegistry.h"

PhysicsSceneRegistry::PhysicsSceneRegistry() : m_Scenes(kMemPhysics), m_Bodies(kMemPhysics) {}

PhysicsSceneRegistry& GetPhysicsSceneRegistry()
{
    static PhysicsSceneRegistry registry;
    return registry;
}
