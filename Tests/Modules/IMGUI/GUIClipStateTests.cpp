/*
 * Drives a GUI clip stack with hand-made events and checks how pushes, pops and matrix changes
 * move the mouse, cut rectangles and add up scrolling. A pass starts with Begin, which sets the
 * event's type and mouse position; pushes then rewrite that mouse position in place, and pops or
 * the end of the pass bring it back. Misuse of the stack is checked through the logged messages. A
 * second fixture puts a recording device underneath, to check what a push leaves there for the
 * shader and the viewport.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>
#include "Modules/IMGUI/GUIClipState.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Input/GUIEvent.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
const Vector2f kZero(0.0f, 0.0f);

void ExpectRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.width, actual.width);
    EXPECT_FLOAT_EQ(expected.height, actual.height);
}

// The event and the clip state live for a whole test, so a second Begin works on whatever the
// previous pass left in them.
class GUIClipStateTest : public testing::Test
{
protected:
    void Begin(float x, float y, int64_t type = kGUIEventMouseDown)
    {
        m_Event.m_Type = type;
        m_Event.m_MousePosition[0] = x;
        m_Event.m_MousePosition[1] = y;
        m_Clips.BeginOnGUI(m_Event);
    }
    void Push(const Rectf& rect, const Vector2f& scroll = kZero) { m_Clips.Push(&m_Event, rect, scroll, kZero, false); }
    Vector2f Mouse() const { return Vector2f(m_Event.m_MousePosition[0], m_Event.m_MousePosition[1]); }

    GUIEvent m_Event{0};
    GUIClipState m_Clips;
};

// The mouse at (15, 20) less the clip's corner (10, 10) gives (5, 10); the pop restores the screen
// position.
TEST_F(GUIClipStateTest, AClipMapsTheMouseIntoItsCornerAndShowsItsOwnSize)
{
    Begin(15.0f, 20.0f);
    Push(Rectf{10.0f, 10.0f, 100.0f, 50.0f});
    ExpectRect(Rectf{10.0f, 10.0f, 100.0f, 50.0f}, m_Clips.GetTopClip().physicalRect);
    EXPECT_EQ(Vector2f(5.0f, 10.0f), Mouse());
    ExpectRect(Rectf{0.0f, 0.0f, 100.0f, 50.0f}, m_Clips.GetVisibleRect());
    EXPECT_TRUE(m_Clips.IsMouseInside());
    m_Clips.Pop(&m_Event);
    EXPECT_EQ(Vector2f(15.0f, 20.0f), Mouse());
}

// The parent covers x 10 to 110 and y 10 to 60 on screen. A child at x -20 would span -10 to 40,
// so it is cut to 10 to 40 and the 20 lost on the left become a scroll of -20. A cut on the right
// or bottom only shrinks the child: 60 to 260 becomes 60 to 110. A child wholly outside keeps its
// x of 310 with width 0.
TEST_F(GUIClipStateTest, AChildIsCutToItsParentAndWhatIsCutOnTheLeftScrollsItsContents)
{
    struct Case
    {
        Rectf child;
        Rectf physical;
        Vector2f scroll;
    };
    const Case cases[] = {
        {{-20.0f, 0.0f, 50.0f, 10.0f}, {10.0f, 10.0f, 30.0f, 10.0f}, {-20.0f, 0.0f}},
        {{50.0f, 20.0f, 200.0f, 200.0f}, {60.0f, 30.0f, 50.0f, 30.0f}, {0.0f, 0.0f}},
        {{300.0f, 0.0f, 20.0f, 10.0f}, {310.0f, 10.0f, 0.0f, 10.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.child.x);
        Begin(0.0f, 0.0f);
        Push(Rectf{10.0f, 10.0f, 100.0f, 50.0f});
        Push(c.child);
        ExpectRect(c.physical, m_Clips.GetTopClip().physicalRect);
        EXPECT_EQ(c.scroll, m_Clips.GetTopClip().scrollOffset);
        m_Clips.Pop(&m_Event);
        m_Clips.Pop(&m_Event);
    }
}

// Scrolling by -30 moves the contents up, so the visible part starts at y 30. The child at y 40
// lies within it and loses nothing to the parent, leaving a plain sum of -30 and -5.
TEST_F(GUIClipStateTest, AScrolledClipShowsTheScrolledPartAndAChildSumsTheScrolls)
{
    Begin(0.0f, 0.0f);
    Push(Rectf{0.0f, 0.0f, 100.0f, 50.0f}, Vector2f(0.0f, -30.0f));
    ExpectRect(Rectf{0.0f, 30.0f, 100.0f, 50.0f}, m_Clips.GetVisibleRect());
    Push(Rectf{0.0f, 40.0f, 20.0f, 20.0f}, Vector2f(0.0f, -5.0f));
    EXPECT_EQ(Vector2f(0.0f, -35.0f), m_Clips.GetTopClip().globalScrollOffset);
}

// Under a scale of 2 the mouse goes from 40 to 20 and a drag delta from (4, 2) to (2, 1), while a
// wheel delta stays as it was. EndOnGUI restores the mouse and the scale.
TEST_F(GUIClipStateTest, OnlyTheScrollWheelKeepsItsDelta)
{
    for (const int64_t type : {int64_t{kGUIEventMouseDrag}, int64_t{kGUIEventScrollWheel}})
    {
        SCOPED_TRACE(type);
        // Set afresh in each round, because SetMatrix rewrites the drag delta inside the event.
        m_Event.m_Delta[0] = 4.0f;
        m_Event.m_Delta[1] = 2.0f;
        Matrix4x4f twice;
        twice.SetScale(Vector3f(2.0f, 2.0f, 1.0f));
        Begin(40.0f, 40.0f, type);
        m_Clips.SetMatrix(&m_Event, twice);
        EXPECT_EQ(Vector2f(20.0f, 20.0f), Mouse());
        const Vector2f delta(m_Event.m_Delta[0], m_Event.m_Delta[1]);
        EXPECT_EQ(type == kGUIEventScrollWheel ? Vector2f(4.0f, 2.0f) : Vector2f(2.0f, 1.0f), delta);
        EXPECT_FLOAT_EQ(2.0f, m_Clips.GetScale());
        m_Clips.EndOnGUI(m_Event);
        EXPECT_EQ(Vector2f(40.0f, 40.0f), Mouse());
        EXPECT_FLOAT_EQ(1.0f, m_Clips.GetScale());
    }
}

// The first pop matches the push; the other two find nothing to remove and log one message each.
TEST_F(GUIClipStateTest, EveryExtraPopIsReportedOnce)
{
    TestLogRecorder log;
    Begin(0.0f, 0.0f);
    Push(Rectf{0.0f, 0.0f, 10.0f, 10.0f});
    m_Clips.Pop(&m_Event);
    m_Clips.Pop(&m_Event);
    m_Clips.Pop(&m_Event);
    EXPECT_EQ((std::vector<std::string>{"Invalid GUIClip stack popping", "Invalid GUIClip stack popping"}),
              log.Messages());
}

// One clip is left on the stack in each round. Only the layout event logs an error, since handling
// of a used or ignored event may end before its pops.
TEST_F(GUIClipStateTest, AnUnbalancedStackIsAnErrorUnlessTheEventWasUsedOrIgnored)
{
    const char kUnbalanced[] = "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced.";
    for (const int64_t type : {int64_t{kGUIEventLayout}, int64_t{kGUIEventUsed}, int64_t{kGUIEventIgnore}})
    {
        SCOPED_TRACE(type);
        TestLogRecorder log;
        Begin(0.0f, 0.0f, type);
        Push(Rectf{0.0f, 0.0f, 10.0f, 10.0f});
        m_Clips.EndOnGUI(m_Event);
        EXPECT_EQ(type == kGUIEventLayout ? std::vector<std::string>{kUnbalanced} : std::vector<std::string>{},
                  log.Messages());
    }
}

// A Z scale of 0 has no inverse, and the mouse cannot be mapped without one. The earlier
// translation by 5 stays in force, so the mouse remains at -5 and the Z scale at 1.
TEST_F(GUIClipStateTest, ASingularMatrixIsRefusedAndTheOldOneStays)
{
    TestLogRecorder log;
    Begin(0.0f, 0.0f);
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(5.0f, 0.0f, 0.0f));
    m_Clips.SetMatrix(&m_Event, moved);
    Matrix4x4f flat;
    flat.SetScale(Vector3f(1.0f, 1.0f, 0.0f));
    m_Clips.SetMatrix(&m_Event, flat);
    EXPECT_EQ(moved.Get(0, 3), m_Clips.GetMatrix().Get(0, 3));
    EXPECT_EQ(1.0f, m_Clips.GetMatrix().Get(2, 2));
    EXPECT_EQ(Vector2f(-5.0f, 0.0f), Mouse());
    EXPECT_EQ((std::vector<std::string>{"Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be "
                                        "invertible. Did you scale by 0 on Z-axis?"}),
              log.Messages());
}

TEST_F(GUIClipStateTest, AResetClipUndoesTheMatrixScaleAndStartsAtItsTranslation)
{
    Begin(0.0f, 0.0f);
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(2.0f, 2.0f, 1.0f));
    matrix.Get(0, 3) = 20.0f;
    m_Clips.SetMatrix(&m_Event, matrix);
    // The last argument asks for a reset clip; the fixture's Push passes false. With a scale of 2
    // and a translation of 20, the scroll is 20 / 2 = 10 and the width 100 / 2 = 50.
    m_Clips.Push(&m_Event, Rectf{0.0f, 0.0f, 100.0f, 40.0f}, kZero, kZero, true);
    const GUIClipRecord& clip = m_Clips.GetTopClip();
    EXPECT_NEAR(10.0f, clip.scrollOffset.x, 1e-4f);
    EXPECT_NEAR(50.0f, clip.physicalRect.width, 1e-4f);
    EXPECT_NEAR(25.0f, clip.physicalRect.x, 1e-4f);
    EXPECT_NEAR(35.0f, clip.renderOffset.x, 1e-4f);
}
} // namespace

namespace
{
// Makes a recording device current for the test and clears the pointer before the device is
// destroyed with the fixture.
class GUIClipDeviceTest : public GUIClipStateTest
{
protected:
    void SetUp() override { SetGfxDevice(&m_Device); }
    void TearDown() override { SetGfxDevice(nullptr); }
    const Matrix4x4f& ClipTextureMatrix() const
    {
        return m_Device.GetBuiltinValues().matrices[kShaderMatGUIClipTextureMatrix];
    }
    RecordingGfxDevice m_Device;
};

TEST_F(GUIClipDeviceTest, TheVisibleRectangleMapsOntoTheClipTexturesInterior)
{
    Begin(0.0f, 0.0f, kGUIEventLayout);
    // Cleared first, so that the check further down proves the push marked the values as changed.
    m_Device.GetBuiltinValuesForUpdate().dirty = false;
    Push(Rectf{10.0f, 10.0f, 100.0f, 50.0f}, Vector2f(-20.0f, 0.0f));
    // This refers to the device's own matrix, so its checks must come before the next push
    // overwrites it.
    const Matrix4x4f& m = ClipTextureMatrix();
    // Visible (20, 0, 100, 50): its corners land on 1/16 and 15/16.
    EXPECT_FLOAT_EQ(0.0625f, m.Get(0, 0) * 20.0f + m.Get(0, 3));
    // The range from 1/16 to 15/16 is 0.875 wide, which over 100 units gives a scale of 0.00875
    // and an offset of 0.0625 - 0.175 = -0.1125; x 120 then lands on 0.9375.
    EXPECT_FLOAT_EQ(0.9375f, m.Get(0, 0) * 120.0f + m.Get(0, 3));
    EXPECT_FLOAT_EQ(0.9375f, m.Get(1, 1) * 50.0f + m.Get(1, 3));
    EXPECT_EQ(0.0f, m.Get(2, 2));
    EXPECT_EQ(1.0f, m.Get(2, 3));
    EXPECT_TRUE(m_Device.GetBuiltinValues().dirty);
    // This child lies outside its parent and has no visible width, so the scale along x becomes
    // infinite.
    Push(Rectf{500.0f, 0.0f, 10.0f, 10.0f});
    EXPECT_EQ(std::numeric_limits<float>::infinity(), ClipTextureMatrix().Get(0, 0));
}

TEST_F(GUIClipDeviceTest, OnlyARepaintSetsTheViewportAndProjection)
{
    for (const int64_t type : {int64_t{kGUIEventLayout}, int64_t{kGUIEventRepaint}})
    {
        SCOPED_TRACE(type);
        m_Device.ClearCalls();
        Begin(0.0f, 0.0f, type);
        Push(Rectf{10.0f, 10.0f, 100.0f, 50.0f});
        // Begin and one Push together account for two of each call on a repaint; the count is
        // taken before the pop.
        const size_t expected = type == kGUIEventRepaint ? 2u : 0u;
        EXPECT_EQ(expected, m_Device.CountCalls("SetViewport"));
        EXPECT_EQ(expected, m_Device.CountCalls("SetProjectionMatrix"));
        m_Clips.Pop(&m_Event);
    }
}
} // namespace
