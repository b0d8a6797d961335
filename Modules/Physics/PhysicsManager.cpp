#include "Modules/Physics/PhysicsManager.h"
#include <algorithm>
#include "Modules/Physics/Rigidbody.h"

PhysicsManager::PhysicsManager() : m_Query(&m_NoCollisionQuery), m_Bodies(kMemPhysics) {}

PhysicsManager::~PhysicsManager() = default;

PhysicsScene PhysicsManager::GetDefaultPhysicsScene() const
{
    return PhysicsScene{kDefaultPhysicsSceneHandle};
}

bool PhysicsManager::IsValidPhysicsScene(const PhysicsScene& scene) const
{
    return scene.m_Handle == GetDefaultPhysicsScene().m_Handle;
}

void PhysicsManager::SetPhysicsQuery(PhysicsQuery* query)
{
    m_Query = query != nullptr ? query : &m_NoCollisionQuery;
}

void PhysicsManager::Simulate()
{
    for (Rigidbody* body : m_Bodies)
        body->ApplyKinematicTargets();
}

void PhysicsManager::AddBody(Rigidbody& body)
{
    if (std::find(m_Bodies.begin(), m_Bodies.end(), &body) == m_Bodies.end())
        m_Bodies.push_back(&body);
}

void PhysicsManager::RemoveBody(Rigidbody& body)
{
    Rigidbody** found = std::find(m_Bodies.begin(), m_Bodies.end(), &body);
    if (found != m_Bodies.end())
        m_Bodies.erase(found);
}

PhysicsManager& GetPhysicsManager()
{
    static PhysicsManager* s_Manager = new PhysicsManager();
    return *s_Manager;
}
