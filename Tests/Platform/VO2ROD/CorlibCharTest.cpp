#include <gtest/gtest.h>
#include "Platform/VO2ROD/CorlibChar.h"

namespace
{
// Units of several scripts and kinds: classes and both simple case mappings.
TEST(CorlibChar, ClassesAndCaseMappingsFollowTheUnicodeTables)
{
    const struct
    {
        uint16_t unit;
        bool letter, upper, lower, digit;
        uint16_t toUpper, toLower;
    } cases[] = {
        {'A', true, true, false, false, 'A', 'a'},
        {'5', false, false, false, true, '5', '5'},
        {'_', false, false, false, false, '_', '_'},
        {0x00FF, true, false, true, false, 0x0178, 0x00FF},  // y with diaeresis: its capital is far away
        {0x0100, true, true, false, false, 0x0100, 0x0101},  // pairs that alternate upper, lower
        {0x0101, true, false, true, false, 0x0100, 0x0101},
        {0x0131, true, false, true, false, 'I', 0x0131},     // dotless i
        {0x01C5, true, false, false, false, 0x01C4, 0x01C6}, // title case: a letter, neither upper nor lower
        {0x10A0, true, true, false, false, 0x10A0, 0x2D00},  // Georgian capital
        {0x4E2D, true, false, false, false, 0x4E2D, 0x4E2D}, // an ideograph
        {0x0661, false, false, false, true, 0x0661, 0x0661}, // Arabic-Indic digit one
        {0xD83D, false, false, false, false, 0xD83D, 0xD83D}, // a high surrogate
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.unit);
        EXPECT_EQ(c.letter, Char_IsLetter(c.unit));
        EXPECT_EQ(c.upper, Char_IsUpper(c.unit));
        EXPECT_EQ(c.lower, Char_IsLower(c.unit));
        EXPECT_EQ(c.digit, Char_IsDigit(c.unit));
        EXPECT_EQ(c.letter || c.digit, Char_IsLetterOrDigit(c.unit));
        EXPECT_EQ(c.toUpper, Char_ToUpper(c.unit));
        EXPECT_EQ(c.toLower, Char_ToLower(c.unit));
    }
}

// The classes the text layout breaks and counts words by.
TEST(CorlibChar, SpaceSeparatorPunctuationAndControlClasses)
{
    const struct
    {
        uint16_t unit;
        bool whiteSpace, separator, punctuation, control;
    } cases[] = {
        {' ', true, true, false, false},
        {'\t', true, false, false, true},
        {'\n', true, false, false, true},
        {0x0085, true, false, false, true},  // next line: a control that counts as white space
        {0x00A0, true, true, false, false},  // no-break space
        {0x2028, true, true, false, false},  // line separator
        {0x200B, false, false, false, false}, // zero-width space: a format character
        {0x00AD, false, false, false, false}, // soft hyphen, likewise
        {'-', false, false, true, false},
        {'\'', false, false, true, false},
        {0x2019, false, false, true, false}, // right single quotation mark
        {0x3002, false, false, true, false}, // ideographic full stop
        {'a', false, false, false, false},
        {'$', false, false, false, false},   // a symbol, not punctuation
        {0x0000, false, false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.unit);
        EXPECT_EQ(c.whiteSpace, Char_IsWhiteSpace(c.unit));
        EXPECT_EQ(c.separator, Char_IsSeparator(c.unit));
        EXPECT_EQ(c.punctuation, Char_IsPunctuation(c.unit));
        EXPECT_EQ(c.control, Char_IsControl(c.unit));
    }
}
} // namespace
