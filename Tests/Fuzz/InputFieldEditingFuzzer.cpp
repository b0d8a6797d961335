// Drives the Typeset input field's editing model with random keys, pastes and on-screen keyboard
// texts. Byte 0 picks the content type (0-9), byte 1 the character limit (0-15), byte 2 the line
// type; then each step takes one byte for its kind and a few more for its data: a key-down event
// (key, character, modifiers), a paste (length and UTF-16 units), a keyboard text on the keyboard
// platform, a select-all command, a move through the public moves, or a click on a word.
//
// Whatever the steps, the text never grows past the limit (text stored as a script would store it,
// by an inactive keyboard, is kept out of the inputs), every index stays inside the text or the
// label's layout, digits-only fields hold digits only, and keeping the caret in view gives finite offsets.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Tests/Typeset/InputFieldFakeHost.h"

namespace
{
class Input
{
public:
    Input(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool Empty() const { return m_Offset >= m_Size; }
    uint8_t Byte() { return m_Offset < m_Size ? m_Data[m_Offset++] : 0; }
    char16_t Unit()
    {
        const uint8_t low = Byte();
        // Mostly printable ASCII, now and then control and wider units.
        const uint8_t high = Byte();
        return high < 0xE0 ? static_cast<char16_t>(0x20 + low % 0x60) : static_cast<char16_t>((high << 8) | low);
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

// The events carry nothing the checks read; recording a copy of the text per change would make a
// long paste cost its length squared in the harness alone. Copies keep a short clipboard: copying
// and pasting the whole text doubles it, and a few hundred steps of that would outgrow any memory.
constexpr size_t kClipboardUnits = 64;

class QuietHost : public FakeInputFieldHost
{
public:
    void SetClipboard(const std::u16string& text) override { clipboard = text.substr(0, kClipboardUnits); }
    void ValueChanged(const std::u16string&) override {}
    void Submit(const std::u16string&) override {}
    void EndEdit(const std::u16string&) override {}
    void Deselected(const std::u16string&) override {}
    void TextSelected(const std::u16string&, int32_t, int32_t) override {}
    void SelectionEnded(const std::u16string&, int32_t, int32_t) override {}
};

const int32_t kKeys[] = {8, 13, 27, 97, 99, 118, 120, 127, 271, 273, 274, 275, 276, 278, 279, 280, 281, 0};

void Check(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

void CheckInvariants(const InputFieldEditor& editor, int32_t limit)
{
    const int32_t length = static_cast<int32_t>(editor.Text().size());
    if (limit > 0)
        Check(length <= limit, "limit");
    Check(editor.StringAnchor() >= 0 && editor.StringAnchor() <= length, "string anchor");
    Check(editor.StringFocus() >= 0 && editor.StringFocus() <= length, "string focus");
    const int32_t count = editor.Layout().CharacterCount();
    Check(editor.CaretAnchor() >= 0 && editor.CaretAnchor() <= std::max(0, count - 1), "caret anchor");
    Check(editor.CaretFocus() >= 0 && editor.CaretFocus() <= std::max(0, count - 1), "caret focus");
    if (editor.m_CharacterValidation == kTYPValidationDigit)
        for (char16_t c : editor.Text())
            Check(c >= '0' && c <= '9', "digits");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input input(data, size);
    QuietHost host;
    InputFieldEditor editor(host);
    host.editor = &editor;
    FakeKeyboard keyboard;
    editor.SetContentType(input.Byte() % 10);
    const int32_t limit = input.Byte() % 16;
    editor.SetCharacterLimit(limit);
    editor.SetLineType(input.Byte() % 3);
    editor.m_EditsRawString = (input.Byte() & 1) == 0;
    host.RefreshLabel();
    const InputFieldEditor::Viewport viewport{0.0f, 40.0f, -30.0f, 10.0f, 2.0f, 2.0f};
    float anchoredX = 0.0f;
    float anchoredY = 0.0f;
    for (int32_t step = 0; step < 256 && !input.Empty(); ++step)
    {
        if (!editor.IsEditing())
        {
            host.platform = (input.Byte() & 1) != 0 ? 8 : 2;
            keyboard = FakeKeyboard();
            keyboard.text = editor.Text();
            editor.BeginEditing(&keyboard);
        }
        switch (input.Byte() % 6)
        {
            case 0:
            {
                const int32_t key = kKeys[input.Byte() % (sizeof(kKeys) / sizeof(kKeys[0]))];
                const char16_t character = key != 0 ? static_cast<char16_t>(key < 128 ? key : 0) : input.Unit();
                editor.ProcessKeys({InputFieldEditor::KeyEvent{key, character, input.Byte() & 15, false}});
                break;
            }
            case 1:
            {
                std::u16string paste;
                for (uint8_t n = input.Byte() % 24; n > 0; --n)
                    paste.push_back(input.Unit());
                host.clipboard = paste;
                editor.ProcessKeys({InputFieldEditor::KeyEvent{118, u'v', host.platform == 2 ? 2 : 8, false}});
                break;
            }
            case 2:
            {
                std::u16string typed;
                for (uint8_t n = input.Byte() % 24; n > 0; --n)
                    typed.push_back(input.Unit());
                keyboard.status = input.Byte() % 4;
                keyboard.active = (input.Byte() & 7) != 0;
                // A keyboard that turns inactive hands over the text the last sync left it: what it
                // holds then is stored as it is, like any script's text.
                if (keyboard.active)
                    keyboard.text = typed;
                editor.SyncFromKeyboard();
                break;
            }
            case 3:
                editor.ProcessKeys({InputFieldEditor::KeyEvent{0, 0, 0, true}});
                break;
            case 4:
            {
                const bool shift = (input.Byte() & 1) != 0;
                switch (input.Byte() % 4)
                {
                    case 0:
                        editor.MoveToTextStart(shift);
                        break;
                    case 1:
                        editor.MoveToTextEnd(shift);
                        break;
                    case 2:
                        editor.MoveUp(shift, false);
                        break;
                    default:
                        editor.MoveDown(shift, false);
                        break;
                }
                break;
            }
            default:
                editor.SelectWordOrCharacter(static_cast<int8_t>(input.Byte()));
                host.RefreshLabel();
                break;
        }
        CheckInvariants(editor, limit);
        editor.CaretQuads();
        editor.SelectionQuads();
        editor.BuildGeometry();
        InputFieldEditor::ViewportTarget target;
        if (editor.TakeViewportTarget(target))
        {
            editor.KeepCaretInViewport(target.x, target.y, target.height, target.visible, viewport, anchoredX,
                                       anchoredY);
            Check(std::isfinite(anchoredX) && std::isfinite(anchoredY), "viewport keeping");
        }
        CheckInvariants(editor, limit);
    }
    return 0;
}
