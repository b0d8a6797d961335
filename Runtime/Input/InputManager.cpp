#include "Runtime/Input/InputManager.h"
#include <cmath>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"

namespace
{
const bool s_InputManagerHooksSet = SetNativeClassHooks(
    TypeRecords::InputManager, NativeClassHooks{&NativeObjectFactory<InputManager>,
                                                static_cast<int32_t>(sizeof(InputManager)), nullptr, nullptr, nullptr});
} // namespace

InputManager::InputManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_MouseDelta{0.0f, 0.0f, 0.0f, 0.0f}, m_MousePosition{0.0f, 0.0f},
      m_ScrollDelta{0.0f, 0.0f}, m_IMECompositionMode(0), m_CompositionCursorPos{0.0f, 0.0f}, m_QuitRequested(0),
      m_ShouldQuit(0), m_QuitCode(0)
{
    (void)s_InputManagerHooksSet;
}

InputManager::~InputManager() = default;

const Vuruz::Type* InputManager::GetType() const
{
    return &TypeRecords::InputManager;
}

const Vuruz::Type* InputManager::GetStaticType()
{
    return &TypeRecords::InputManager;
}

float InputManager::GetJoystickAxisValue(int32_t joystick, int32_t axis) const
{
    if (joystick < 0 || static_cast<size_t>(joystick) >= m_JoystickAxes.size())
        return 0.0f;
    const std::vector<float>& row = m_JoystickAxes[joystick];
    if (axis < 0 || static_cast<size_t>(axis) >= row.size())
        return 0.0f;
    return row[axis];
}

void InputManager::SetJoystickAxisValue(int32_t joystick, int32_t axis, float value)
{
    if (joystick < 0 || axis < 0)
        return;
    if (static_cast<size_t>(joystick) >= m_JoystickAxes.size())
        m_JoystickAxes.resize(joystick + 1);
    std::vector<float>& row = m_JoystickAxes[joystick];
    if (static_cast<size_t>(axis) >= row.size())
        row.resize(axis + 1, 0.0f);
    row[axis] = value;
}

float InputManager::GetMouseDelta(int32_t element) const
{
    return element >= 0 && element < 4 ? m_MouseDelta[element] : 0.0f;
}

void InputManager::SetMouseDelta(int32_t element, float value)
{
    if (element >= 0 && element < 4)
        m_MouseDelta[element] = value;
}

bool InputManager::IsKeyDown(int32_t key) const
{
    if (key < 0 || key >= kKeyCount)
        return false;
    return m_Keys[kKeysHeld].test(key) || m_Keys[kKeysWentDown].test(key);
}

void InputManager::SetKey(int32_t set, int32_t key, bool down)
{
    if (set < 0 || set >= kKeySetCount || key < 0 || key >= kKeyCount)
        return;
    m_Keys[set].set(key, down);
}

bool InputManager::GetKey(int32_t set, int32_t key) const
{
    if (set < 0 || set >= kKeySetCount || key < 0 || key >= kKeyCount)
        return false;
    return m_Keys[set].test(key);
}

void InputManager::ClearKeyTransitions()
{
    m_Keys[kKeysWentDown].reset();
    m_Keys[kKeysWentUp].reset();
}

namespace
{
template <typename Read> float LargestMagnitude(const std::vector<InputAxis>& axes, const core::string& name, Read read)
{
    const uint32_t hash = InputAxis::HashName(name);
    float result = 0.0f;
    for (const InputAxis& axis : axes)
    {
        if (axis.GetNameHash() != hash || axis.GetName() != name)
            continue;
        const float value = read(axis);
        if (std::fabs(value) > std::fabs(result))
            result = value;
    }
    return result;
}
} // namespace

float InputManager::GetAxis(const core::string& name) const
{
    return LargestMagnitude(m_Axes, name, [](const InputAxis& axis) { return axis.GetValue(); });
}

float InputManager::GetAxisRaw(const core::string& name) const
{
    return LargestMagnitude(m_Axes, name, [](const InputAxis& axis) { return axis.GetRawValue(); });
}

bool InputManager::GetButtonDown(const core::string& name) const
{
    const uint32_t hash = InputAxis::HashName(name);
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.GetNameHash() != hash || axis.GetName() != name)
            continue;
        if (GetKey(kKeysWentDown, axis.positiveButton) || GetKey(kKeysWentDown, axis.altPositiveButton))
            return true;
    }
    return false;
}

InputManager& GetInputManager()
{
    return *GetInputManagerPtr();
}

InputManager* GetInputManagerPtr()
{
    return static_cast<InputManager*>(GetManagerFromContext(ManagerContext::kInputManager));
}
