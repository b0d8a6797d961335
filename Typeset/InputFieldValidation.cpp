/*
 * Decides, for one typed character, whether it goes into the text as it is, goes in with its case
 * changed, or is refused with 0. The entry point finds the neighbouring characters and hands over
 * to the rule of the chosen mode. The rules keep no state and never change the text, so the caller
 * does the insertion.
 */
#include "Typeset/InputFieldValidation.h"
#include <algorithm>
#include "Platform/VO2ROD/CorlibChar.h"

const char16_t kInputFieldEmailSpecials[] = u"!#$%&'*+-/=?^_`{|}~";

namespace
{
bool IsDigit(char16_t c)
{
    return c >= '0' && c <= '9';
}

bool IsAsciiAlphanumeric(char16_t c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool Holds(const std::u16string& text, char16_t c)
{
    return text.find(c) != std::u16string::npos;
}

bool SpaceOrApostrophe(char16_t c)
{
    return c == ' ' || c == '\'';
}

char16_t Number(int32_t validation, const std::u16string& text, int32_t pos, char16_t ch, const InputFieldCheck& check)
{
    // Nothing may go in front of a leading minus: for "-5" at position 0 every character is
    // refused, digits included.
    if (pos == 0 && !text.empty() && text[0] == '-')
        return 0;
    if (IsDigit(ch))
        return ch;
    // A selection end at 0 also admits the minus, since typing over that selection puts it at the
    // start.
    if (ch == '-' && (pos == 0 || check.anchor == 0 || check.focus == 0))
        return ch;
    if (ch == '.' && validation == kTYPValidationDecimal && !Holds(text, '.'))
        return ch;
    return 0;
}

char16_t Name(const std::u16string& text, char16_t here, char16_t next, char16_t ch)
{
    if (Char_IsLetter(ch))
    {
        // After a space 'd' becomes 'D', while inside a word 'B' becomes 'b'. After an apostrophe
        // either case stays as typed.
        if (Char_IsLower(ch) && here == ' ')
            return Char_ToUpper(ch);
        if (!Char_IsUpper(ch))
            return ch;
        return SpaceOrApostrophe(here) ? ch : Char_ToLower(ch);
    }
    if (ch == ' ')
        return !SpaceOrApostrophe(here) && !SpaceOrApostrophe(next) ? ch : 0;
    // One apostrophe is allowed in the whole text, so "O'Neil" takes no second one wherever it is
    // typed.
    if (ch == '\'')
        return !SpaceOrApostrophe(here) && next != '\'' && !Holds(text, '\'') ? ch : 0;
    return 0;
}

char16_t Email(const std::u16string& text, char16_t here, char16_t next, char16_t ch)
{
    if (IsAsciiAlphanumeric(ch))
        return ch;
    if (ch == '@')
        return Holds(text, '@') ? 0 : ch;
    for (const char16_t* special = kInputFieldEmailSpecials; *special != 0; ++special)
        if (ch == *special)
            return ch;
    // Refuses a dot beside a dot: at the end of "a." both neighbours read as '.', so the result is
    // 0.
    if (ch == '.')
        return here != '.' && next != '.' ? ch : 0;
    return 0;
}
} // namespace

char16_t ValidateInputCharacter(int32_t validation, const std::u16string& text, int32_t pos, char16_t ch,
                                const InputFieldCheck& check)
{
    if (validation == kTYPValidationNone || validation == kTYPValidationCustomValidator)
        return ch;
    // The neighbours both word rules look at; an empty text reads as a space before a line end.
    char16_t here = ' ';
    char16_t next = '\n';
    if (!text.empty())
    {
        const int32_t last = static_cast<int32_t>(text.size()) - 1;
        // Both positions are clamped to the text, so at the end of "ab" (position 2) here and next
        // are both 'b'.
        here = text[std::max(0, std::min(pos, last))];
        next = text[std::max(0, std::min(pos + 1, last))];
    }
    switch (validation)
    {
        case kTYPValidationDigit:
            return IsDigit(ch) ? ch : 0;
        case kTYPValidationInteger:
        case kTYPValidationDecimal:
            return Number(validation, text, pos, ch, check);
        case kTYPValidationAlphanumeric:
            return IsAsciiAlphanumeric(ch) ? ch : 0;
        case kTYPValidationName:
            return Name(text, here, next, ch);
        case kTYPValidationRegex:
            // Without a matcher the pattern mode refuses everything.
            return check.matchesPattern != nullptr && check.matchesPattern(check.context, ch) ? ch : 0;
        case kTYPValidationEmailAddress:
            return Email(text, here, next, ch);
        default:
            return 0;
    }
}
