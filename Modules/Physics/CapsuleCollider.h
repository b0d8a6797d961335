#pragma once
#include "Modules/Physics/Collider.h"

// A capsule of total `height` (caps included) along `direction` (0 X, 1 Y, 2 Z) around `center`.
class CapsuleCollider : public Collider
{
public:
    explicit CapsuleCollider(GameObject& gameObject) : Collider(gameObject) {}
    ~CapsuleCollider() override = default;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    // Stores the height; see SetCapsuleHeight for the live shape.
    void StoreHeight(float height) { m_Height = height; }
    int GetDirection() const { return m_Direction; }
    void SetDirection(int direction);
    Vector3f GetCenter() const override { return m_Center; }
    void SetCenter(const Vector3f& center);

protected:
    bool MakeGeometry(physx::PxGeometryHolder& geometry) override;
    Quaternionf GetShapeRotation() const override;

private:
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    int m_Direction = 1;
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
};

// The kit's capsule in world size: radius and length of the straight part.
struct CapsuleWorldSize
{
    float radius;
    float cylinder;
};
CapsuleWorldSize GetCapsuleWorldSize(const CapsuleCollider& collider, const Vector3f& multiplier);
Vector3f GetCapsuleWorldCenter(const CapsuleCollider& collider);
// A new height, given to the live shape without making it again.
void SetCapsuleHeight(CapsuleCollider& collider, float height);
