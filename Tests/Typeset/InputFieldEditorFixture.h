#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Tests/Typeset/InputFieldFakeHost.h"

class InputFieldEditorTest : public ::testing::Test
{
protected:
    InputFieldEditorTest() : editor(host) { host.editor = &editor; }
    // Text stored, laid out and being edited with the caret at the given string index.
    void Editing(const std::u16string& text, int32_t caret);
    void Key(int32_t keyCode, char16_t character = 0, int32_t modifiers = 0);
    static std::string Utf8(const std::u16string& text) { return InputFieldUtf8(text); }

    FakeInputFieldHost host;
    InputFieldEditor editor;
};
