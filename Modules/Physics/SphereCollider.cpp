/*
 * Stores the sphere's radius and centre and builds its kit geometry; both setters store the value
 * before asking for recreation, so a rebuild sees it.
 */
#include "Modules/Physics/SphereCollider.h"
#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/PxGeometry.h"
#include "Runtime/Transform/Transform.h"

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    RecreateIfActive(nullptr);
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    RecreateIfActive(nullptr);
}

bool SphereCollider::MakeGeometry(physx::PxGeometryHolder& geometry)
{
    const Vector3f s = GetTransform().GetWorldScaleLossy();
    const float scale = std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
    physx::PxSphereGeometry sphere;
    // Radius -0.5 under scale (1,-3,2) gives 1.5; a zero result becomes 1e-5, as the kit needs a
    // positive radius.
    sphere.radius = std::max(std::fabs(m_Radius * scale), 1e-5f);
    geometry = physx::PxGeometryHolder(sphere);
    return true;
}
