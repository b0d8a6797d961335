/*
 * Converts a capsule's local radius, height and direction into the kit's radius and half length.
 * Most setters have the shape made again through MakeGeometry, while SetCapsuleHeight edits the
 * live shape in place; both paths take their numbers from GetCapsuleWorldSize.
 */
#include "Modules/Physics/CapsuleCollider.h"
#include <algorithm>
#include <cmath>
#include "Modules/Physics/PhysicsManager.h"
#include "Platform/PhysicsKit/PxGeometry.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr float kMinCapsuleSize = 1e-5f;

} // namespace

// The kit's capsules lie along their local X axis; this turns X onto the collider's direction.
Quaternionf CapsuleCollider::GetShapeRotation() const
{
    // Sine and cosine of 45 degrees, which make a 90-degree turn: about +Z it takes X to Y, about
    // -Y it takes X to Z.
    const float half = 0.70710677f;
    if (m_Direction == 1)
        return Quaternionf(0.0f, 0.0f, half, half);
    if (m_Direction == 2)
        return Quaternionf(0.0f, -half, 0.0f, half);
    return Quaternionf::identity();
}

CapsuleWorldSize GetCapsuleWorldSize(const CapsuleCollider& collider, const Vector3f& multiplier)
{
    const Vector3f world = collider.GetTransform().GetWorldScaleLossy();
    const Vector3f s(world.x * multiplier.x, world.y * multiplier.y, world.z * multiplier.z);
    const int a = collider.GetDirection() >= 0 && collider.GetDirection() <= 2 ? collider.GetDirection() : 1;
    // The two axes across the capsule: a = 2 gives 0 and 1.
    const int b = (a + 1) % 3;
    const int c = (a + 2) % 3;
    const float length = std::max(std::fabs(collider.GetHeight() * s[a]), kMinCapsuleSize);
    // The cross-section stays round, so the larger cross scale wins. Height 2, radius 0.5,
    // direction 1 and scale (1, 3, 1) give length 6, r 0.5 and a straight part of 5.
    const float r = collider.GetRadius() * std::max(std::fabs(s[b]), std::fabs(s[c]));
    // The radius is taken off before it is clamped.
    const float cylinder = length - 2.0f * r;
    // Height 1 with radius 0.5 leaves 1 - 1 = 0, so the minimum length is used.
    return {std::max(r, kMinCapsuleSize), cylinder >= kMinCapsuleSize ? cylinder : kMinCapsuleSize};
}

Vector3f GetCapsuleWorldCenter(const CapsuleCollider& collider)
{
    return collider.GetTransform().TransformPoint(collider.GetCenter());
}

void SetCapsuleHeight(CapsuleCollider& collider, float height)
{
    // Pending physics jobs finish before the live shape is touched.
    GetPhysicsManager().CompletePendingJobs();
    if (height != collider.GetHeight())
        collider.StoreHeight(height);
    physx::PxShape* shape = collider.GetShape();
    if (shape == nullptr)
        return;
    physx::PxCapsuleGeometry capsule;
    if (!shape->getCapsuleGeometry(capsule))
        return;
    // Only the half length is replaced; the radius read back from the shape stays.
    capsule.halfHeight = GetCapsuleWorldSize(collider, Vector3f(1.0f, 1.0f, 1.0f)).cylinder * 0.5f;
    shape->setGeometry(physx::PxGeometryHolder(capsule));
    collider.UpdateAttachedBodyMass();
}

void CapsuleCollider::SetRadius(float radius)
{
    m_Radius = radius;
    RecreateIfActive(nullptr);
}

void CapsuleCollider::SetDirection(int direction)
{
    m_Direction = direction;
    RecreateIfActive(nullptr);
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    RecreateIfActive(nullptr);
}

bool CapsuleCollider::MakeGeometry(physx::PxGeometryHolder& geometry)
{
    const CapsuleWorldSize size = GetCapsuleWorldSize(*this, Vector3f(1.0f, 1.0f, 1.0f));
    physx::PxCapsuleGeometry capsule;
    capsule.radius = size.radius;
    capsule.halfHeight = size.cylinder * 0.5f;
    geometry = physx::PxGeometryHolder(capsule);
    return true;
}
