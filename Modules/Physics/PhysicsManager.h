#pragma once
#include <cstdint>
#include "Modules/Physics/PhysicsQuery.h"
#include "Modules/Physics/PhysicsScene.h"
#include "Runtime/Utilities/DynamicArray.h"

class Rigidbody;

// The 3D physics world as far as this build has one: the default scene, the query interface of the
// scenes, and the bodies that the step moves to their kinematic targets. Main thread only.
class PhysicsManager
{
public:
    // Handle 0 is what a default-constructed managed scene holds, so it never names a scene.
    static constexpr int32_t kDefaultPhysicsSceneHandle = 1;

    PhysicsManager();
    virtual ~PhysicsManager();
    PhysicsManager(const PhysicsManager&) = delete;
    PhysicsManager& operator=(const PhysicsManager&) = delete;

    virtual PhysicsScene GetDefaultPhysicsScene() const;
    bool IsValidPhysicsScene(const PhysicsScene& scene) const;

    PhysicsQuery& GetPhysicsQuery() { return *m_Query; }
    // A collision world installs its query here (not owned); null restores the built-in one, which
    // hits nothing.
    void SetPhysicsQuery(PhysicsQuery* query);

    // One physics step: every awake body takes its pending kinematic targets.
    void Simulate();

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

private:
    PhysicsQuery m_NoCollisionQuery;
    PhysicsQuery* m_Query;
    dynamic_array<Rigidbody*> m_Bodies;
};

// Made on first use and never destroyed: bodies may unregister during the program's exit.
PhysicsManager& GetPhysicsManager();
