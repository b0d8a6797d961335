#pragma once
#include <cstdint>
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace physx
{
class PxRigidActor;
class PxShape;
struct PxGeometryHolder;
}
class GameObject;
class Rigidbody;
class Transform;

// A collision shape of a game object, made in code. With a `Rigidbody` on the same game object the
// shape hangs on the body's actor; otherwise on a static actor of its own. The owner destroys a
// collider before its game object.
class Collider
{
public:
    // Word 2 of the simulation filter data.
    static constexpr uint32_t kContinuousBit = 0x4;
    static constexpr uint32_t kContinuousDynamicBit = 0x8;
    static constexpr uint32_t kCollisionsDisabledBit = 0x10;

    explicit Collider(GameObject& gameObject);
    virtual ~Collider();
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    GameObject& GetGameObject() const { return *m_GameObject; }
    // Colliders are made in code and are no objects: their ids are their own, issued from 1 and
    // never reused, and they resolve only through FindByInstanceID.
    int32_t GetInstanceID() const { return m_InstanceID; }
    static Collider* FindByInstanceID(int32_t instanceID);
    // Whether the pointer still names a collider; reports outlive the colliders they name.
    static bool IsLive(const Collider* collider);
    Transform& GetTransform() const;
    physx::PxShape* GetShape() const { return m_Shape; }
    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    // The body whose actor carries the shape, or null.
    Rigidbody* GetAttachedRigidbody() const;

    // Makes the shape again from the current settings, leaving `leaveOut` (if given) aside.
    void Create(const Rigidbody* leaveOut = nullptr);
    void RecreateIfActive(const Rigidbody* leaveOut);
    // The shape was released together with its actor.
    void ShapeGone() { m_Shape = nullptr; }
    virtual bool ParentChanged();
    virtual void TransformChanged(bool movedOrTurned, bool scaled);

    void SetCollisionsDisabled(bool disabled);
    void SetContinuousMode(int mode);
    bool IsIgnoring(const Collider& other) const;
    void IgnoreCollision(Collider& other, bool ignore);
    void UpdateAttachedBodyMass();

    // Every collider of the game object, in creation order.
    static dynamic_array<Collider*> CollidersOf(const GameObject& gameObject);

protected:
    // The geometry at the transform's current scale; false when there is none to make.
    virtual bool MakeGeometry(physx::PxGeometryHolder& geometry) = 0;
    virtual Vector3f GetCenter() const = 0;
    // The shape's turn on its actor (the kit's capsules lie along X).
    virtual Quaternionf GetShapeRotation() const { return Quaternionf::identity(); }
    void ReleaseShape();

private:
    GameObject* m_GameObject;
    int32_t m_InstanceID;
    physx::PxShape* m_Shape = nullptr;
    physx::PxRigidActor* m_StaticActor = nullptr;
    dynamic_array<const Collider*> m_IgnoreList;
    bool m_Enabled = true;
    bool m_IsTrigger = false;
};
