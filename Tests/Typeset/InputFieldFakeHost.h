#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Typeset/InputFieldEditor.h"
#include "Typeset/InputFieldHost.h"

// A host whose label lays out at once: every character 10 wide (the terminator 0), lines 12 apart
// with ascender 8 and descender -2 about the baseline, a line feed ending its line. Events are
// recorded by name.
class FakeInputFieldHost : public InputFieldHost
{
public:
    int32_t platform = 0;
    std::u16string clipboard = u"<none>";
    std::u16string composition;
    std::vector<std::string> events;
    InputFieldEditor* editor = nullptr;

    int32_t Platform() const override { return platform; }
    bool IsMobilePlatform() const override { return platform == 8; }
    std::u16string Clipboard() const override { return clipboard; }
    void SetClipboard(const std::u16string& text) override { clipboard = text; }
    std::u16string CompositionString() const override { return composition; }
    bool HasGlyph(char16_t ch) const override { return ch >= ' ' && ch < 0x7F; }
    bool MatchesPattern(char16_t ch) override { return ch >= 'a' && ch <= 'f'; }
    void ValueChanged(const std::u16string& text) override { Record("changed", text); }
    void Submit(const std::u16string& text) override { Record("submit", text); }
    void EndEdit(const std::u16string& text) override { Record("endEdit", text); }
    void Deselected(const std::u16string& text) override { Record("deselect", text); }
    void TextSelected(const std::u16string& text, int32_t, int32_t) override { Record("selected", text); }
    void SelectionEnded(const std::u16string& text, int32_t, int32_t) override { Record("selectionEnded", text); }
    void RefreshLabel() override;

    static InputFieldLayout LayoutOf(const std::u16string& label);

private:
    void Record(const char* name, const std::u16string& text);
};

class FakeKeyboard : public InputFieldKeyboard
{
public:
    std::u16string text;
    bool active = true;
    int32_t status = 0;
    std::u16string Text() const override { return text; }
    void SetText(const std::u16string& value) override { text = value; }
    bool Active() const override { return active; }
    void SetActive(bool value) override { active = value; }
    int32_t Status() const override { return status; }
};

// ASCII as is, anything else '?': enough for the recorded events.
std::string InputFieldUtf8(const std::u16string& text);
