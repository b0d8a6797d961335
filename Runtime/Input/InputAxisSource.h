#pragma once
#include <cstdint>

// What an input axis reads from the input manager each frame, kept abstract so the axis does not
// depend on the platform input layer.
class InputAxisSource
{
public:
    virtual ~InputAxisSource() = default;
    // 0 for a joystick or axis outside what the manager knows.
    virtual float GetJoystickAxisValue(int32_t joystick, int32_t axis) const = 0;
    // One of the four mouse movement elements, 0 to 3.
    virtual float GetMouseDelta(int32_t element) const = 0;
    // Down in either of the manager's two key bit sets.
    virtual bool IsKeyDown(int32_t key) const = 0;
};
