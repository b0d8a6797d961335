#pragma once
#include <bitset>
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Input/InputAxis.h"
#include "Runtime/Input/InputAxisSource.h"
#include "Runtime/Utilities/CoreString.h"

// The legacy input manager: one row of axis values per joystick, the mouse movement, the key bit
// sets the platform layer fills, the named axes, and the pointer and text-composition state the
// scripting API reads. Main thread only.
class InputManager : public GlobalGameManager, public InputAxisSource
{
public:
    // Key codes 0 to 669; the mouse buttons 0 to 6 are the key codes 323 to 329.
    static constexpr int32_t kKeyCount = 670;
    static constexpr int32_t kMouseButtonKeyCode = 323;
    static constexpr int32_t kMouseButtonCount = 7;
    enum KeySet : int32_t
    {
        kKeysHeld = 0,
        kKeysWentDown = 1,
        kKeysWentUp = 2,
        kKeySetCount = 3,
    };

    InputManager(MemLabelId label, ObjectCreationMode mode);
    ~InputManager() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()
    // The default axes again, composition text released.
    void Reset() override;
    void CheckConsistency() override;

    // 0 outside the known joysticks or their axes.
    float GetJoystickAxisValue(int32_t joystick, int32_t axis) const override;
    // Grows the rows as needed; negative indices are ignored.
    void SetJoystickAxisValue(int32_t joystick, int32_t axis, float value);

    float GetMouseDelta(int32_t element) const override;
    void SetMouseDelta(int32_t element, float value);

    // Held or went down this frame.
    bool IsKeyDown(int32_t key) const override;
    // One of the KeySet values; keys or sets outside the ranges are ignored.
    void SetKey(int32_t set, int32_t key, bool down);
    // False outside the ranges.
    bool GetKey(int32_t set, int32_t key) const;
    // The frame is over: what went down or up is no longer news.
    void ClearKeyTransitions();
    // A key from the platform: a down sets went-down only when the key was not held, an up sets
    // went-up only when it was, so repeats report one transition.
    void SetKeyState(int32_t key, bool down);
    // The end of the frame: transitions, mouse and scroll movement and the typed text cleared.
    void ClearFrameKeys();
    // Every axis value, key set, joystick value and movement back to 0; the mouse stays where it is.
    void ResetInputAxes();
    // Row 0 of the joysticks from the others, then every axis from the keys, mouse and joysticks.
    void UpdateAxes(float dt);
    // Row 0 of the joysticks: per column, the value of largest magnitude among the other rows.
    void CombineJoystickAxes();
    // The eighteen axes a new project starts with.
    void MakeDefaultAxes();
    // "Submit", "Submit" and "Cancel", which data from before they existed lacks.
    void AddSubmitCancelAxes();

    // Text typed this frame (key downs of codes 1..127).
    const core::string& GetInputString() const { return m_InputString; }
    void AppendInputString(char c) { m_InputString.append(&c, 1); }
    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool input) { m_TextFieldInput = input; }
    bool GetSimulateMouseWithTouches() const { return m_SimulateMouseWithTouches; }
    void SetSimulateMouseWithTouches(bool simulate) { m_SimulateMouseWithTouches = simulate; }

    // The named axes; several may share a name (a key and a joystick binding of one control).
    void AddAxis(const InputAxis& axis) { m_Axes.push_back(axis); }
    std::vector<InputAxis>& GetAxes() { return m_Axes; }
    // The value with the largest magnitude among the axes of that name (the first on a tie); 0 when
    // none has the name.
    float GetAxis(const core::string& name) const;
    float GetAxisRaw(const core::string& name) const;
    // Any of the four buttons of a key axis of that name went down this frame.
    bool GetButtonDown(const core::string& name) const;

    void SetMousePosition(float x, float y)
    {
        m_MousePosition[0] = x;
        m_MousePosition[1] = y;
    }
    float GetMousePosition(int32_t element) const { return element == 0 ? m_MousePosition[0] : m_MousePosition[1]; }
    void SetMouseScrollDelta(float x, float y)
    {
        m_ScrollDelta[0] = x;
        m_ScrollDelta[1] = y;
    }
    float GetMouseScrollDelta(int32_t element) const { return element == 0 ? m_ScrollDelta[0] : m_ScrollDelta[1]; }

    int32_t GetIMECompositionMode() const { return m_IMECompositionMode; }
    void SetIMECompositionMode(int32_t mode) { m_IMECompositionMode = mode; }
    const core::string& GetCompositionString() const { return m_CompositionString; }
    void SetCompositionString(const core::string& text) { m_CompositionString = text; }
    float GetCompositionCursorPos(int32_t element) const
    {
        return element == 0 ? m_CompositionCursorPos[0] : m_CompositionCursorPos[1];
    }
    void SetCompositionCursorPos(float x, float y)
    {
        m_CompositionCursorPos[0] = x;
        m_CompositionCursorPos[1] = y;
    }

    // The quit request the shell reads each frame: both flags raised and the process's exit code.
    void QuitApplication(int32_t exitCode)
    {
        m_QuitRequested = 1;
        m_ShouldQuit = 1;
        m_QuitCode = exitCode;
    }
    // A quit a script refused: nothing is left for the shell to act on.
    void CancelQuit()
    {
        m_QuitRequested = 0;
        m_ShouldQuit = 0;
        m_QuitCode = 0;
    }
    bool GetQuitRequested() const { return m_QuitRequested != 0; }
    bool GetShouldQuit() const { return m_ShouldQuit != 0; }
    int32_t GetQuitCode() const { return m_QuitCode; }

private:
    std::vector<std::vector<float>> m_JoystickAxes;
    float m_MouseDelta[4];
    std::bitset<kKeyCount> m_Keys[kKeySetCount];
    std::vector<InputAxis> m_Axes;
    float m_MousePosition[2];
    float m_ScrollDelta[2];
    int32_t m_IMECompositionMode;
    core::string m_CompositionString;
    float m_CompositionCursorPos[2];
    uint8_t m_QuitRequested;
    uint8_t m_ShouldQuit;
    int32_t m_QuitCode;
    core::string m_InputString;
    bool m_TextFieldInput;
    bool m_SimulateMouseWithTouches;
};

// The manager in context slot 1.
InputManager& GetInputManager();
InputManager* GetInputManagerPtr();

// A key from the shell: the key sets, an immediate-mode key event for display 0, and the typed
// text for codes 1..127.
void InputManagerKeyEvent(int32_t code, bool down);
// The new input system's keyboard sees every shell key first; its backend installs itself here.
typedef void (*InputKeyEventHook)(int32_t code, bool down);
void SetNewInputKeyboardHook(InputKeyEventHook hook);
// Rows 0..16 and columns 0..27; anything else is ignored.
void InputManagerJoystickAxis(int32_t row, int32_t column, float value);
