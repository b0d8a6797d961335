/*
 * Checks a fixture against the filter's cheap conditions in turn and stops at the first that
 * fails. Depth is read from the collider's transform, with 0 when there is none.
 */
#include "Modules/Physics2D/QueryFilterTests2D.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Public/Collider2D.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Transform/Transform.h"

float ColliderDepth2D(const Collider2D& collider)
{
    const GameObject* gameObject = collider.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    return transform != nullptr ? transform->GetPosition().z : 0.0f;
}

bool PassesTriggerLayerAndDepth2D(const ContactFilter& filter, const p2Fixture& fixture, const Collider2D& collider)
{
    if (fixture.IsSensor())
    {
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        // Missing settings count as allowing triggers; the filter must allow them as well.
        const bool hitTriggers = settings == nullptr || settings->m_QueriesHitTriggers;
        if (!filter.m_UseTriggers || !hitTriggers)
            return false;
    }
    if (filter.m_UseLayerMask)
    {
        const GameObject* gameObject = collider.GetGameObjectPtr();
        const uint32_t layer = gameObject != nullptr ? gameObject->GetLayer() : 0;
        // The range test comes first because shifting a 32-bit value by 32 or more is undefined.
        // Layer 5 tests mask bit 32.
        if (layer >= 32 || (static_cast<uint32_t>(filter.m_LayerMask) & (1u << layer)) == 0)
            return false;
    }
    if (filter.m_UseDepth)
    {
        const float z = ColliderDepth2D(collider);
        const bool outside = z < filter.m_MinDepth || z > filter.m_MaxDepth;
        // The bounds themselves count as inside. With a range of 0 to 10, z = 12 passes only when
        // the filter asks for the outside.
        if (outside != filter.m_UseOutsideDepth)
            return false;
    }
    return true;
}
