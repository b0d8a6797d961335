/*
 * Feeds a slider one event at a time and checks the value it returns, the hot control and the
 * timing of paging. Every Run builds a new handler, so whatever lasts between events is held
 * outside it: the test links keep the hot control, the state objects by id and the clock, and the
 * test passes the last value back in. The event record is shared and rewritten for each call.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Platform/VO2ROD/ManagedException.h"
#include "Runtime/Input/GUIEvent.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/VuruzEngine/IMGUIModule/GUIControlTestLinks.h"
#include "VuruzEngine/IMGUIModule/Event.h"
#include "VuruzEngine/IMGUIModule/SliderHandler.h"

namespace
{
constexpr int32_t kID = 3;
// A .NET tick is 100 nanoseconds.
constexpr int64_t kTicksPerMs = 10000;

// A slider whose styles are only identities: the links measure them.
class SliderHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        GUIControlTestLinks::Install();
        // This is the thumb's width. On the default 110 pixel track it leaves 100 pixels of
        // travel, or 10 pixels per unit for a range of 0 to 10.
        GUIControlTestLinks::Get().fixedWidth = 10.0f;
        // The clock stands still unless a test moves it, so the paging delays can be checked to
        // the millisecond.
        GUIControlTestLinks::Get().nowTicks = 1000 * kTicksPerMs;
        m_Style = scripting_object_new(VO2ROD_CLASS(System_Object));
        m_Event = Event_New();
        VO2ROD_STATICS(VuruzEngine_Event)->s_Current = m_Event;
    }
    void TearDown() override
    {
        // Cleared first, so that the static never points to a finalized event.
        VO2ROD_STATICS(VuruzEngine_Event)->s_Current = nullptr;
        Event_Finalize(m_Event);
        GUIControlTestLinks::Remove();
    }

    float Run(int32_t type, float mouseX, float value, float size, float start, float end, float width = 110.0f)
    {
        GUIEvent& record = *reinterpret_cast<GUIEvent*>(m_Event->m_Ptr);
        record.m_Type = type;
        record.m_MousePosition[0] = mouseX;
        record.m_MousePosition[1] = 5.0f;
        SliderHandler handler;
        SliderHandler_ctor(&handler, VuruzEngine_Rect{0, 0, width, 10}, value, size, start, end, m_Style, m_Style, true,
                           kID);
        return SliderHandler_Handle(&handler);
    }

    ScriptingObject* m_Style = nullptr;
    VuruzEngine_Event* m_Event = nullptr;
};

// The thumb centres on the mouse: (55 - 5) / 10 = 5. Ten pixels further adds 1, and a drag far
// past the track stops at the end value. A mouse up while another control is hot must not release
// that control.
TEST_F(SliderHandlerTest, AClickOnTheTrackDragsFromTheValueUnderTheMouse)
{
    EXPECT_FLOAT_EQ(5.0f, Run(kEventMouseDown, 55.0f, 0.0f, 0.0f, 0.0f, 10.0f));
    EXPECT_EQ(kID, GUIControlTestLinks::Get().hot);
    EXPECT_FLOAT_EQ(6.0f, Run(kEventMouseDrag, 65.0f, 5.0f, 0.0f, 0.0f, 10.0f));
    EXPECT_FLOAT_EQ(10.0f, Run(kEventMouseDrag, 500.0f, 6.0f, 0.0f, 0.0f, 10.0f));
    GUIControlTestLinks::Get().hot = kID + 1;
    Run(kEventMouseUp, 65.0f, 6.0f, 0.0f, 0.0f, 10.0f);
    EXPECT_EQ(kID + 1, GUIControlTestLinks::Get().hot);
}

// Had the press counted as a click on the track, the value would be (60.9 - 5) / 10 = 5.59, so an
// unchanged 5 shows that the thumb was grabbed.
TEST_F(SliderHandlerTest, ANarrowThumbIsGrabbedWithinTwelvePixels)
{
    // The thumb at value 5 covers 50..60; 61 is outside it but inside the widened selection.
    EXPECT_FLOAT_EQ(5.0f, Run(kEventMouseDown, 60.9f, 5.0f, 0.0f, 0.0f, 10.0f));
    EXPECT_FLOAT_EQ(5.0f, Run(kEventMouseDrag, 60.9f, 5.0f, 0.0f, 0.0f, 10.0f));
}

// A track as wide as the thumb leaves no travel, and dividing by zero pixels per value could give
// NaN. The value must come back as it was, with no control made hot.
TEST_F(SliderHandlerTest, ZeroPixelsPerValueLeavesTheValueAlone)
{
    const float value = Run(kEventMouseDown, 5.0f, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_FALSE(std::isnan(value));
    EXPECT_EQ(0.0f, value);
    EXPECT_EQ(0, GUIControlTestLinks::Get().hot);
}

// A page is 0.9 of the size, here 1.8. The press pages at once, the next page waits 250 ms, and
// later ones follow every 30 ms; 249 and 279 fall one millisecond short.
TEST_F(SliderHandlerTest, AHeldTrackPagesAtOnceAfterTheFirstDelayAndThenAtTheRepeatInterval)
{
    GUIControlTestLinks& links = GUIControlTestLinks::Get();
    float value = Run(kEventMouseDown, 100.0f, 0.0f, 2.0f, 0.0f, 10.0f);
    EXPECT_FLOAT_EQ(1.8f, value);
    EXPECT_EQ(1, links.troughSide);
    struct Step
    {
        int64_t ms;
        bool pages;
    } steps[] = {{249, false}, {250, true}, {279, false}, {280, true}, {310, true}};
    const int64_t pressed = links.nowTicks;
    for (const Step& step : steps)
    {
        links.nowTicks = pressed + step.ms * kTicksPerMs;
        // The mouse stays put and only the clock moves, so a repaint is enough to page.
        const float after = Run(kEventRepaint, 100.0f, value, 2.0f, 0.0f, 10.0f);
        EXPECT_EQ(step.pages, after != value) << step.ms;
        value = after;
    }
    // One page at the press and three at 250, 280 and 310 ms make 7.2, still below the limit of 8.
    EXPECT_FLOAT_EQ(1.8f * 4, value);
    // The clamp keeps the thumb inside: at most end - size.
    EXPECT_FLOAT_EQ(8.0f, Run(kEventMouseDown, 109.0f, 7.5f, 2.0f, 0.0f, 10.0f));
}

TEST_F(SliderHandlerTest, AReversedRangePagesWithTheNegatedStep)
{
    // With the range running from 10 down to 0, a click right of the thumb moves towards the end,
    // which lowers the value to 3.2.
    EXPECT_FLOAT_EQ(5.0f - 1.8f, Run(kEventMouseDown, 105.0f, 5.0f, 2.0f, 10.0f, 0.0f));
}
TEST_F(SliderHandlerTest, AnotherStateObjectUnderTheIdIsAnInvalidCast)
{
    // Planted under the slider's id before the press, so the handler finds a plain object where it
    // expects its own state and must raise instead of reading it as one.
    GUIControlTestLinks::Get().states[kID] = scripting_object_new(VO2ROD_CLASS(System_Object));
    ScriptingObject* raised = nullptr;
    try
    {
        Run(kEventMouseDown, 55.0f, 0.0f, 0.0f, 0.0f, 10.0f);
    }
    catch (const ManagedException& thrown)
    {
        raised = thrown.GetException();
    }
    ASSERT_NE(nullptr, raised);
    EXPECT_EQ(VO2ROD_CLASS(System_InvalidCastException), scripting_object_get_class(raised));
}
} // namespace
