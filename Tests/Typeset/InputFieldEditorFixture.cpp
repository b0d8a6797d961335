/*
 * Puts the editor into a known edit, with its text laid out and the event log empty, and sends it
 * single key presses.
 */
#include "Tests/Typeset/InputFieldEditorFixture.h"

void InputFieldEditorTest::Editing(const std::u16string& text, int32_t caret)
{
    editor.m_SelectAllOnFocus = false;
    editor.SetText(text);
    editor.BeginEditing(nullptr);
    editor.SetStringAnchor(caret);
    editor.SetStringFocus(caret);
    host.RefreshLabel();
    // Events raised while setting up must not show in a test's expected list.
    host.events.clear();
}

void InputFieldEditorTest::Key(int32_t keyCode, char16_t character, int32_t modifiers)
{
    editor.ProcessKeys({InputFieldEditor::KeyEvent{keyCode, character, modifiers, false}});
}
