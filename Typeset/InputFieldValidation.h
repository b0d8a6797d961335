#pragma once
#include <cstdint>
#include <string>
#include "Typeset/InputFieldTypes.h"

// What one character check reads besides the text: the selection ends (a '-' may replace a selected
// start) and, for the pattern mode, the match of the pattern on the one-character string.
struct InputFieldCheck
{
    int32_t anchor = 0;
    int32_t focus = 0;
    bool (*matchesPattern)(void* context, char16_t ch) = nullptr;
    void* context = nullptr;
};

// The built-in rules of modes Digit to EmailAddress: the character to insert at pos, or 0. None
// and CustomValidator answer ch; the caller routes the custom validator itself.
char16_t ValidateInputCharacter(int32_t validation, const std::u16string& text, int32_t pos, char16_t ch,
                                const InputFieldCheck& check);
// Beside letters, digits, '@' and '.'; fixed once for every field.
extern const char16_t kInputFieldEmailSpecials[];
