#pragma once
#include "Runtime/Math/Vector3.h"

// An axis-aligned box as centre and extent (half sizes).
struct AABB
{
    Vector3f center;
    Vector3f extent;

    AABB() = default;
    AABB(const Vector3f& c, const Vector3f& e) : center(c), extent(e) {}
};
