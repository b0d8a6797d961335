/*
 * Drives a scroll view through its handlers and setters and compares the content position, speed,
 * scrollbar state and rect sizes with values worked out by hand. The fixture builds a fresh view
 * and content for each test and swaps in its own time manager, which reads a fake clock. Time
 * moves on only through Frame(), which steps that clock and then runs the late update by hand, so
 * spring, inertia and bar visibility advance by exact steps. Pointer data goes straight to the
 * drag and wheel handlers, and layout runs only where a test asks for it.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Tests/Runtime/Export/UI/UITestFixture.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/LayoutRebuilder.h"
#include "UI/ScrollViews/ScrollRect.h"
#include "UI/ScrollViews/ScrollRectLayout.h"

#define SCROLL_VIEW_TEST_IMAGE "UIScrollViewsTests.dll"

namespace
{
typedef VuruzEngine_UI_Scrollbar Bar;

// Shared by FakeClock and the fixture. It outlives each fixture object, so SetUp sets it back to
// 10 and no test inherits the time another one reached.
double s_Now = 0.0;
// Installed through a plain function pointer, which carries no state of its own; that is why the
// time lives outside the fixture.
double FakeClock()
{
    return s_Now;
}

constexpr float kFrame = 1.0f / 64.0f; // exact in binary, so 64 frames are one second

class ScrollRectTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the code below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                                  "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll",
                                                  "VuruzEngine.UI.dll", SCROLL_VIEW_TEST_IMAGE},
                                                 {0, 2, 2, 2, 0, 0}));
        SetIsPlaying(true);
        s_Now = 10.0;
        SetTimeSinceStartupFunction(&FakeClock);
        // Keeps the manager that was registered before, so that TearDown can put it back once the
        // test's own one is retired.
        m_PreviousTime = GetManagerFromContext(ManagerContext::kTimeManager);
        m_Time = static_cast<TimeManager*>(
            Produce(&TypeRecords::TimeManager, &TypeRecords::TimeManager, 0, kMemManager, kCreateObjectDefault));
        m_Time->ResetFields();
        SetManagerPtrInContext(ManagerContext::kTimeManager, m_Time);
        m_Time->Update(); // the frame after a reset does not advance

        // A 400 x 400 view that is its own viewport, centred on the world origin, over a content of
        // the view's width.
        m_View = &NewUIObject("Scroll");
        RectOf(*m_View).SetSizeDelta(Vector2f(400.0f, 400.0f));
        m_Content = &NewUIObject("Content", nullptr, m_View);
        RectOf(*m_Content).SetSizeDelta(Vector2f(400.0f, 400.0f));
        m_Scroll = Add<UIScrollRect>(*m_View, VO2ROD_CLASS(VuruzEngine_UI_ScrollRect));
        ScrollRect_set_content(m_Scroll, ManagedRect(*m_Content));
    }
    void TearDown() override
    {
        // Runs the rebuilds still queued by the test while its objects and its time manager exist,
        // before anything below is taken apart.
        CanvasUpdateRegistry_PerformUpdate(CanvasUpdateRegistry_get_instance());
        SetManagerPtrInContext(ManagerContext::kTimeManager, m_PreviousTime);
        // Deleted only after the context points at the previous manager again, so the context
        // never holds a deleted object. The pointer is still null when SetUp stopped early.
        if (m_Time != nullptr)
            DeleteObject(m_Time);
        SetTimeSinceStartupFunction(nullptr);
        SetIsPlaying(false);
        UITest::TearDown();
    }
    // The cast is unchecked: klass has to be the scripting class whose layout T describes, or
    // field access through the result reads the wrong memory.
    template <typename T> T* Add(GameObject& gameObject, ScriptingClassPtr klass)
    {
        return reinterpret_cast<T*>(AddScript(gameObject, klass));
    }
    Bar* NewBar(GameObject& gameObject)
    {
        return Add<Bar>(gameObject, VO2ROD_CLASS(VuruzEngine_UI_Scrollbar));
    }
    VuruzEngine_RectTransform* ManagedRect(GameObject& gameObject)
    {
        return reinterpret_cast<VuruzEngine_RectTransform*>(Wrap(&RectOf(gameObject)));
    }
    // Plays one frame of 1/64 second. The clock has to move before the time manager updates, and
    // the manager before the late update, or the scroll view would work with the previous frame's
    // delta.
    void Frame()
    {
        s_Now += kFrame;
        m_Time->Update();
        ScrollRect_LateUpdate(m_Scroll);
    }
    // Makes an event at the given screen position with no event system behind it. The view is
    // centred on the world origin and pointer units match content units, so a move from y 0 to y
    // 100 asks for a content move of 100.
    VuruzEngine_EventSystems_PointerEventData* Pointer(float x, float y)
    {
        VuruzEngine_EventSystems_PointerEventData* data = PointerEventData_New(nullptr);
        data->position = VuruzEngine_Vector2{x, y};
        return data;
    }
    Vector2f Anchored() { return RectOf(*m_Content).GetAnchoredPosition(); }

    TimeManager* m_Time = nullptr;
    Object* m_PreviousTime = nullptr;
    GameObject* m_View = nullptr;
    GameObject* m_Content = nullptr;
    UIScrollRect* m_Scroll = nullptr;
};

// The content is exactly as large as the view, so there is no room to scroll and the whole drag of
// 100 lies past the edge. No frame runs between the release and the check, so the position is the
// one the drag left, before any spring acts on it.
TEST_F(ScrollRectTest, ADragPastTheEdgeStretchesByMovementType)
{
    struct Case
    {
        const char* what;
        int32_t movementType;
        float past;
    };
    // 400 x (1 - 1 / (100 x 0.55 / 400 + 1)).
    const Case cases[] = {{"elastic", kScrollMovementElastic, 48.3516f},
                          {"clamped", kScrollMovementClamped, 0.0f},
                          {"unrestricted", kScrollMovementUnrestricted, 100.0f}};
    for (const Case& c : cases)
    {
        // Each case has to start from rest, because the drag is measured from where the content
        // stands when it begins.
        RectOf(*m_Content).SetAnchoredPosition(Vector2f(0.0f, 0.0f));
        m_Scroll->m_MovementType = c.movementType;
        ScrollRect_OnBeginDrag(m_Scroll, Pointer(0.0f, 0.0f));
        ScrollRect_OnDrag(m_Scroll, Pointer(0.0f, 100.0f));
        ScrollRect_OnEndDrag(m_Scroll, Pointer(0.0f, 100.0f));
        EXPECT_NEAR(c.past, Anchored().y, 0.001f) << c.what;
        EXPECT_FLOAT_EQ(0.0f, Anchored().x) << c.what;
    }
}

// Leaves the movement type at its default, which has to be the elastic one for this test to hold.
// The release starts about 48.35 units past the edge.
TEST_F(ScrollRectTest, AnElasticReleaseSpringsBackToTheEdge)
{
    ScrollRect_OnBeginDrag(m_Scroll, Pointer(0.0f, 0.0f));
    ScrollRect_OnDrag(m_Scroll, Pointer(0.0f, 100.0f));
    ScrollRect_OnEndDrag(m_Scroll, Pointer(0.0f, 100.0f));
    // The spring never overshoots the edge; after a second only a sliver of the stretch is left.
    float previous = Anchored().y;
    for (int i = 0; i < 64; ++i)
    {
        Frame();
        // Strictly less, so a spring that stalls in any of the 64 frames fails as well as one that
        // turns back.
        EXPECT_LT(Anchored().y, previous) << "frame " << i;
        EXPECT_GE(Anchored().y, 0.0f) << "frame " << i;
        previous = Anchored().y;
    }
    EXPECT_LT(Anchored().y, 0.05f);
}

TEST_F(ScrollRectTest, InertiaKeepsTheRateEachSecondAndStopsBelowOneUnit)
{
    // Leaves 49800 units of room on either side, while a start speed of 1000 coasts only about 500
    // units in all, so the edge never takes part in the slowdown.
    RectOf(*m_Content).SetSizeDelta(Vector2f(400.0f, 100000.0f));
    ScrollRect_set_velocity(m_Scroll, VuruzEngine_Vector2{0.0f, 1000.0f});
    for (int i = 0; i < 64; ++i)
        Frame();
    // The default rate keeps 0.135 of the speed per second: 1000 x 0.135 = 135 after 64 frames.
    EXPECT_NEAR(135.0f, ScrollRect_get_velocity(m_Scroll).y, 0.01f);
    float last = ScrollRect_get_velocity(m_Scroll).y;
    int frames = 0;
    // From 135 the speed needs about 157 more frames to fall below one; the limit of 1000 only
    // keeps a speed that never reaches zero from hanging the test.
    while (ScrollRect_get_velocity(m_Scroll).y != 0.0f && frames++ < 1000)
    {
        last = ScrollRect_get_velocity(m_Scroll).y;
        Frame();
        EXPECT_FALSE(std::fabs(ScrollRect_get_velocity(m_Scroll).y) < 1.0f &&
                     ScrollRect_get_velocity(m_Scroll).y != 0.0f);
    }
    EXPECT_EQ(0.0f, ScrollRect_get_velocity(m_Scroll).y);
    // The last speed seen before the stop would have dropped below one with one more frame of
    // decay, so the stop came neither early nor from another cause.
    EXPECT_LT(last * std::pow(0.135f, kFrame), 1.0f);
    const Vector2f stopped = Anchored();
    Frame();
    EXPECT_EQ(stopped.y, Anchored().y);
}

TEST_F(ScrollRectTest, APointerThatIsNotFiniteMovesNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const VuruzEngine_Vector2 points[] = {{nan, 0.0f}, {0.0f, inf}, {-inf, -inf}};
    // 20 units past the edge, because the content has no room to scroll. The position is set once,
    // outside the loop, so every round also checks that the rounds before it left no trace.
    RectOf(*m_Content).SetAnchoredPosition(Vector2f(0.0f, 20.0f));
    for (const VuruzEngine_Vector2& p : points)
    {
        ScrollRect_OnBeginDrag(m_Scroll, Pointer(0.0f, 0.0f));
        ScrollRect_OnDrag(m_Scroll, Pointer(p.x, p.y));
        ScrollRect_OnEndDrag(m_Scroll, Pointer(0.0f, 0.0f));
        // This drag is left open on purpose of the next check: the spring does not act while a
        // drag lasts, so the Frame() below leaves the content at 20 for the next round.
        ScrollRect_OnBeginDrag(m_Scroll, Pointer(p.x, p.y));
        ScrollRect_OnDrag(m_Scroll, Pointer(p.x, p.y));
        auto* scroll = Pointer(0.0f, 0.0f);
        scroll->scrollDelta = p;
        ScrollRect_OnScroll(m_Scroll, scroll);
        EXPECT_EQ(Vector2f(0.0f, 20.0f), Anchored()) << p.x << " " << p.y;
        Frame();
        EXPECT_TRUE(std::isfinite(ScrollRect_get_velocity(m_Scroll).y));
    }
}

// With one axis enabled, the larger scroll component drives it. Horizontal only: (0, 3) becomes -3
// after the vertical flip, moves to x, and times the sensitivity of 2 gives -6. Vertical only: the
// 3 on x outweighs the 1 on y and is not flipped, so y moves by 3 x 2 = 6.
TEST_F(ScrollRectTest, AWheelOnOneAxisTurnsTheOtherAxisOntoIt)
{
    struct Case
    {
        const char* what;
        bool horizontal;
        VuruzEngine_Vector2 scroll;
        Vector2f moved;
    };
    // Screen scroll deltas grow upwards, content moves downwards for them.
    const Case cases[] = {{"horizontal only", true, {0.0f, 3.0f}, Vector2f(-6.0f, 0.0f)},
                          {"vertical only", false, {3.0f, 1.0f}, Vector2f(0.0f, 6.0f)}};
    // Gives 200 units of room each way, so a step of 6 is not altered by an edge.
    RectOf(*m_Content).SetSizeDelta(Vector2f(800.0f, 800.0f));
    m_Scroll->m_ScrollSensitivity = 2.0f;
    for (const Case& c : cases)
    {
        RectOf(*m_Content).SetAnchoredPosition(Vector2f(0.0f, 0.0f));
        m_Scroll->m_Horizontal = c.horizontal;
        m_Scroll->m_Vertical = !c.horizontal;
        auto* wheel = Pointer(0.0f, 0.0f);
        wheel->scrollDelta = c.scroll;
        ScrollRect_OnScroll(m_Scroll, wheel);
        EXPECT_EQ(c.moved, Anchored()) << c.what;
    }
}

TEST_F(ScrollRectTest, ANormalizedPositionThatIsNotFiniteIsNotStored)
{
    RectOf(*m_Content).SetSizeDelta(Vector2f(400.0f, 800.0f));
    ScrollRect_set_verticalNormalizedPosition(m_Scroll, 0.25f);
    EXPECT_NEAR(0.25f, ScrollRect_get_verticalNormalizedPosition(m_Scroll), 1e-5f);
    // A move of a hundredth of a unit or less is none, and leaves the speed alone.
    ScrollRect_set_velocity(m_Scroll, VuruzEngine_Vector2{0.0f, 50.0f});
    // The content hides 800 - 400 = 400 units, so this asks for a move of only 0.005.
    ScrollRect_set_verticalNormalizedPosition(m_Scroll, 0.25f + 0.005f / 400.0f);
    EXPECT_EQ(50.0f, ScrollRect_get_velocity(m_Scroll).y);
    const Vector2f at = Anchored();
    // 1e38 is itself finite, but times the 400 hidden units it exceeds the float range, so
    // checking the argument alone would not catch it.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e38f})
    {
        ScrollRect_set_normalizedPosition(m_Scroll, VuruzEngine_Vector2{bad, bad});
        EXPECT_EQ(at, Anchored()) << bad;
        EXPECT_NEAR(0.25f, ScrollRect_get_verticalNormalizedPosition(m_Scroll), 1e-5f) << bad;
    }
}

TEST_F(ScrollRectTest, TheScrollbarFollowsTheContentAndMovesItBack)
{
    RectOf(*m_Content).SetSizeDelta(Vector2f(400.0f, 800.0f));
    m_Scroll->m_MovementType = kScrollMovementClamped;
    GameObject& barObject = NewUIObject("Bar", nullptr, m_View);
    auto* bar = NewBar(barObject);
    ScrollRect_set_verticalScrollbar(m_Scroll, bar);
    // Content centred on the view: half of its 400 hidden units above, half below.
    Frame();
    // The bar's size is the visible share of the content, 400 / 800.
    EXPECT_FLOAT_EQ(0.5f, bar->m_Size);
    EXPECT_FLOAT_EQ(0.5f, bar->m_Value);
    // A value of 1 lines up the top edges. The content's top is 400 above its centre and the
    // view's is 200, so the centre has to sit at -200.
    Scrollbar_set_value(bar, 1.0f);
    EXPECT_NEAR(-200.0f, Anchored().y, 0.01f);
    ScrollRect_set_verticalScrollbar(m_Scroll, nullptr);
    // A bar still attached would send the content to the other end, at +200; staying at -200 shows
    // that clearing the bar also removed its listener.
    Scrollbar_set_value(bar, 0.0f);
    EXPECT_NEAR(-200.0f, Anchored().y, 0.01f);
}

// The viewport gives up the bar's width plus the spacing, 20 + (-3) = 17, only while content of
// 1000 exceeds the view's 400. The fitting case runs second, so it also has to undo the inset and
// hide the bar the first one showed.
TEST_F(ScrollRectTest, AHiddenVerticalBarGivesItsRoomToTheViewport)
{
    struct Case
    {
        const char* what;
        float contentHeight;
        float sizeDeltaX;
        bool barActive;
    };
    const Case cases[] = {{"content overflows", 1000.0f, -17.0f, true}, {"content fits", 300.0f, 0.0f, false}};
    GameObject& viewport = NewUIObject("Viewport", nullptr, m_View);
    RectOf(*m_Content).SetParent(&RectOf(viewport), false);
    GameObject& barObject = NewUIObject("Bar", nullptr, m_View);
    RectOf(barObject).SetSizeDelta(Vector2f(20.0f, 400.0f));
    auto* bar = NewBar(barObject);
    ScrollRect_set_viewport(m_Scroll, ManagedRect(viewport));
    ScrollRect_set_verticalScrollbar(m_Scroll, bar);
    ScrollRect_set_verticalScrollbarVisibility(m_Scroll, kScrollbarAutoHideAndExpandViewport);
    ScrollRect_set_verticalScrollbarSpacing(m_Scroll, -3.0f);
    for (const Case& c : cases)
    {
        RectOf(*m_Content).SetSizeDelta(Vector2f(100.0f, c.contentHeight));
        // The prelayout step has to come first: it takes in the bar's width, which the layout pass
        // then uses to size the viewport.
        ScrollRect_Rebuild(m_Scroll, kPrelayout);
        LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(*m_View));
        EXPECT_FLOAT_EQ(c.sizeDeltaX, RectOf(viewport).GetSizeDelta().x) << c.what;
        EXPECT_FLOAT_EQ(0.0f, RectOf(viewport).GetSizeDelta().y) << c.what;
        Frame();
        EXPECT_EQ(c.barActive, barObject.IsActive()) << c.what;
    }
}
TEST_F(ScrollRectTest, APermanentBarFollowsItsAxisAndAnAutoHiddenOneTheNeed)
{
    struct Case
    {
        const char* what;
        int32_t visibility;
        bool vertical;
        float contentHeight;
        bool active;
    };
    // The expected states alternate, so from the second case on the bar has to change from the
    // state the case before left it in.
    const Case cases[] = {{"permanent, axis on, content fits", kScrollbarPermanent, true, 300.0f, true},
                          {"permanent, axis off, content overflows", kScrollbarPermanent, false, 900.0f, false},
                          {"auto hide, content overflows", kScrollbarAutoHide, true, 900.0f, true},
                          {"auto hide, content fits", kScrollbarAutoHide, true, 300.0f, false}};
    GameObject& barObject = NewUIObject("Bar", nullptr, m_View);
    auto* bar = NewBar(barObject);
    ScrollRect_set_verticalScrollbar(m_Scroll, bar);
    for (const Case& c : cases)
    {
        RectOf(*m_Content).SetSizeDelta(Vector2f(400.0f, c.contentHeight));
        m_Scroll->m_Vertical = c.vertical;
        ScrollRect_set_verticalScrollbarVisibility(m_Scroll, c.visibility);
        // Nothing but a frame runs between the change and the check, so the late update alone has
        // to switch the bar.
        Frame();
        EXPECT_EQ(c.active, barObject.IsActive()) << c.what;
    }
}
// Both axes overflow, so each bar takes room from the viewport and from the other bar. The
// vertical one costs 20 - 3 = 17 of width, the horizontal one 10 + 2 = 12 of height.
TEST_F(ScrollRectTest, TwoExpandingBarsEndWhereTheOtherBegins)
{
    GameObject& viewport = NewUIObject("Viewport", nullptr, m_View);
    RectOf(*m_Content).SetParent(&RectOf(viewport), false);
    RectOf(*m_Content).SetSizeDelta(Vector2f(1000.0f, 1000.0f));
    GameObject& horizontalObject = NewUIObject("Horizontal", nullptr, m_View);
    RectOf(horizontalObject).SetSizeDelta(Vector2f(400.0f, 10.0f));
    GameObject& verticalObject = NewUIObject("Vertical", nullptr, m_View);
    RectOf(verticalObject).SetSizeDelta(Vector2f(20.0f, 400.0f));
    ScrollRect_set_viewport(m_Scroll, ManagedRect(viewport));
    ScrollRect_set_horizontalScrollbar(m_Scroll, NewBar(horizontalObject));
    ScrollRect_set_verticalScrollbar(m_Scroll, NewBar(verticalObject));
    ScrollRect_set_horizontalScrollbarVisibility(m_Scroll, kScrollbarAutoHideAndExpandViewport);
    ScrollRect_set_verticalScrollbarVisibility(m_Scroll, kScrollbarAutoHideAndExpandViewport);
    ScrollRect_set_horizontalScrollbarSpacing(m_Scroll, 2.0f);
    ScrollRect_set_verticalScrollbarSpacing(m_Scroll, -3.0f);
    ScrollRect_Rebuild(m_Scroll, kPrelayout);
    LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(*m_View));
    EXPECT_EQ(Vector2f(-17.0f, -12.0f), RectOf(viewport).GetSizeDelta());
    // Size deltas are relative to the anchors: with the bar stretched across the view, -17 means
    // 400 - 17 = 383 units, which ends it where the viewport ends.
    EXPECT_FLOAT_EQ(-17.0f, RectOf(horizontalObject).GetSizeDelta().x);
    EXPECT_FLOAT_EQ(-12.0f, RectOf(verticalObject).GetSizeDelta().y);
    // Without anchors stretched from 0 to 1, the -12 above would be a negative height instead of
    // 400 - 12 = 388.
    EXPECT_EQ(Vector2f(0.0f, 1.0f),
              Vector2f(RectOf(verticalObject).GetAnchorMin().y, RectOf(verticalObject).GetAnchorMax().y));
}

} // namespace
