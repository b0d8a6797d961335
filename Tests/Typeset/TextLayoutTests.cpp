#include <gtest/gtest.h>
#include <string>
#include "Tests/Typeset/LayoutTextFixture.h"
#include "Typeset/TextInfo.h"

namespace
{
typedef TextLayoutTest TextLayoutBreakingTest;

TEST_F(TextLayoutBreakingTest, AWrappedPairOfWordsTakesTwoLinesTwelveApart)
{
    Typeset_TYP_Text* text = NewLayoutText(50.0f, 100.0f);
    Layout(text, u"aaa bbb");
    ASSERT_EQ(2, text->m_textInfo->lineCount);
    EXPECT_EQ(u"aaa ", LineText(text, 0));
    EXPECT_EQ(u"bbb", LineText(text, 1));
    EXPECT_FLOAT_EQ(-12.0f, Line(text, 1).baseline - Line(text, 0).baseline);
    EXPECT_FLOAT_EQ(Record(text, 0).origin, Record(text, 4).origin);
    EXPECT_EQ(24, Mesh0(text).vertexCount);
}
} // namespace
