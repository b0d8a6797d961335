/*
 * Checks the layout arithmetic at two levels. Some tests build groups and entries by hand, measure
 * the width and then place them, and compare the numbers. Others run layout calls through Pass and
 * look at the entries left in the cache or at the exception raised. The layout event has to come
 * first there, because it records the entries that a repaint then hands out in order.
 */
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Tests/VuruzEngine/IMGUIModule/ManagedGUITestFixture.h"
#include "VuruzEngine/IMGUIModule/GUI.h"
#include "VuruzEngine/IMGUIModule/GUILayout.h"
#include "VuruzEngine/IMGUIModule/GUILayoutUtility.h"
#include "VuruzEngine/IMGUIModule/GUIScrollGroup.h"

namespace
{
class GUILayoutTest : public ManagedGUITest
{
protected:
    // Sets the two horizontal margins only, in the native style behind the managed one.
    GUIStyleObject* StyleWithMargins(int32_t left, int32_t right)
    {
        GUIStyleObject* style = GUIStyle_New();
        RectOffset& margin = Native(style).m_Offsets[1];
        margin.left = left;
        margin.right = right;
        return style;
    }
    // Equal minimum and maximum make the width rigid, so a test's result depends on margins,
    // spacing and position.
    static GUILayoutEntryObject* Fixed(float width, GUIStyleObject* style)
    {
        return GUILayoutEntry_New(width, width, 10.0f, 10.0f, style, nullptr);
    }
    static GUILayoutGroupObject* Row(float spacing)
    {
        GUILayoutGroupObject* row = GUILayoutGroup_New();
        row->isVertical = false;
        row->spacing = spacing;
        return row;
    }
    // Gives the top group of the cache kept for the fixture's instance id, so it is of use after a
    // layout pass has filled it.
    static GUILayoutGroupObject* Frame() { return GUILayoutUtility_SelectCache(kInstanceID, false)->topLevel; }
};

// Between the entries lie a right margin of 6 and a left margin of 4. They count as 6, not 10, and
// the spacing of 3 is added, so the row needs 50 + 9 + 50 = 109.
TEST_F(GUILayoutTest, NeighbouringMarginsCollapseToTheLargerAndSpacingAddsOnTop)
{
    GUILayoutGroupObject* row = Row(3.0f);
    GUILayoutEntryObject* first = Fixed(50.0f, StyleWithMargins(0, 6));
    GUILayoutEntryObject* second = Fixed(50.0f, StyleWithMargins(4, 0));
    GUILayoutGroup_AddEntry(row, first);
    GUILayoutGroup_AddEntry(row, second);
    GUILayoutGroup_MeasureWidth(row);
    EXPECT_FLOAT_EQ(50.0f + 3.0f + 6.0f + 50.0f, row->base.minWidth);
    // Placed at exactly its own maximum width, the row has no spare space to share out.
    GUILayoutGroup_PlaceHorizontally(row, 0.0f, row->base.maxWidth);
    EXPECT_FLOAT_EQ(6.0f + 3.0f, second->rect.x - (first->rect.x + first->rect.width));
}

TEST_F(GUILayoutTest, PlacementRoundsHalvesToTheEvenNeighbour)
{
    // Pairs of requested and resulting x. Rounding halves up would give 3 for 2.5 and -1 for -1.5,
    // so these rows tell the two rules apart.
    const float cases[][2] = {{2.5f, 2.0f}, {3.5f, 4.0f}, {-0.5f, 0.0f}, {-1.5f, -2.0f}, {2.4f, 2.0f}};
    for (const auto& row : cases)
    {
        // A new group for each case keeps entries of earlier cases from pushing this one along.
        GUILayoutGroupObject* group = Row(0.0f);
        GUILayoutEntryObject* entry = Fixed(10.0f, GUIStyle_get_none());
        GUILayoutGroup_AddEntry(group, entry);
        GUILayoutGroup_MeasureWidth(group);
        GUILayoutGroup_PlaceHorizontally(group, row[0], 10.0f);
        EXPECT_FLOAT_EQ(row[1], entry->rect.x) << row[0];
    }
}

TEST_F(GUILayoutTest, ContentWiderThanItsScrollViewNeedsAHorizontalBarAndAsksLittleOfItsParent)
{
    GUIScrollGroupObject* view = reinterpret_cast<GUIScrollGroupObject*>(
        GUILayoutUtility_CreateGroupOfType(VO2ROD_CLASS(VuruzEngine_GUIScrollGroup)));
    view->horizontalScrollbar = GUIStyle_New();
    view->verticalScrollbar = GUIStyle_New();
    GUILayoutEntryObject* content = Fixed(300.0f, GUIStyle_get_none());
    GUILayoutGroup_AddEntry(&view->base, content);
    // The view is measured through its entry part, as a parent group would do it, and the scroll
    // group's own rule still applies: it asks for 32 although its content needs 300.
    GUILayoutEntry_MeasureWidth(&view->base.base);
    EXPECT_FLOAT_EQ(32.0f, view->base.base.minWidth);
    GUILayoutEntry_PlaceHorizontally(&view->base.base, 0.0f, 200.0f);
    EXPECT_TRUE(view->needsHorizontalScrollbar);
    // Given 200, the view keeps that width for itself while the content is laid out at its full
    // 300.
    EXPECT_FLOAT_EQ(300.0f, view->clientWidth);
    EXPECT_FLOAT_EQ(300.0f, content->rect.width);
    EXPECT_FLOAT_EQ(200.0f, view->base.base.rect.width);
}

TEST_F(GUILayoutTest, AFlexibleSpaceStretchesTenThousandAlongItsGroupOnlyAndTakesNoMargins)
{
    ASSERT_TRUE(Pass(kGUIEventLayout, [] {
        GUILayout_BeginHorizontal(nullptr);
        GUILayout_FlexibleSpace();
        GUILayout_EndHorizontal();
        GUILayout_BeginVertical(nullptr);
        GUILayout_Space(10.0f);
        GUILayout_EndVertical();
    }, 1));
    GUILayoutGroupObject* frame = Frame();
    // Each Begin and End pair leaves one group in the frame, the row first and the column second.
    ASSERT_EQ(2, GUILayoutGroup_EntryCount(frame));
    GUILayoutGroupObject* row = reinterpret_cast<GUILayoutGroupObject*>(GUILayoutGroup_EntryAt(frame, 0));
    GUILayoutEntryObject* flexible = GUILayoutGroup_EntryAt(row, 0);
    EXPECT_EQ(10000, flexible->stretchWidth);
    // The space sits in a horizontal group, so it stretches across and leaves the height alone.
    EXPECT_EQ(0, flexible->stretchHeight);
    EXPECT_FALSE(flexible->consideredForMargin);
    GUILayoutGroupObject* column = reinterpret_cast<GUILayoutGroupObject*>(GUILayoutGroup_EntryAt(frame, 1));
    GUILayoutEntryObject* space = GUILayoutGroup_EntryAt(column, 0);
    EXPECT_FLOAT_EQ(10.0f, space->maxHeight);
    EXPECT_FLOAT_EQ(0.0f, space->maxWidth);
    EXPECT_FALSE(space->consideredForMargin);
}

// The layout event records one button and the repaint asks for two, so the second request finds no
// entry left.
TEST_F(GUILayoutTest, MoreRectanglesOnRepaintThanOnLayoutRaiseTheArgumentErrorAndTheNextEventRuns)
{
    auto buttons = [](int count) {
        return [count] {
            for (int i = 0; i < count; ++i)
                GUILayout_Button(scripting_string_new("B"), nullptr);
        };
    };
    ASSERT_TRUE(Pass(kGUIEventLayout, buttons(1), 1));
    EXPECT_FALSE(Pass(kGUIEventRepaint, buttons(2), 1));
    ASSERT_NE(nullptr, m_Thrown);
    EXPECT_EQ(VO2ROD_CLASS(System_ArgumentException), scripting_object_get_class(m_Thrown));
    // Cleared by hand, so that the last check speaks only for the two passes below.
    m_Thrown = nullptr;
    EXPECT_TRUE(Pass(kGUIEventLayout, buttons(1), 1));
    EXPECT_TRUE(Pass(kGUIEventRepaint, buttons(1), 1));
    EXPECT_EQ(nullptr, m_Thrown);
}
} // namespace
