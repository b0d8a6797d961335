/*
 * Keeps a box's local size and centre and turns them into kit geometry. A setter stores its value
 * and asks the base class to make the shape again, which calls back into MakeGeometry for the
 * world half extents. Working those out can also queue a warning about negative sizes with the
 * physics manager.
 */
#include "Modules/Physics/BoxCollider.h"
#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/PxGeometry.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr float kMinHalfExtent = 1.1920929e-7f;
constexpr const char* kNegativeSizeWarning =
    "BoxColliders does not support negative scale or size.\nThe effective box size has been forced positive and is "
    "likely to give unexpected collision geometry.\nIf you absolutely need to use negative scaling you can use the "
    "convex MeshCollider.";
} // namespace

void BoxCollider::SetSize(const Vector3f& size)
{
    m_Size = size;
    RecreateIfActive(nullptr);
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    RecreateIfActive(nullptr);
}

Vector3f BoxCollider::GetWorldHalfExtents(const Vector3f& multiplier)
{
    const Vector3f scale = GetTransform().GetWorldScaleLossy();
    Vector3f extents;
    bool negative = false;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Size 2 with scale -3 and multiplier 1 gives -3, stored as 3 with the box marked
        // negative.
        const float e = m_Size[axis] * scale[axis] * multiplier[axis] * 0.5f;
        negative = negative || e < 0.0f;
        extents[axis] = e < 0.0f ? -e : e;
    }
    // The message is one member reused by each call, so it leaves any queue first; an outdated
    // warning is dropped and the link is never queued twice.
    m_NegativeSizeMessage.m_Link.Unlink();
    if (GetShape() != nullptr && negative)
    {
        m_NegativeSizeMessage.m_Text = kNegativeSizeWarning;
        m_NegativeSizeMessage.m_InstanceID = GetGameObject().GetInstanceID();
        m_NegativeSizeMessage.m_Path = GetGameObjectScenePath(&GetGameObject()).c_str();
        m_NegativeSizeMessage.m_Warning = true;
        GetPhysicsManager().QueueMessage(m_NegativeSizeMessage);
    }
    // Applied after the sign test, so a zero size becomes a very thin box without a warning.
    for (int axis = 0; axis < 3; ++axis)
        extents[axis] = std::max(extents[axis], kMinHalfExtent);
    return extents;
}

bool BoxCollider::MakeGeometry(physx::PxGeometryHolder& geometry)
{
    physx::PxBoxGeometry box;
    // The shape exists only after this, so the warning is queued once the box is live.
    const Vector3f e = GetWorldHalfExtents(Vector3f(1.0f, 1.0f, 1.0f));
    box.halfExtents = physx::PxVec3(e.x, e.y, e.z);
    geometry = physx::PxGeometryHolder(box);
    return true;
}
