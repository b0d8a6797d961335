#pragma once
#include <bitset>
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Input/InputAxisSource.h"

// The legacy input manager, as far as its input axes read it: one row of axis values per
// joystick, the mouse movement and the two key bit sets the platform layer fills. Main thread only.
class InputManager : public GlobalGameManager, public InputAxisSource
{
public:
    static constexpr int32_t kKeyCount = 512;

    InputManager(MemLabelId label, ObjectCreationMode mode);
    ~InputManager() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();

    // 0 outside the known joysticks or their axes.
    float GetJoystickAxisValue(int32_t joystick, int32_t axis) const override;
    // Grows the rows as needed; negative indices are ignored.
    void SetJoystickAxisValue(int32_t joystick, int32_t axis, float value);

    float GetMouseDelta(int32_t element) const override;
    void SetMouseDelta(int32_t element, float value);

    bool IsKeyDown(int32_t key) const override;
    // set 0 or 1; keys outside [0, kKeyCount) are ignored.
    void SetKey(int32_t set, int32_t key, bool down);

private:
    std::vector<std::vector<float>> m_JoystickAxes;
    float m_MouseDelta[4];
    std::bitset<kKeyCount> m_Keys[2];
};

// The manager in context slot 1.
InputManager& GetInputManager();
InputManager* GetInputManagerPtr();
