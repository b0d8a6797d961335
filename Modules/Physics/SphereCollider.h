#pragma once
#include "Modules/Physics/Collider.h"

// A sphere of `radius` around `center`; the radius scales with the largest axis of the world scale.
class SphereCollider : public Collider
{
public:
    explicit SphereCollider(GameObject& gameObject) : Collider(gameObject) {}
    ~SphereCollider() override = default;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    Vector3f GetCenter() const override { return m_Center; }
    void SetCenter(const Vector3f& center);

protected:
    bool MakeGeometry(physx::PxGeometryHolder& geometry) override;

private:
    float m_Radius = 0.5f;
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
};
