#pragma once
#include <cstdint>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

class Collider;
class Rigidbody;

// One contact point of a reported pair; a collider is null when the kit marked its shape removed.
struct ContactPointNode
{
    Collider* m_ColliderA;
    Collider* m_ColliderB;
    Vector3f m_Point;
    // From B towards A.
    Vector3f m_Normal;
    float m_Separation;
};

// One reported shape pair of a step, handed to scripts as the collision message's parameter. The
// perspective says which side the record is being delivered to: 0 side A, 1 side B.
struct ContactRecord
{
    explicit ContactRecord(MemLabelId label) : m_Points(label) {}

    uint32_t m_Events = 0;
    uint8_t m_Perspective = 0;
    Rigidbody* m_BodyA = nullptr;
    Rigidbody* m_BodyB = nullptr;
    Collider* m_ColliderA = nullptr;
    Collider* m_ColliderB = nullptr;
    Vector3f m_Impulse{0.0f, 0.0f, 0.0f};
    // A's velocity minus B's; static and kinematic sides count as still.
    Vector3f m_RelativeVelocity{0.0f, 0.0f, 0.0f};
    dynamic_array<ContactPointNode> m_Points;
};

// One trigger overlap found (status 4) or lost (status 16) in a step.
struct TriggerReport
{
    uint32_t m_Status;
    Collider* m_Trigger;
    Collider* m_Other;
};
