#pragma once
#include <cstdint>
#include <string>
#include "Typeset/InputFieldHost.h"

struct Typeset_TYP_InputField;
struct VuruzEngine_TouchScreenKeyboard;

// The editing rules' world as the running engine answers it: the application's platform, the GUI
// copy buffer, the input's composition string, the label's font, the field's pattern and events, and
// the label text. The on-screen keyboard is the engine's keyboard object behind the nested adapter.
class InputFieldEngineHost : public InputFieldHost
{
public:
    class Keyboard : public InputFieldKeyboard
    {
    public:
        void Attach(VuruzEngine_TouchScreenKeyboard* keyboard) { m_Keyboard = keyboard; }
        std::u16string Text() const override;
        void SetText(const std::u16string& text) override;
        bool Active() const override;
        void SetActive(bool active) override;
        int32_t Status() const override;
        VuruzEngine_TouchScreenKeyboard* Engine() const { return m_Keyboard; }

    private:
        VuruzEngine_TouchScreenKeyboard* m_Keyboard = nullptr;
    };

    explicit InputFieldEngineHost(Typeset_TYP_InputField* field) : m_Field(field) {}

    int32_t Platform() const override;
    bool IsMobilePlatform() const override;
    std::u16string Clipboard() const override;
    void SetClipboard(const std::u16string& text) override;
    std::u16string CompositionString() const override;
    bool HasGlyph(char16_t ch) const override;
    bool MatchesPattern(char16_t ch) override;
    bool HasCustomValidator() const override;
    char16_t CustomValidate(std::u16string& text, int32_t& pos, char16_t ch) override;

    void ValueChanged(const std::u16string& text) override;
    void Submit(const std::u16string& text) override;
    void EndEdit(const std::u16string& text) override;
    void Deselected(const std::u16string& text) override;
    void TextSelected(const std::u16string& text, int32_t start, int32_t end) override;
    void SelectionEnded(const std::u16string& text, int32_t start, int32_t end) override;
    void RefreshLabel() override;
    void TextReplaced() override;
    void PageScrolled(bool up) override;
    void EditingEnded(bool reset, bool interactable) override;
    // The editor's view of the engine keyboard the field opened.
    InputFieldKeyboard* KeyboardFor(VuruzEngine_TouchScreenKeyboard* keyboard)
    {
        m_Keyboard.Attach(keyboard);
        return &m_Keyboard;
    }

private:
    // Writes the editor's text into the field when a change went unheard; runs before every call
    // that may run other code, so none of it sees an old text.
    void StoreText();

    Typeset_TYP_InputField* m_Field;
    Keyboard m_Keyboard;
    bool m_StoredTextStale = false;
};
