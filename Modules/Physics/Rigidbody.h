#pragma once
#include <cstdint>
#include "Modules/Physics/PhysicsListLink.h"
#include "Modules/Physics/RigidbodyInterpolationNode.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

namespace physx
{
class PxRigidActor;
class PxShape;
struct PxTransform;
}
class Collider;
class Transform;
struct RootMotionData;

// A rigid body in the 3D physics world. On a game object with the kit loaded it owns a dynamic kit
// actor that the step moves and writes back; otherwise it keeps its pose, set directly or reached
// through kinematic targets that the next physics step applies.
class Rigidbody : public Vuruz::Component
{
public:
    static constexpr int32_t kClassVersion = 2;

    enum Interpolation
    {
        kNoInterpolation = 0,
        kInterpolate = 1,
        kExtrapolate = 2,
    };
    enum Constraints : uint32_t
    {
        kFreezePositionX = 2,
        kFreezePositionY = 4,
        kFreezePositionZ = 8,
        kFreezeRotationX = 16,
        kFreezeRotationY = 32,
        kFreezeRotationZ = 64,
        kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
        kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    };
    enum CollisionDetection
    {
        kDiscrete = 0,
        kContinuous = 1,
        kContinuousDynamic = 2,
        kContinuousSpeculative = 3,
    };
    enum ForceMode
    {
        kForce = 0,
        kImpulse = 1,
        kVelocityChange = 2,
        kAcceleration = 5,
    };

    Rigidbody(MemLabelId label, ObjectCreationMode mode);
    ~Rigidbody() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // The root-motion handler.
    static void InitializeClass();
    // Joins the physics manager's step.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    void CheckConsistency() override;
    void ResetFields() override;
    // The actor leaves the scene with the game object's activity.
    void Deactivate(DeactivateOperation operation) override;
    // The contact reports the shapes ask for follow the collision messages the objects handle.
    void OnMessageMaskChanged(uint32_t newMask) override;
    DECLARE_OBJECT_TRANSFER()

    // --- Settings -------------------------------------------------------------------------------
    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    float GetDrag() const { return m_Drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(int mode);
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetDetectCollisions(bool detect);
    uint32_t GetConstraints() const { return m_Constraints; }
    void SetConstraints(uint32_t constraints);
    void SetCenterOfMass(const Vector3f& center);
    void SetInertiaTensor(const Vector3f& tensor);
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    void SetSolverIterations(int iterations);
    void SetSolverVelocityIterations(int iterations);
    void WakeUp();
    bool IsSleeping() const;
    int GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(int mode);
    bool GetKinematicTargetFromTransform() const { return m_KinematicTargetFromTransform; }

    // --- Poses and motion -----------------------------------------------------------------------
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void SetPosition(const Vector3f& position) { SetPositionWithFlags(position, true, false); }
    void SetRotation(const Quaternionf& rotation) { SetRotationWithFlags(rotation, true, false); }
    void SetPositionWithFlags(const Vector3f& position, bool teleport, bool fromTransform);
    void SetRotationWithFlags(const Quaternionf& rotation, bool teleport, bool fromTransform);
    // Kinematic bodies get targets for the next step; dynamic ones are placed at once.
    void MovePosition(const Vector3f& position);
    // A rotation that is not of unit length is refused with an error and changes nothing.
    void MoveRotation(const Quaternionf& rotation);
    void SetKinematicTargetPosition(const Vector3f& position);
    void SetKinematicTargetRotation(const Quaternionf& rotation);
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    void AddForce(const Vector3f& force, int mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode);
    void SetPoseFromTransform();
    // Position and rotation of the transform changed together.
    void TransformChanged(bool teleport);
    // Holds frozen axes where the transform has them after a step.
    void ApplyConstraints();
    // Bodies without a kit actor take their pending targets at the step.
    void ApplyKinematicTargets();

    // The animator's root motion: a kinematic body is placed, a dynamic one given the velocity.
    void ApplyRootMotion(RootMotionData& motion);

    // The nearest body on an ancestor game object other than `leaveOut`, or null.
    void FindParentBody(const Rigidbody* leaveOut = nullptr);
    // Held by id: the parent may go first.
    Rigidbody* GetParentBody() const;
    bool HasParentBody() const { return m_ParentBody != 0; }
    // Every body below this one's game object (a child with a body stops the descent) looks again.
    void RefindChildBodies(const Rigidbody* leaveOut);

    // Pair flags, shifted left by 8, that a game object of this message mask wants reported.
    static uint32_t ContactReportBits(uint32_t messageMask);

    // --- Actor ----------------------------------------------------------------------------------
    // The kit actor, in the game object's physics scene when `inScene`; an existing actor is made
    // again with its state carried over.
    void CreateActor(bool inScene = true);
    // `keepTransformInterest` when the transform may already be gone.
    void ReleaseActor(bool keepTransformInterest = false);
    void UpdateMassDistribution();
    physx::PxRigidActor* GetActor() const { return m_Actor; }
    bool IsInScene() const { return m_InScene; }
    Transform* GetTransformPtr() const;
    RigidbodyInterpolationNode& GetInterpolationNode() { return m_InterpolationNode; }
    PhysicsListLink& GetDepthLink() { return m_DepthLink; }


private:
    void LeavePhysicsManager();
    void LinkInterpolation();
    void ApplySettingsToActor();
    void ApplyContinuousFlags(int mode);
    void ForEachShape(void (*visit)(physx::PxShape&, void*), void* userData) const;
    void SetIterationCount(int iterations, bool velocityCount);
    // The pose setters' common part: a kinematic target of the changed half, or a skipped
    // interpolation, then the teleport.
    void ApplyPose(const physx::PxTransform& pose, bool positionChanged, bool teleport, bool fromTransform);
    // False when the force does nothing (no scene, zero, kinematic); else the kit's force and mode.
    bool PrepareForce(Vector3f& force, int mode, int& kitMode);
    // Stored fields, in their stored order.
    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_UseGravity;
    bool m_IsKinematic;
    uint8_t m_Interpolate;
    uint32_t m_Constraints;
    int32_t m_CollisionDetection;

    bool m_ImplicitCom;
    bool m_ImplicitTensor;
    bool m_DetectCollisions;
    bool m_AppliedDetectCollisions;
    int32_t m_AppliedCollisionDetection;
    bool m_KinematicTargetFromTransform;
    bool m_InScene;

    // The pose of a body without a kit actor.
    Vector3f m_Position;
    Quaternionf m_Rotation;
    Vector3f m_TargetPosition;
    Quaternionf m_TargetRotation;
    bool m_HasTargetPosition;
    bool m_HasTargetRotation;
    bool m_InPhysicsManager;
    physx::PxRigidActor* m_Actor;
    int32_t m_ParentBody = 0;
    int32_t m_SceneHandle;
    PhysicsListLink m_DepthLink;
    RigidbodyInterpolationNode m_InterpolationNode;
};
