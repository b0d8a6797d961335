#pragma once
#include <cstdint>
#include <string>
#include "Platform/UIKit/UIGeometry.h"

class TextField;
class TextInput;
class TextView;
class Toolbar;
class View;
struct Notification;

// The parameters of one keyboard request, in platform values.
struct KeyboardParams
{
    std::string text;
    std::string placeholder;
    int64_t keyboardType = 0;
    int64_t autocorrectionType = 0;
    int64_t appearance = 0;
    bool multiline = false;
    bool secure = false;
    int32_t characterLimit = 0;
};

// What the keyboard needs from the shell above it: the view its edit view goes into, the touch
// input's view registry (its toolbars are not game touches) and the screen density.
struct KeyboardShellServices
{
    View* (*gameView)() = nullptr;
    void (*setViewTouchProcessing)(View* view, int32_t mode) = nullptr;
    float (*screenDPI)() = nullptr;
};
void SetKeyboardShellServices(const KeyboardShellServices& services);

// The shell's one on-screen keyboard: an off-screen text field in a Done/Cancel toolbar (single
// line) or a text view with that toolbar as its accessory (multi-line), shown above the system
// keyboard in the game view; its text, the character limit, the status, the selection and the area
// the keyboard covers. Positions and lengths count characters. Created by Initialize at launch or
// by Instance on first use. Main thread only.
class KeyboardDelegate
{
public:
    enum Status : int32_t
    {
        kVisible = 0,
        kDone = 1,
        kCancelled = 2,
        kLostFocus = 3,
    };

    // A second call reports the misuse and creates nothing.
    static void Initialize();
    static KeyboardDelegate& Instance();
    static KeyboardDelegate* Existing();
    // Back to a shell that never had a keyboard: the player's clean-up and tests.
    static void Destroy();
    // An interface rotation: the system hides and re-shows the keyboard meanwhile.
    static void StartReorientation();
    static void FinishReorientation();

    ~KeyboardDelegate();
    KeyboardDelegate(const KeyboardDelegate&) = delete;
    KeyboardDelegate& operator=(const KeyboardDelegate&) = delete;

    void SetKeyboardParams(const KeyboardParams& params);
    const KeyboardParams& GetCachedParams() const { return m_Cached; }
    void Show();
    // A moment later, so that reopening in the same frame does not flicker.
    void Hide();
    bool IsEditViewShown() const;

    // The toolbar's Done, the return key or the end of editing; then hidden.
    void TextInputDone();
    // Always wins over the other statuses.
    void TextInputCancel();
    // The engine hid or deactivated the keyboard.
    void TextInputLostFocus();

    // After a cancel, the text at opening.
    std::string GetText() const;
    void SetText(const std::string& text);
    // The platform's question before an edit replaces the characters [location, location + length):
    // true lets it happen; false when it was refused or applied here cut to the limit.
    bool ShouldChangeCharacters(int32_t location, int32_t length, const std::string& replacement);

    void QuerySelection(int32_t& location, int32_t& length) const;
    void AssignSelection(int32_t location, int32_t length);
    // The keyboard's rectangle in the game view, with the edit view when that shows; zero when hidden.
    CGRect QueryArea() const;

    bool IsActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }
    int32_t GetStatus() const { return m_Status; }
    int32_t GetCharacterLimit() const { return m_CharacterLimit; }
    void SetCharacterLimit(int32_t limit) { m_CharacterLimit = limit; }
    // Kept for the next request too; only keyboards with a return key hide their input.
    void SetInputHidden(bool hidden);
    bool IsInputHidden() const { return m_InputHidden; }
    bool IsRotating() const { return m_Rotating; }

    TextField* GetTextField() const { return m_TextField; }
    TextView* GetTextView() const { return m_TextView; }
    Toolbar* GetFieldToolbar() const { return m_FieldToolbar; }
    Toolbar* GetViewToolbar() const { return m_ViewToolbar; }
    TextInput* GetInputView() const { return m_InputView; }
    View* GetEditView() const { return m_EditView; }

private:
    KeyboardDelegate();
    Toolbar* CreateToolbar(View* view);
    void ShowUI();
    void HideUI();
    void HideUIDelayed();
    void CancelDelayedHide();
    void SystemHideKeyboard();
    void UpdateInputHidden();
    void PositionInput(const CGRect& keyboard, double x, double y);
    bool KeyboardFrameInGameView(const Notification& notification, CGRect& frame) const;
    void KeyboardWillShow(const Notification& notification);
    void KeyboardDidChangeFrame(const Notification& notification);

    TextView* m_TextView = nullptr;
    Toolbar* m_ViewToolbar = nullptr;
    TextField* m_TextField = nullptr;
    Toolbar* m_FieldToolbar = nullptr;
    TextInput* m_InputView = nullptr;
    View* m_EditView = nullptr;
    KeyboardParams m_Cached;
    CGRect m_Area;
    std::string m_InitialText;
    uint64_t m_PendingHide = 0;
    bool m_Multiline = false;
    bool m_InputHidden = false;
    bool m_Active = false;
    bool m_Rotating = false;
    int32_t m_Status = kVisible;
    int32_t m_CharacterLimit = 0;
};
