#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>
#include "Modules/Physics2D/InterpolationPass2D.h"
#include "Modules/Physics2D/Solver/p2World.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/Utilities/DynamicArray.h"

class Collider2D;
class PhysicsContacts2D;
class WorldContactFilter2D;
class WorldContactListener2D;
class Joint2D;
class Rigidbody2D;
struct Rigidbody2DInterpolation;

// One independent 2D simulation: a solver world with its static ground body, the scene's rigid
// bodies ordered by hierarchy depth, its breakable joints and the interpolation bookkeeping.
class PhysicsScene2D
{
public:
    static constexpr int kMaxDepth = 64;

    PhysicsScene2D(MemLabelId label, int32_t handle);
    ~PhysicsScene2D();
    PhysicsScene2D(const PhysicsScene2D&) = delete;
    PhysicsScene2D& operator=(const PhysicsScene2D&) = delete;

    int32_t GetHandle() const { return m_Handle; }
    p2World* GetWorld() const { return m_World; }
    p2Body* GetGroundBody() const { return m_GroundBody; }

    void CreateWorld();
    void DestroyWorld();
    // No world, or a world whose only body is the bare ground body.
    bool IsEmpty() const;
    void Step(int velocityIterations, int positionIterations, float step);

    bool IsCollisionIgnored(const Collider2D* a, const Collider2D* b) const;
    void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore);
    void RemoveIgnoredCollisions(const Collider2D& collider);

    // Depth 64 or more logs and gives the deepest list.
    ListNode<Rigidbody2D>& GetRigidbodyList(int depth);
    void AddRigidbody(Rigidbody2D& rigidbody);
    void RemoveRigidbody(Rigidbody2D& rigidbody);
    dynamic_array<Rigidbody2DInterpolation*>& GetInterpolationList() { return m_Interpolations; }
    dynamic_array<InterpolatedPose2D>& GetInterpolatedPoses() { return m_InterpolatedPoses; }

    // Joints whose break force or torque is finite; each is in the list at most once.
    void AddJoint(Joint2D& joint);
    void RemoveJoint(Joint2D& joint);
    // The joints that break at this step are found first, then each is told and destroyed in turn,
    // looked up again before each, since a message may destroy any of them.
    void CheckJointBreaks(float step);

    PhysicsContacts2D* GetContacts() const { return m_Contacts; }
    // The scene's colliders that are in the manager, for the transform synchronisation.
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    const std::vector<Collider2D*>& GetColliders() const { return m_Colliders; }

    uint32_t GetStepCount() const { return m_StepCount; }

    double m_LastSimulationTime;
    float m_LastStepDuration;
    bool m_InSimulation;
    bool m_InterpolationListDirty;

private:
    MemLabelId m_Label;
    int32_t m_Handle;
    p2World* m_World;
    p2Body* m_GroundBody;
    PhysicsContacts2D* m_Contacts;
    WorldContactFilter2D* m_Filter;
    WorldContactListener2D* m_Listener;
    std::unordered_set<uint64_t> m_IgnoredPairs;
    std::vector<Collider2D*> m_Colliders;
    ListNode<Joint2D> m_BreakableJoints;
    dynamic_array<Rigidbody2DInterpolation*> m_Interpolations;
    dynamic_array<InterpolatedPose2D> m_InterpolatedPoses;
    ListNode<Rigidbody2D> m_Rigidbodies[kMaxDepth];
    uint32_t m_StepCount;
};
