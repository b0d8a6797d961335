#pragma once
#include <cstdint>
#include "Runtime/Input/InputAxisSource.h"
#include "Runtime/Utilities/CoreString.h"

// One named virtual axis of the input manager: buttons, mouse movement or a joystick axis turned
// into a value in [-1, 1] that moves with sensitivity and gravity. Main thread only.
class InputAxis
{
public:
    enum AxisType : int32_t
    {
        kKeyOrMouseButton = 0,
        kMouseMovement = 1,
        kJoystickAxis = 2,
    };

    InputAxis();
    explicit InputAxis(const core::string& name);

    void SetName(const core::string& name);
    const core::string& GetName() const { return m_Name; }
    // Look-ups compare this before the text.
    uint32_t GetNameHash() const { return m_NameHash; }

    // Once per frame, from the input manager in the context and the active clock's delta time;
    // does nothing while either manager is missing.
    void Update();
    void Update(const InputAxisSource& input, float dt);
    void ApplyGravity(float dt);

    float GetValue() const { return m_Value; }
    float GetRawValue() const { return m_RawValue; }
    void SetValue(float value) { m_Value = value; }

    static uint32_t HashName(const core::string& name);

    // Keys are stored by name; reading turns them back into codes (0 for an unknown name) and
    // recomputes the name hash.
    static const char* GetTypeString() { return "InputAxis"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // Runtime state only: the smoothed and raw values back to 0.
    void ResetValues()
    {
        m_Value = 0.0f;
        m_RawValue = 0.0f;
    }

private:
    void UpdateButtons(const InputAxisSource& input, float dt);

    core::string m_Name;
    uint32_t m_NameHash;

public:
    core::string descriptiveName;
    core::string descriptiveNegativeName;
    int32_t positiveButton;
    int32_t negativeButton;
    int32_t altPositiveButton;
    int32_t altNegativeButton;
    int32_t joyNum;
    int32_t type;

private:
    float m_Value;
    float m_RawValue;

public:
    int32_t axis;
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;
};
