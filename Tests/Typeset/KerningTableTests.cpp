/*
 * Checks the kerning pair key and the operations of the kerning table: adding, duplicating,
 * removing and sorting pairs, and summing glyph adjustments. The key cases are plain value checks
 * without the scripting fixture. The table tests build a fresh table, change it through the
 * KerningTable functions and then read its pair list directly, so they depend on the order of that
 * list as well as its contents.
 */
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "Tests/Fixtures/Typeset/TypesetTestFixture.h"
#include "Typeset/KerningPairKey.h"
#include "Typeset/KerningTable.h"

namespace
{
class KerningTableTest : public TypesetTest
{
protected:
    // Reads the pairs in list order without sorting them, so a comparison with the result also
    // checks their positions.
    static std::vector<std::pair<uint32_t, uint32_t>> Codes(Typeset_KerningTable* table)
    {
        std::vector<std::pair<uint32_t, uint32_t>> codes;
        for (int32_t i = 0; i < List_get_Count(table->kerningPairs); ++i)
        {
            const Typeset_KerningPairRecord* pair = List_get_Item(table->kerningPairs, i);
            codes.emplace_back(pair->m_FirstGlyph, pair->m_SecondGlyph);
        }
        return codes;
    }
};

struct KeyCase
{
    uint32_t first;
    uint32_t second;
    int32_t key;
};

TEST(KerningPairKeyTests, KeyIsFirstPlusSecondShiftedAndCollidesAboveTheBasicPlane)
{
    // The key is first + (second << 16): 65 + 86 * 65536 = 5636161. In the last row bit 15 of the
    // second code lands on the sign bit, so the key is negative.
    const KeyCase cases[] = {
        {65, 86, 5636161},
        {0, 0, 0},
        {1, 1, 65537},
        // A first code past U+FFFF runs into the second's bits: the same key as (1, 1).
        {65537, 0, 65537},
        {0, 0x8000, static_cast<int32_t>(0x80000000u)},
    };
    for (const KeyCase& row : cases)
        EXPECT_EQ(row.key, KerningPairKey_Make(row.first, row.second).key) << row.first << ", " << row.second;
}

TEST_F(KerningTableTest, AddingAnExistingPairIsRefusedButDuplicatingTheLastIsNot)
{
    Typeset_KerningTable* table = KerningTable_New();
    // With no last pair to copy, the call still appends one record, whose first glyph is 0. It is
    // removed again so that the next add returns index 0.
    KerningTable_DuplicateLastPair(table);
    ASSERT_EQ(1, List_get_Count(table->kerningPairs));
    EXPECT_EQ(0u, List_get_Item(table->kerningPairs, 0)->m_FirstGlyph);
    KerningTable_RemovePairAt(table, 0);

    EXPECT_EQ(0, KerningTable_AddPair(table, 84, 111, -1.5f));
    EXPECT_EQ(-1, KerningTable_AddPair(table, 84, 111, 2.0f));
    // The variant with adjustments applies the same duplicate check and also returns -1.
    EXPECT_EQ(-1, KerningTable_AddPairWithAdjustments(table, 84, {}, 111, {}));
    KerningTable_DuplicateLastPair(table);
    ASSERT_EQ(2, List_get_Count(table->kerningPairs));
    const Typeset_KerningPairRecord* copy = List_get_Item(table->kerningPairs, 1);
    EXPECT_EQ(-1.5f, copy->xOffset);
    EXPECT_EQ(0.0f, copy->m_FirstGlyphAdjustments.xAdvance);
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{84, 111}, {84, 111}}), Codes(table));

    // Two equal pairs are in the list here and one call removes just one of them. The next call
    // names a pair that is absent and leaves the count at 1.
    KerningTable_RemovePair(table, 84, 111);
    EXPECT_EQ(1, List_get_Count(table->kerningPairs));
    KerningTable_RemovePair(table, 1, 2);
    EXPECT_EQ(1, List_get_Count(table->kerningPairs));
}

TEST_F(KerningTableTest, SortingOrdersByFirstThenSecondAndKeepsEqualPairsInOrder)
{
    Typeset_KerningTable* table = KerningTable_New();
    KerningTable_AddPair(table, 86, 65, 1.0f);
    KerningTable_AddPair(table, 65, 86, 2.0f);
    KerningTable_AddPair(table, 65, 84, 3.0f);
    // Added straight to the list, because AddPair would refuse a second (65, 86). The offsets 2
    // and 4 tell the equal pairs apart after the sort.
    List_Add(table->kerningPairs, KerningPairRecord_New(65, 86, 4.0f));
    KerningTable_SortPairs(table);
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{65, 84}, {65, 86}, {65, 86}, {86, 65}}), Codes(table));
    EXPECT_EQ(2.0f, List_get_Item(table->kerningPairs, 1)->xOffset);
    EXPECT_EQ(4.0f, List_get_Item(table->kerningPairs, 2)->xOffset);
}

TEST_F(KerningTableTest, AdjustmentsOfBothGlyphsAddUp)
{
    const Typeset_GlyphAdjustment first{1.0f, 2.0f, 3.0f, 4.0f};
    const Typeset_GlyphAdjustment second{0.5f, -2.0f, -1.0f, 0.0f};
    const Typeset_GlyphAdjustment sum = GlyphAdjustment_op_Addition(first, second);
    EXPECT_EQ(1.5f, sum.xPlacement);
    EXPECT_EQ(0.0f, sum.yPlacement);
    EXPECT_EQ(2.0f, sum.xAdvance);
    EXPECT_EQ(4.0f, sum.yAdvance);
}
} // namespace
