/*
 * Checks that a word wrapping state saved from a text can be put back after the text has moved on,
 * and that the line records and tag stacks around it keep their limits. The fixture gives a bare
 * text its own records and a size stack with 36 at the bottom. The tests then set fields by hand
 * and call the save, restore and resize functions directly, with no layout pass in between.
 */
#include <gtest/gtest.h>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Tests/Typeset/TextObjectFixture.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextLayoutSnapshots.h"

namespace
{
typedef TagStackOps<float> FloatStack;

class TextLayoutSnapshotTest : public TextObjectTest
{
protected:
    void SetUp() override
    {
        TextObjectTest::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so it has to be
        // asked about here before a text is made.
        if (HasFatalFailure())
            return;
        m_Text = NewText();
        m_Text->m_textInfo = TYP_TextInfo_New(m_Text);
        FloatStack::SetDefault(&m_Text->m_sizeStack, 36.0f);
    }
    int32_t LineCount() const { return static_cast<int32_t>(m_Text->m_textInfo->lineInfo->length); }
    Typeset_TYP_Text* m_Text = nullptr;
};

TEST_F(TextLayoutSnapshotTest, RestoreBringsTheStateBackWithTheNextCharacterCount)
{
    Typeset_WordWrapState state = {};
    m_Text->m_penPosition = 12.5f;
    m_Text->m_style = kFontStyleItalic;
    m_Text->m_lineNumber = 0;
    m_Text->m_textInfo->linkCount = 1;
    FloatStack::Add(&m_Text->m_sizeStack, 20.0f);
    TYP_Text_SaveWordWrappingState(m_Text, &state, 9, 4);

    m_Text->m_penPosition = 99.0f;
    m_Text->m_style = 0;
    m_Text->m_textInfo->linkCount = 3;
    FloatStack::Add(&m_Text->m_sizeStack, 50.0f);
    TYP_TextInfo_Lines(m_Text->m_textInfo)[0].lineHeight = 77.0f;

    EXPECT_EQ(9, TYP_Text_RestoreWordWrappingState(m_Text, &state));
    EXPECT_EQ(5, m_Text->m_characterCount);
    EXPECT_EQ(12.5f, m_Text->m_penPosition);
    EXPECT_EQ(kFontStyleItalic, m_Text->m_style);
    EXPECT_EQ(1, m_Text->m_textInfo->linkCount);
    EXPECT_EQ(20.0f, FloatStack::CurrentItem(&m_Text->m_sizeStack));
    EXPECT_EQ(0.0f, TYP_TextInfo_Lines(m_Text->m_textInfo)[0].lineHeight);
}

TEST_F(TextLayoutSnapshotTest, AStackClosedAtItsDefaultRestoresExactlyAsSaved)
{
    Typeset_WordWrapState state = {};
    TYP_Text_SaveWordWrappingState(m_Text, &state, 0, 0);
    // Removing at the default gives 36 and leaves the index at 1: the bottom item stays.
    EXPECT_EQ(36.0f, FloatStack::Remove(&m_Text->m_sizeStack));
    EXPECT_EQ(1, m_Text->m_sizeStack.index);
    TYP_Text_RestoreWordWrappingState(m_Text, &state);
    EXPECT_EQ(state.sizeStack.index, m_Text->m_sizeStack.index);
    EXPECT_EQ(state.sizeStack.itemStack, m_Text->m_sizeStack.itemStack);
}

TEST_F(TextLayoutSnapshotTest, ALineOutsideTheRecordsIsNeitherSavedNorWritten)
{
    Typeset_WordWrapState state = {};
    state.lineInfo.lineHeight = 5.0f;
    // One past the last record: the 5 stays in the state because saving skips such a line.
    m_Text->m_lineNumber = LineCount();
    TYP_Text_SaveWordWrappingState(m_Text, &state, 0, 0);
    EXPECT_EQ(5.0f, state.lineInfo.lineHeight);
    TYP_Text_RestoreWordWrappingState(m_Text, &state);
    EXPECT_EQ(LineCount(), m_Text->m_lineNumber);
}

struct GrowthCase
{
    int32_t size;
    int32_t length;
};

// The rows run in order on one text: 3 gives 4, 1024 gives the next power 2048, and 1025 gives
// 1025 + 256 = 1281, which shrinks the array.
const GrowthCase kGrowthCases[] = {{3, 4}, {1024, 2048}, {1025, 1281}};

TEST_F(TextLayoutSnapshotTest, LineRecordsGrowByPowersOfTwoThenBy256)
{
    TYP_TextInfo_Lines(m_Text->m_textInfo)[1].lineHeight = 8.0f;
    for (const GrowthCase& row : kGrowthCases)
    {
        const int32_t before = LineCount();
        TYP_Text_ResizeLineExtents(m_Text, row.size);
        ASSERT_EQ(row.length, LineCount()) << row.size;
        const Typeset_TYP_LineInfo* lines = TYP_TextInfo_Lines(m_Text->m_textInfo);
        EXPECT_EQ(8.0f, lines[1].lineHeight);
        if (before < row.length)
        {
            EXPECT_EQ(-32767.0f, lines[before].ascender);
        }
        EXPECT_EQ(32767.0f, lines[row.length - 1].descender);
        EXPECT_EQ(2147483648.0f, lines[row.length - 1].lineExtents.min.x);
        EXPECT_EQ(-2147483648.0f, lines[row.length - 1].lineExtents.max.y);
    }
}

TEST_F(TextLayoutSnapshotTest, AFullStackDropsAddsAndRemoveGivesTheItemBelowTheTop)
{
    // The default takes one of the 16 places, so fifteen pushes fill the stack and the 99 is
    // dropped; removing 15 then uncovers 14.
    for (int32_t push = 1; push <= 15; ++push)
        FloatStack::Add(&m_Text->m_sizeStack, static_cast<float>(push));
    FloatStack::Add(&m_Text->m_sizeStack, 99.0f);
    EXPECT_EQ(16, m_Text->m_sizeStack.index);
    EXPECT_EQ(14.0f, FloatStack::Remove(&m_Text->m_sizeStack));
    EXPECT_EQ(0.0f, FloatStack::Pop(&m_Text->m_baselineOffsetStack));
}
} // namespace
