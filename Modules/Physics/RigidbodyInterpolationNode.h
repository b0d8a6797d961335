#pragma once
#include "Modules/Physics/PhysicsListLink.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// A body's place in its scene's interpolation list with the pose of the step before the last.
// Only the pose-capture job writes the pose while a step is being prepared.
struct RigidbodyInterpolationNode
{
    explicit RigidbodyInterpolationNode(void* body) : m_Link(body) {}

    PhysicsListLink m_Link;
    Vector3f m_PreviousPosition{0.0f, 0.0f, 0.0f};
    Quaternionf m_PreviousRotation = Quaternionf::identity();
    // Set when the body was teleported since the capture: it is not interpolated this frame.
    bool m_Skip = false;
};
