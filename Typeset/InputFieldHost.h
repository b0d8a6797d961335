#pragma once
#include <cstdint>
#include <string>

// What the editing rules ask of the world around the field: the platform, the system clipboard, the
// IME composition, the font's glyphs, the pattern and custom checks, the events and the label. The
// component answers through the engine; tests and the fuzz target answer with plain values.
class InputFieldHost
{
public:
    virtual ~InputFieldHost() = default;
    // Application.platform's code; 8 edits through the on-screen keyboard.
    virtual int32_t Platform() const = 0;
    virtual bool IsMobilePlatform() const = 0;
    virtual std::u16string Clipboard() const = 0;
    virtual void SetClipboard(const std::u16string& text) = 0;
    virtual std::u16string CompositionString() const = 0;
    // The font asset or its fallbacks hold a glyph for ch.
    virtual bool HasGlyph(char16_t ch) const = 0;
    virtual bool MatchesPattern(char16_t ch) = 0;
    // The custom validator asset: may rewrite text and pos; 0 refuses. False without a validator.
    virtual bool HasCustomValidator() const { return false; }
    virtual char16_t CustomValidate(std::u16string&, int32_t&, char16_t ch) { return ch; }
    // The script's validate callback; false when none is set.
    virtual bool HasValidateCallback() const { return false; }
    virtual char16_t ValidateCallback(const std::u16string&, int32_t, char16_t ch) { return ch; }

    virtual void ValueChanged(const std::u16string& text) = 0;
    virtual void Submit(const std::u16string& text) = 0;
    virtual void EndEdit(const std::u16string&) {}
    virtual void Deselected(const std::u16string&) {}
    virtual void TextSelected(const std::u16string&, int32_t, int32_t) {}
    virtual void SelectionEnded(const std::u16string&, int32_t, int32_t) {}
    // The label shows the text again (RefreshLabel).
    virtual void RefreshLabel() = 0;
    // A page move in a multi-line field: the text scrolls by a viewport.
    virtual void PageScrolled(bool /*up*/) {}
    // A script's text replaced the old one (before its value-changed event): the view scrolls back.
    virtual void TextReplaced() {}
    // An edit has ended (its events are out when the field was interactable); reset says the
    // indices went back to 0.
    virtual void EditingEnded(bool /*reset*/, bool /*interactable*/) {}
};

// The platform's on-screen keyboard as the field sees it: its own copy of the text, an active flag
// and a status (TYP_KeyboardStatus).
class InputFieldKeyboard
{
public:
    virtual ~InputFieldKeyboard() = default;
    virtual std::u16string Text() const = 0;
    virtual void SetText(const std::u16string& text) = 0;
    virtual bool Active() const = 0;
    virtual void SetActive(bool active) = 0;
    virtual int32_t Status() const = 0;
};
