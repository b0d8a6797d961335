/*
 * Checks one packed block of NUL-terminated texts: the byte offset at which chosen texts start,
 * how many texts the block holds, and the pointer test that tells block addresses from others.
 * Offsets count from the start of the block, so a text that changes length shifts those behind it.
 */
#include "Runtime/BaseClasses/CommonTypeTreeStrings.h"
#include <gtest/gtest.h>
#include <cstring>

TEST(CommonTypeTreeStrings, TextsSitAtTheirFileOffsets)
{
    struct Row
    {
        size_t offset;
        const char* text;
    };
    const Row rows[] = {{0, "AABB"},
                        {5, "AnimationClip"},
                        {222, "int"},
                        {307, "m_EditorClassIdentifier"},
                        {427, "m_Name"},
                        {548, "PPtr<Component>"},
                        {778, "second"},
                        {884, "Transform"},
                        {1015, "m_ScriptingClassIdentifier"},
                        {1051, "Type*"},
                        {1138, "m_PrefabAsset"},
                        {1152, ""}};
    for (const Row& row : rows)
    {
        EXPECT_STREQ(CommonTypeTreeStrings + row.offset, row.text) << row.offset;
        // A NUL just before an offset proves that a text starts there: "AABB" and its NUL fill
        // bytes 0 to 4, so "AnimationClip" begins at 5. Offset 0 has no byte before it.
        if (row.offset > 0)
        {
            EXPECT_EQ(CommonTypeTreeStrings[row.offset - 1], '\0') << row.offset;
        }
    }
}

TEST(CommonTypeTreeStrings, BlockHoldsOneHundredAndEightTexts)
{
    size_t count = 0;
    // The extra one steps over the NUL, so the empty text still advances the loop and is counted.
    for (size_t i = 0; i < kCommonTypeTreeStringsSize; i += std::strlen(CommonTypeTreeStrings + i) + 1)
        ++count;
    EXPECT_EQ(count, 108u);
    EXPECT_EQ(*GetCommonTypeTreeEmptyString(), '\0');
    EXPECT_EQ(GetCommonTypeTreeEmptyString(), CommonTypeTreeStrings + 1152);
}

TEST(CommonTypeTreeStrings, MembershipCoversExactlyTheBlock)
{
    const char outside[] = "Transform";
    EXPECT_TRUE(IsCommonTypeTreeString(CommonTypeTreeStrings));
    EXPECT_TRUE(IsCommonTypeTreeString(CommonTypeTreeStrings + 890)); // inside "Transform"
    EXPECT_TRUE(IsCommonTypeTreeString(GetCommonTypeTreeEmptyString()));
    EXPECT_FALSE(IsCommonTypeTreeString(CommonTypeTreeStrings + kCommonTypeTreeStringsSize));
    // Equal characters at another address do not count, because membership goes by pointer.
    EXPECT_FALSE(IsCommonTypeTreeString(outside));
    EXPECT_FALSE(IsCommonTypeTreeString(nullptr));
}
