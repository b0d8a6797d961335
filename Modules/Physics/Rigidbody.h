#pragma once
#include "Modules/Physics/PhysicsListLink.h"
#include "Modules/Physics/RigidbodyInterpolationNode.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

namespace physx
{
class PxRigidActor;
}
class Transform;

// A rigid body in the 3D physics world. On a game object with the kit loaded it owns a dynamic kit
// actor that the step moves and writes back; otherwise it keeps its pose, set directly or reached
// through kinematic targets that the next physics step applies.
class Rigidbody : public Vuruz::Component
{
public:
    enum Interpolation
    {
        kNoInterpolation = 0,
        kInterpolate = 1,
        kExtrapolate = 2,
    };

    Rigidbody(MemLabelId label, ObjectCreationMode mode);
    ~Rigidbody() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // Joins the physics manager's step.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    // The actor leaves the scene with the game object's activity.
    void Deactivate(DeactivateOperation operation) override;

    Vector3f GetPosition() const { return m_Position; }
    void SetPosition(const Vector3f& position) { m_Position = position; }
    Quaternionf GetRotation() const { return m_Rotation; }
    void SetRotation(const Quaternionf& rotation) { m_Rotation = rotation; }

    // Kinematic targets for the next step; a later call before the step replaces the earlier one.
    void MovePosition(const Vector3f& position);
    // A rotation that is not of unit length is refused with an error and changes nothing.
    void MoveRotation(const Quaternionf& rotation);
    // The step's part of the body: it takes its pending targets.
    void ApplyKinematicTargets();

    // The kit actor at the transform's pose in the game object's physics scene; replaces any earlier one.
    void CreateActor();
    // `keepTransformInterest` when the transform may already be gone.
    void ReleaseActor(bool keepTransformInterest = false);
    physx::PxRigidActor* GetActor() const { return m_Actor; }
    bool IsSleeping() const;
    Transform* GetTransformPtr() const;

    int GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(int mode);
    RigidbodyInterpolationNode& GetInterpolationNode() { return m_InterpolationNode; }
    PhysicsListLink& GetDepthLink() { return m_DepthLink; }

private:
    void LeavePhysicsManager();
    void LinkInterpolation();

    Vector3f m_Position;
    Quaternionf m_Rotation;
    Vector3f m_TargetPosition;
    Quaternionf m_TargetRotation;
    bool m_HasTargetPosition;
    bool m_HasTargetRotation;
    bool m_InPhysicsManager;
    int m_Interpolate;
    physx::PxRigidActor* m_Actor;
    int32_t m_SceneHandle;
    PhysicsListLink m_DepthLink;
    RigidbodyInterpolationNode m_InterpolationNode;
};
