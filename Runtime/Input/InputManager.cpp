/*
 * Keeps the state of the legacy input: keys and joystick values come in through free functions,
 * and named axes and buttons are read back. Key events set bits in three sets, one for keys held
 * and two for the frame's transitions. UpdateAxes merges the joysticks into row 0 and then updates
 * the axes, and ClearFrameKeys ends the frame by dropping what counts for one frame only. The
 * default axes come from two tables, and lookups by name go over the whole list, since several
 * axes may share a name.
 */
#include "Runtime/Input/InputManager.h"
#include <algorithm>
#include <cmath>
#include <type_traits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Input/GUIEventQueue.h"
#include "Runtime/Input/KeyCodeNames.h"

namespace
{
const bool s_InputManagerHooksSet = SetNativeClassHooks(
    TypeRecords::InputManager, NativeClassHooks{&NativeObjectFactory<InputManager>,
                                                static_cast<int32_t>(sizeof(InputManager)), nullptr, nullptr, nullptr});
} // namespace

InputManager::InputManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_MouseDelta{0.0f, 0.0f, 0.0f, 0.0f}, m_MousePosition{0.0f, 0.0f},
      m_ScrollDelta{0.0f, 0.0f}, m_IMECompositionMode(0), m_CompositionCursorPos{0.0f, 0.0f}, m_QuitRequested(0),
      m_ShouldQuit(0), m_QuitCode(0), m_TextFieldInput(false), m_SimulateMouseWithTouches(true)
{
    (void)s_InputManagerHooksSet;
    MakeDefaultAxes();
}

void InputManager::Reset()
{
    GlobalGameManager::Reset();
    // MakeDefaultAxes appends, so without this clear a reset would leave the old axes in front of
    // the eighteen new ones.
    m_Axes.clear();
    core::string().swap(m_CompositionString);
    MakeDefaultAxes();
}

void InputManager::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    ResetInputAxes();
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
    // Taken only after the outer resize, which can move the rows. On an empty table, joystick 3
    // and axis 5 make four rows and give row 3 six columns.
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
    // The went-down bit is tested too, so a key pressed and released within one frame, whose held
    // bit is already clear, still counts as down for that frame.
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

void InputManager::SetKeyState(int32_t key, bool down)
{
    if (key < 0 || key >= kKeyCount)
        return;
    // Read before the held bit changes, as the transition is the difference between old and new
    // state. A down and an up in one frame leave both transition bits set and the held bit clear.
    const bool held = m_Keys[kKeysHeld].test(key);
    if (down && !held)
        m_Keys[kKeysWentDown].set(key);
    else if (!down && held)
        m_Keys[kKeysWentUp].set(key);
    m_Keys[kKeysHeld].set(key, down);
}

// Call it after everything that reads the frame's input: once it has run, a key tapped and
// released during the frame has left no trace.
void InputManager::ClearFrameKeys()
{
    ClearKeyTransitions();
    for (float& delta : m_MouseDelta)
        delta = 0.0f;
    m_ScrollDelta[0] = m_ScrollDelta[1] = 0.0f;
    core::string().swap(m_InputString);
}

// Held bits are cleared without a went-up bit, so the later release of such a key goes unreported,
// while a repeated down counts as a new press. Joystick rows keep their size, and the typed text
// stays.
void InputManager::ResetInputAxes()
{
    for (InputAxis& axis : m_Axes)
        axis.ResetValues();
    for (std::bitset<kKeyCount>& keys : m_Keys)
        keys.reset();
    for (std::vector<float>& row : m_JoystickAxes)
        for (float& value : row)
            value = 0.0f;
    for (float& delta : m_MouseDelta)
        delta = 0.0f;
    m_ScrollDelta[0] = m_ScrollDelta[1] = 0.0f;
}

void InputManager::UpdateAxes(float dt)
{
    // Has to come first, so that axes reading row 0 get the values merged from the current
    // joystick rows.
    CombineJoystickAxes();
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, dt);
}

void InputManager::CombineJoystickAxes()
{
    // Row 0 is an output: a value stored there directly lasts only until the next merge. With -0.8
    // in row 1 and 0.5 in row 2, a column becomes -0.8; on equal magnitudes the lower row wins.
    if (!m_JoystickAxes.empty())
    {
        // Row 0 spans every column any joystick has.
        size_t columns = 0;
        for (const std::vector<float>& row : m_JoystickAxes)
            columns = std::max(columns, row.size());
        std::vector<float>& combined = m_JoystickAxes[0];
        combined.resize(columns, 0.0f);
        for (size_t column = 0; column < combined.size(); ++column)
        {
            float largest = 0.0f;
            for (size_t row = 1; row < m_JoystickAxes.size(); ++row)
                if (column < m_JoystickAxes[row].size() && std::fabs(m_JoystickAxes[row][column]) > std::fabs(largest))
                    largest = m_JoystickAxes[row][column];
            combined[column] = largest;
        }
    }
}

namespace
{
struct DefaultAxis
{
    const char* name;
    const char* positive;
    const char* negative;
    const char* altPositive;
    const char* altNegative;
    int32_t type;
    int32_t axis;
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;
};

// A name can appear twice, once bound to keys and once to a joystick; GetAxis then takes whichever
// has the larger magnitude. Rows with type 0 are the ones with button names.
const DefaultAxis kDefaultAxes[] = {
    {"Horizontal", "right", "left", "d", "a", 0, 0, 3.0f, 0.001f, 3.0f, true, false},
    {"Vertical", "up", "down", "w", "s", 0, 0, 3.0f, 0.001f, 3.0f, true, false},
    {"Fire1", "left ctrl", "", "mouse 0", "", 0, 0, 1000.0f, 0.001f, 1000.0f, false, false},
    {"Fire2", "left alt", "", "mouse 1", "", 0, 0, 1000.0f, 0.001f, 1000.0f, false, false},
    {"Fire3", "left shift", "", "mouse 2", "", 0, 0, 1000.0f, 0.001f, 1000.0f, false, false},
    {"Jump", "space", "", "", "", 0, 0, 1000.0f, 0.001f, 1000.0f, false, false},
    {"Mouse X", "", "", "", "", 1, 0, 0.0f, 0.0f, 0.1f, false, false},
    {"Mouse Y", "", "", "", "", 1, 1, 0.0f, 0.0f, 0.1f, false, false},
    {"Mouse ScrollWheel", "", "", "", "", 1, 2, 0.0f, 0.0f, 0.1f, false, false},
    {"Horizontal", "", "", "", "", 2, 0, 0.0f, 0.19f, 1.0f, false, false},
    {"Vertical", "", "", "", "", 2, 1, 0.0f, 0.19f, 1.0f, false, true},
    {"Fire1", "joystick button 0", "", "", "", 0, 0, 1000.0f, 0.001f, 1000.0f, false, false},
    {"Fire2", "joystick button 1", "", "", "", 0, 0, 1000.0f, 0.001f, 1000.0f, false, false},
    {"Fire3", "joystick button 2", "", "", "", 0, 0, 1000.0f, 0.001f, 1000.0f, false, false},
    {"Jump", "joystick button 3", "", "", "", 0, 0, 1000.0f, 0.001f, 1000.0f, false, false},
};

// Kept apart from the main table because stored data of version 1 lacks just these rows, and
// TransferFields adds them alone.
const DefaultAxis kSubmitCancelAxes[] = {
    {"Submit", "return", "", "joystick button 0", "", 0, 0, 1000.0f, 0.001f, 1000.0f, false, false},
    {"Submit", "enter", "", "space", "", 0, 0, 1000.0f, 0.001f, 1000.0f, false, false},
    {"Cancel", "escape", "", "joystick button 1", "", 0, 0, 1000.0f, 0.001f, 1000.0f, false, false},
};

InputAxis MakeAxis(const DefaultAxis& row)
{
    InputAxis axis(row.name);
    // A name that KeyCodeFromName doesn't know gives 0, the same as an empty one. "mouse 0"
    // becomes 323 and "joystick button 1" becomes 331.
    axis.positiveButton = KeyCodeFromName(row.positive);
    axis.negativeButton = KeyCodeFromName(row.negative);
    axis.altPositiveButton = KeyCodeFromName(row.altPositive);
    axis.altNegativeButton = KeyCodeFromName(row.altNegative);
    axis.type = row.type;
    axis.axis = row.axis;
    axis.gravity = row.gravity;
    axis.dead = row.dead;
    axis.sensitivity = row.sensitivity;
    axis.snap = row.snap;
    axis.invert = row.invert;
    return axis;
}
} // namespace

void InputManager::MakeDefaultAxes()
{
    for (const DefaultAxis& row : kDefaultAxes)
        m_Axes.push_back(MakeAxis(row));
    AddSubmitCancelAxes();
}

void InputManager::AddSubmitCancelAxes()
{
    for (const DefaultAxis& row : kSubmitCancelAxes)
        m_Axes.push_back(MakeAxis(row));
}

template <class TransferFunction> void InputManager::TransferFields(TransferFunction& transfer)
{
    GlobalGameManager::TransferFields(transfer);
    transfer.SetVersion(2);
    bool beforeSubmitCancel = false;
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        beforeSubmitCancel = transfer.IsVersionAtMost(1);
    transfer.Transfer(m_Axes, "m_Axes");
    transfer.Align();
    // Done only after m_Axes has been transferred, so the three axes land behind the stored ones.
    if (beforeSubmitCancel)
        AddSubmitCancelAxes();
}
IMPLEMENT_OBJECT_TRANSFER(InputManager)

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
        // The magnitudes are compared but the signed value is kept: 0.4 from a key axis and -1
        // from a stick give -1.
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
    // Only key axes have a raw value of their own; movement and joystick axes report their value.
    return LargestMagnitude(m_Axes, name, [](const InputAxis& axis) {
        return axis.type == InputAxis::kKeyOrMouseButton ? axis.GetRawValue() : axis.GetValue();
    });
}

bool InputManager::GetButtonDown(const core::string& name) const
{
    const uint32_t hash = InputAxis::HashName(name);
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.GetNameHash() != hash || axis.GetName() != name)
            continue;
        if (axis.type != InputAxis::kKeyOrMouseButton)
            continue;
        // Reads the key bits and not the axis values, so the answer needs no UpdateAxes call and
        // holds until the transitions are cleared.
        if (GetKey(kKeysWentDown, axis.positiveButton) || GetKey(kKeysWentDown, axis.negativeButton) ||
            GetKey(kKeysWentDown, axis.altPositiveButton) || GetKey(kKeysWentDown, axis.altNegativeButton))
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

namespace
{
InputKeyEventHook s_NewInputKeyboard = nullptr;
} // namespace

void SetNewInputKeyboardHook(InputKeyEventHook hook)
{
    s_NewInputKeyboard = hook;
}

void InputManagerKeyEvent(int32_t code, bool down)
{
    // Runs before the null test, so the new input system gets keys even while there is no
    // InputManager.
    if (s_NewInputKeyboard != nullptr)
        s_NewInputKeyboard(code, down);
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    input->SetKeyState(code, down);
    GUIEvent event;
    event.m_Type = down ? 4 : 5;
    event.m_KeyCode = code;
    // Only codes 1 to 127 give the event a character here. Return, code 13, has a name longer than
    // one letter, so its character is the code itself.
    if (code >= 1 && code <= 127)
    {
        const char* name = KeyNameFromCode(code);
        event.m_Character = name[0] != '\0' && name[1] == '\0' ? static_cast<uint8_t>(name[0]) : code;
        // Not tied to the held bit: a repeated down adds its character again, though SetKeyState
        // reports no new transition.
        if (down)
            input->AppendInputString(static_cast<char>(code));
    }
    GetCurrentEventState().Push(event);
}

void InputManagerJoystickAxis(int32_t row, int32_t column, float value)
{
    // SetJoystickAxisValue grows its rows to fit the index it gets, so these bounds keep calls
    // made here to 17 rows of 28 values.
    constexpr int32_t kRows = 17;
    constexpr int32_t kColumns = 28;
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr || row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return;
    input->SetJoystickAxisValue(row, column, value);
}
