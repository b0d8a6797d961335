/*
 * Turns key states, mouse movement or a joystick position into an axis value once per frame.
 * Update reads the source that type selects and sets both the raw and the processed value; for
 * keys, UpdateButtons moves the value over time and ApplyGravity lets it fall back to 0. Transfer
 * reads and writes the settings but not these two values.
 */
#include "Runtime/Input/InputAxis.h"
#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodeNames.h"
#include "Runtime/Input/TimeManager.h"

namespace
{
constexpr uint32_t kFnvOffsetBasis = 0x811c9dc5u;
constexpr uint32_t kFnvPrime = 16777619u;

constexpr float kDefaultDead = 0.001f;
constexpr float kDefaultSensitivity = 0.1f;

// The two numberings part at 2: axis 3 reads element 2, while axis 2 and every number not listed
// read element 3.
int32_t MouseElementForAxis(int32_t axis)
{
    switch (axis)
    {
    case 0:
        return 0;
    case 1:
        return 1;
    case 3:
        return 2;
    default:
        return 3;
    }
}
} // namespace

InputAxis::InputAxis()
    : m_NameHash(HashName(core::string())), positiveButton(0), negativeButton(0), altPositiveButton(0),
      altNegativeButton(0), joyNum(0), type(kKeyOrMouseButton), m_Value(0.0f), m_RawValue(0.0f), axis(0),
      gravity(0.0f), dead(kDefaultDead), sensitivity(kDefaultSensitivity), snap(false), invert(false)
{
}

// The delegated constructor sets every field first; SetName then replaces the name and its hash
// together.
InputAxis::InputAxis(const core::string& name) : InputAxis()
{
    SetName(name);
}

uint32_t InputAxis::HashName(const core::string& name)
{
    uint32_t hash = kFnvOffsetBasis;
    const char* bytes = name.c_str();
    for (size_t i = 0; i < name.size(); ++i)
    {
        // This is 32-bit FNV-1a, xor before multiply. Without the cast, bytes from 0x80 up would
        // be sign-extended where char is signed and give another hash.
        hash ^= static_cast<uint8_t>(bytes[i]);
        hash *= kFnvPrime;
    }
    return hash;
}

void InputAxis::SetName(const core::string& name)
{
    m_Name = name;
    m_NameHash = HashName(m_Name);
}

void InputAxis::ApplyGravity(float dt)
{
    if (gravity == 0.0f)
        return;
    const float step = gravity * dt;
    // The step stops at 0 instead of crossing it: with gravity 3 and a dt of 0.1, a value of 0.2
    // becomes 0, not -0.1.
    if (m_Value > 0.0f)
        m_Value = m_Value - step < 0.0f ? 0.0f : m_Value - step;
    else if (m_Value < 0.0f)
        m_Value = m_Value + step > 0.0f ? 0.0f : m_Value + step;
}

void InputAxis::Update()
{
    const InputManager* input = GetInputManagerPtr();
    const TimeManager* time = GetTimeManagerPtr();
    if (input == nullptr || time == nullptr)
        return;
    Update(*input, time->GetDeltaTime());
}

void InputAxis::Update(const InputAxisSource& input, float dt)
{
    // Between frames an inverted axis holds the reported value; work on the plain one.
    if (invert)
        m_Value = -m_Value;

    if (type == kJoystickAxis)
    {
        const float c = input.GetJoystickAxisValue(joyNum, axis);
        // The raw value skips sensitivity and dead zone, but not the inversion at the end.
        m_RawValue = c;
        // The range outside the dead zone is stretched to start at 0, so the value does not jump
        // at the edge: with dead 0.2, an input of 0.6 gives 0.4 / 0.8 = 0.5.
        const float d = c * sensitivity;
        if (d > 1.0f)
            m_Value = 1.0f;
        else if (d < -1.0f)
            m_Value = -1.0f;
        else if (std::abs(d) < dead)
            m_Value = 0.0f;
        else if (d > 0.0f)
            m_Value = (d - dead) / (1.0f - dead);
        else
            m_Value = -((-d - dead) / (1.0f - dead));
    }
    else if (type == kMouseMovement)
    {
        const float c = input.GetMouseDelta(MouseElementForAxis(axis));
        m_RawValue = c;
        // Neither scaled by dt nor clamped, so a mouse axis can leave [-1, 1]: a delta of 30 with
        // sensitivity 0.1 gives 3.
        m_Value = c * sensitivity;
    }
    else if (type == kKeyOrMouseButton)
    {
        UpdateButtons(input, dt);
    }

    if (invert)
    {
        m_Value = -m_Value;
        m_RawValue = -m_RawValue;
    }
}

void InputAxis::UpdateButtons(const InputAxisSource& input, float dt)
{
    const bool positive = input.IsKeyDown(positiveButton) || input.IsKeyDown(altPositiveButton);
    const bool negative = input.IsKeyDown(negativeButton) || input.IsKeyDown(altNegativeButton);
    m_RawValue = 0.0f;
    // Opposite keys held together freeze the value: it neither moves nor falls back, while the raw
    // value reads 0.
    if (positive && negative)
        return;
    if (positive)
    {
        // Snapping spends this frame on the jump to 0; the value starts to rise in the next one.
        if (snap && m_Value < 0.0f)
            m_Value = 0.0f;
        else
        {
            // With sensitivity and gravity 3 and a dt of 0.1, -0.5 first becomes -0.2 and, still
            // below 0, then 0.1.
            m_Value += dt * sensitivity;
            // Gravity helps the turn back across 0.
            if (m_Value < 0.0f)
                m_Value += dt * gravity;
        }
        m_Value = std::min(m_Value, 1.0f);
        m_RawValue = 1.0f;
    }
    else if (negative)
    {
        if (snap && m_Value > 0.0f)
            m_Value = 0.0f;
        else
        {
            m_Value -= dt * sensitivity;
            if (m_Value > 0.0f)
                m_Value -= dt * gravity;
        }
        m_Value = std::max(m_Value, -1.0f);
        m_RawValue = -1.0f;
    }
    else
    {
        ApplyGravity(dt);
    }
}

namespace
{
// The same steps serve both directions: a read replaces the text before it is turned back into a
// code.
template <class TransferFunction> void TransferKey(TransferFunction& transfer, int32_t& code, const char* name)
{
    core::string text(KeyNameFromCode(code));
    transfer.Transfer(text, name);
    code = KeyCodeFromName(text);
}
} // namespace

template <class TransferFunction> void InputAxis::Transfer(TransferFunction& transfer)
{
    // Binary data is laid out in the order of these calls, so moving, adding or removing one
    // changes the stored format.
    transfer.SetVersion(3);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    TransferKey(transfer, negativeButton, "negativeButton");
    TransferKey(transfer, positiveButton, "positiveButton");
    TransferKey(transfer, altNegativeButton, "altNegativeButton");
    TransferKey(transfer, altPositiveButton, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity");
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    // Pads after the two bools, so the 32-bit fields that follow start aligned.
    transfer.Align();
    transfer.Transfer(type, "type");
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
    // The name was transferred directly and not through SetName, so its hash has to be brought up
    // to date here.
    m_NameHash = HashName(m_Name);
}

// The template's body is visible only in this source file, so each transfer type used elsewhere
// needs its instantiation here, or linking fails.
template void InputAxis::Transfer(BinaryStreamWriteTransfer&);
template void InputAxis::Transfer(BinaryStreamReadTransfer&);
template void InputAxis::Transfer(PPtrRemapTransfer&);
template void InputAxis::Transfer(TypeTreeGenerateTransfer&);
template void InputAxis::Transfer(ConvertingReadTransfer&);
