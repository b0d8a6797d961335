/*
 * Stands in for the text renderer: glyph positions come from fixed arithmetic, so tests can
 * predict them. RefreshLabel passes the editor's label text through LayoutOf and hands the result
 * back, while Record stores each event as name:text, with the text flattened by InputFieldUtf8.
 */
#include "Tests/Typeset/InputFieldFakeHost.h"

void FakeInputFieldHost::RefreshLabel()
{
    if (editor == nullptr)
        return;
    // The layout is set before the notification, so the editor already holds it when it is told
    // that the text was regenerated.
    editor->SetLayout(LayoutOf(editor->LabelText()));
    editor->OnTextRegenerated();
}

InputFieldLayout FakeInputFieldHost::LayoutOf(const std::u16string& label)
{
    InputFieldLayout layout;
    float x = 0.0f;
    int32_t line = 0;
    int32_t lineStart = 0;
    int32_t wordStart = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(label.size()); ++i)
    {
        const char16_t c = label[i];
        const float baseline = -12.0f * static_cast<float>(line);
        const float width = c == InputFieldEditor::kTerminator ? 0.0f : 10.0f;
        InputFieldLayout::Character ch;
        ch.sourceIndex = i;
        ch.code = c;
        ch.line = line;
        ch.origin = x;
        ch.advance = x + width;
        ch.ascender = baseline + 8.0f;
        ch.descender = baseline - 2.0f;
        ch.visible = c > ' ' && c != InputFieldEditor::kTerminator;
        layout.characters.push_back(ch);
        x += width;
        const bool wordCharacter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (wordCharacter && wordStart < 0)
            wordStart = i;
        // A word closes at the first non-letter after it, and its last index is inclusive: "ab\nc"
        // records the word 0 to 1.
        if (!wordCharacter && wordStart >= 0)
        {
            layout.words.push_back(InputFieldLayout::Word{wordStart, i - 1});
            wordStart = -1;
        }
        // The line feed belongs to the line it ends. In "ab\nc" the lines span 0 to 2 and 3 to 3,
        // the second with baseline -12. An empty label has no lines.
        if (c == '\n' || i + 1 == static_cast<int32_t>(label.size()))
        {
            layout.lines.push_back(InputFieldLayout::Line{lineStart, i, baseline + 8.0f, baseline, baseline - 2.0f});
            ++line;
            lineStart = i + 1;
            x = 0.0f;
        }
    }
    return layout;
}

void FakeInputFieldHost::Record(const char* name, const std::u16string& text)
{
    events.push_back(std::string(name) + ":" + InputFieldUtf8(text));
}

std::string InputFieldUtf8(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}
