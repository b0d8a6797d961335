#pragma once
#include "Modules/Physics/Collider.h"
#include "Modules/Physics/PhysicsManager.h"

// A box of `size` around `center`, both in the game object's local space.
class BoxCollider : public Collider
{
public:
    explicit BoxCollider(GameObject& gameObject) : Collider(gameObject) {}
    ~BoxCollider() override = default;

    Vector3f GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    Vector3f GetCenter() const override { return m_Center; }
    void SetCenter(const Vector3f& center);

    // Half extents in world size; a negative size or scale is made positive and, while the box has
    // a shape, queues a warning for the next step.
    Vector3f GetWorldHalfExtents(const Vector3f& multiplier);

protected:
    bool MakeGeometry(physx::PxGeometryHolder& geometry) override;

private:
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
    Vector3f m_Size{1.0f, 1.0f, 1.0f};
    PhysicsManager::PendingMessage m_NegativeSizeMessage;
};
