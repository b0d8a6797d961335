#pragma once
#include <cstdint>
#include <string>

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

// The shell's one on-screen keyboard: an edit view shown above the system keyboard, its text, the
// character limit, the status and the selection. Positions and lengths count characters (code
// points of the UTF-8 text). Created by Initialize at launch or by Instance on first use. Main
// thread only.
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
    // Tests: back to a shell that never had a keyboard.
    static void Destroy();

    void SetKeyboardParams(const KeyboardParams& params);
    const KeyboardParams& GetCachedParams() const { return m_Cached; }
    void Show();
    void Hide();
    bool IsEditViewShown() const { return m_EditViewShown; }

    // The toolbar's Done or the return key; then hidden.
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

    bool IsActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }
    int32_t GetStatus() const { return m_Status; }
    int32_t GetCharacterLimit() const { return m_CharacterLimit; }
    void SetCharacterLimit(int32_t limit) { m_CharacterLimit = limit; }
    // Kept for the next request too; only keyboards with a return key hide their input.
    void SetInputHidden(bool hidden);
    bool IsInputHidden() const { return m_InputHidden; }

private:
    KeyboardDelegate() = default;
    void UpdateInputHidden();

    KeyboardParams m_Cached;
    std::string m_Text;
    std::string m_InitialText;
    int32_t m_SelectionLocation = 0;
    int32_t m_SelectionLength = 0;
    bool m_Multiline = false;
    bool m_InputHidden = false;
    bool m_Active = false;
    bool m_EditViewShown = false;
    int32_t m_Status = kVisible;
    int32_t m_CharacterLimit = 0;
};
