/*
 * Pins the name hash to fixed values and checks that its overloads for UTF-16 units, plain
 * character strings and script strings agree.
 */
#include <gtest/gtest.h>
#include <string>
#include "Typeset/TextUtilities.h"

namespace
{
struct HashCase
{
    std::u16string name;
    int32_t hash;
};

// Values worked out by hand from h = (h * 33) ^ unit; the longer names wrap past 32 bits.
const HashCase kHashCases[] = {
    {u"", 0},
    {u"A", 65},
    {u"AB", 2083},
    {u"caf\u00e9", 3518957},
    {u"DejaVu Sans SDF", -693015241},
    {u"Default Sprite Asset - Emoji", -1579793093},
};

TEST(TextUtilitiesTests, NameHashFollowsTheMultiplyXorRuleOverUtf16Units)
{
    for (const HashCase& row : kHashCases)
    {
        const uint16_t* units = reinterpret_cast<const uint16_t*>(row.name.data());
        // The expected hash labels a failing row because a UTF-16 name cannot be streamed to the
        // message.
        EXPECT_EQ(row.hash, TYP_TextUtilities_ComputeHashCode(units, row.name.size())) << row.hash;
    }
}

TEST(TextUtilitiesTests, AsciiFormAgreesWithTheUnitForm)
{
    EXPECT_EQ(-693015241, TYP_TextUtilities_ComputeHashCode("DejaVu Sans SDF"));
    // The cast selects the script string overload, as a bare nullptr would fit several pointer
    // types. A null string hashes to 0.
    EXPECT_EQ(0, TYP_TextUtilities_ComputeHashCode(static_cast<ScriptingStringPtr>(nullptr)));
}
} // namespace
