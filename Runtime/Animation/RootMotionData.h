#pragma once
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// The argument of "OnAnimatorMoveBuiltin": the root motion of one animator update. A receiver that moves
// the object itself sets didApply, and the animator then leaves the transform alone.
struct RootMotionData
{
    Vector3f deltaPosition{0.0f, 0.0f, 0.0f};
    Quaternionf targetRotation{0.0f, 0.0f, 0.0f, 1.0f};
    float gravityWeight = 0.0f;
    bool didApply = false;
};
