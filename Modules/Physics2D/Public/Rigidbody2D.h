#pragma once
#include <cstdint>
#include "Modules/Physics2D/PhysicsMaterial2D.h"
#include "Modules/Physics2D/Solver/p2BodyOwner.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

#include <vector>

class Collider2D;
class p2Body;
class p2Joint;
class PhysicsScene2D;
class Rigidbody2D;
class Transform;
struct RootMotionData;

// One world pose of a rigid body's transform.
struct Rigidbody2DPose
{
    Vector3f position{0.0f, 0.0f, 0.0f};
    Quaternionf rotation{0.0f, 0.0f, 0.0f, 1.0f};
};

// What the manager's interpolation and the pending moves keep of a rigid body.
struct Rigidbody2DInterpolation
{
    int32_t index = -1;
    Rigidbody2D* owner = nullptr;
    Rigidbody2DPose previous;
    Rigidbody2DPose current;
    Rigidbody2DPose target;
    Vector2f pendingLinearVelocity{0.0f, 0.0f};
    float pendingAngularVelocity = 0.0f;
    bool poseValid = false;
    bool movePositionPending = false;
    bool moveRotationPending = false;
};

enum RigidbodyType2D : int32_t
{
    kBodyDynamic = 0,
    kBodyKinematic = 1,
    kBodyStatic = 2,
};

enum RigidbodyConstraints2D : int32_t
{
    kFreezePositionX = 1,
    kFreezePositionY = 2,
    kFreezeRotation = 4,
};

enum RigidbodyInterpolation2D : int32_t
{
    kInterpolateNone = 0,
    kInterpolate = 1,
    kExtrapolate = 2,
};

enum RigidbodySleepMode2D : int32_t
{
    kSleepNever = 0,
    kSleepStartAwake = 1,
    kSleepStartAsleep = 2,
};

enum CollisionDetectionMode2D : int32_t
{
    kCollisionDiscrete = 0,
    kCollisionContinuous = 1,
};

enum ForceMode2D : int32_t
{
    kForceModeForce = 0,
    kForceModeImpulse = 1,
};

// The angle about z of a rotation, in radians.
float PlanarAngle2D(const Quaternionf& rotation);

// Puts a game object under 2D physics control through one solver body.
class Rigidbody2D : public Vuruz::Component, public p2BodyOwner
{
public:
    static constexpr int32_t kClassVersion = 4;

    Rigidbody2D(MemLabelId label, ObjectCreationMode mode);
    ~Rigidbody2D() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    static void InitializeClass();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetFields() override;
    void Deactivate(DeactivateOperation operation) override;
    DECLARE_OBJECT_TRANSFER()

    void Create();
    p2Body* GetBody() const { return m_Body; }
    PhysicsScene2D* GetPhysicsScene() const { return m_PhysicsScene; }
    Transform* GetTransformPtr() const;

    void SetBodyType(int32_t type, bool force);
    int32_t GetBodyType() const { return m_BodyType; }
    void SetSimulated(bool simulated, bool teleport);
    bool GetSimulated() const { return m_Simulated; }
    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    void SetGravityScale(float scale);
    float GetGravityScale() const { return m_GravityScale; }
    void SetSleepMode(int32_t mode);
    void SetAsleep(bool asleep);
    bool IsSleeping() const;
    void SetConstraints(int32_t constraints);
    int32_t GetConstraints() const { return m_Constraints; }
    void SetFreezeRotation(bool freeze);
    void UpdateConstraints(bool destroying);
    void SetInterpolation(int32_t mode) { m_Interpolate = mode; }
    int32_t GetInterpolation() const { return m_Interpolate; }
    void SetUseAutoMass(bool value) { m_UseAutoMass = value; }
    PPtr<PhysicsMaterial2D> GetMaterial() const { return m_Material; }
    void SetMaterial(PPtr<PhysicsMaterial2D> material) { m_Material = material; }
    void ResetInvalidPose();
    void UpdateParentRigidbody(const Rigidbody2D* excluded);
    Rigidbody2D* GetParentRigidbody() const { return m_ParentRigidbody; }
    void ReinsertInScene();
    // The colliders with fixtures on the body, each once; appended, their number returned.
    int GetAttachedColliders(std::vector<Collider2D*>& colliders) const;
    void RefreshColliders();
    // Every joint component on the body makes its solver joint again.
    void RecreateAttachedJoints();
    // The rigid body a collider on the game object attaches to: its own, else the nearest active one up.
    static Rigidbody2D* FindAttachedRigidbody(GameObject* gameObject, const Rigidbody2D* excluded);

    // Motion (angles in degrees, angular velocities in degrees per second).
    Vector2f GetPosition();
    void SetPosition(const Vector2f& position);
    float GetRotation();
    void SetRotation(float degrees);
    Vector2f GetVelocity(bool autoSync = true);
    void SetVelocity(const Vector2f& velocity);
    float GetAngularVelocity() const;
    void MovePosition(const Vector2f& target);
    void MoveRotation(float degrees);
    void FinishMovePosition();
    void FinishMoveRotation();
    void AddForce(const Vector2f& force, int32_t mode);
    // The animator's root motion, taken over by the body so that it moves through the simulation.
    void ApplyAnimatorMove(RootMotionData& motion);

    Rigidbody2DInterpolation& GetInterpolationRecord() { return m_Interpolation; }
    ListNode<Rigidbody2D>& GetSceneNode() { return m_SceneNode; }

    // p2BodyOwner
    float GetMassSetting() const override { return m_Mass; }
    void SetMassSetting(float mass) override { m_Mass = mass; }
    bool GetUseAutoMass() const override { return m_UseAutoMass; }
    void OnMassChanged() override;

    float m_Mass;
    float m_LinearDrag;
    float m_AngularDrag;
    float m_GravityScale;
    bool m_Simulated;
    bool m_UseAutoMass;
    bool m_UseFullKinematicContacts;
    int32_t m_Constraints;
    int32_t m_Interpolate;
    int32_t m_SleepingMode;
    int32_t m_CollisionDetection;
    int32_t m_BodyType;
    PPtr<PhysicsMaterial2D> m_Material;

private:
    // The destructor leaves the transform alone: it may already be gone with its game object.
    void DestroyBody(bool forgetJointReferences = true, bool dropTransformInterest = true);
    // The transform's pose becomes previous, current and target; pose-valid is cleared.
    void TakeTransformPose();

    p2Body* m_Body;
    p2Joint* m_FreezePositionXJoint;
    p2Joint* m_FreezePositionYJoint;
    ListNode<Rigidbody2D> m_SceneNode;
    Rigidbody2DInterpolation m_Interpolation;
    Rigidbody2D* m_ParentRigidbody;
    PhysicsScene2D* m_PhysicsScene;
};
