/*
 * Holds one global set of motion readings; each setter overwrites its own part, and readers get a
 * reference to the live state, so later writes show through it.
 */
#include "Runtime/Input/GyroscopeState.h"

namespace
{
// The values follow the field order of the struct; the final 1 is w, making the attitude a
// rotation by nothing.
constexpr GyroscopeState kStart = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 1}};
GyroscopeState s_State = kStart;

// Taking the array by reference fixes its size at three, so the four-part attitude cannot be
// passed here.
void Store(float (&to)[3], float x, float y, float z)
{
    to[0] = x;
    to[1] = y;
    to[2] = z;
}
} // namespace

const GyroscopeState& GetGyroscopeState()
{
    return s_State;
}

void SetGyroRotationRate(float x, float y, float z)
{
    Store(s_State.rotationRate, x, y, z);
}

void SetGyroRotationRateUnbiased(float x, float y, float z)
{
    Store(s_State.rotationRateUnbiased, x, y, z);
}

void SetGravity(float x, float y, float z)
{
    Store(s_State.gravity, x, y, z);
}

void SetUserAcceleration(float x, float y, float z)
{
    Store(s_State.userAcceleration, x, y, z);
}

void SetAttitude(float x, float y, float z, float w)
{
    s_State.attitude[0] = x;
    s_State.attitude[1] = y;
    s_State.attitude[2] = z;
    s_State.attitude[3] = w;
}

void ResetGyroscopeState()
{
    s_State = kStart;
}
