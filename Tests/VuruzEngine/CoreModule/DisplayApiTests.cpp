/*
 * Tests the Display API with its outer ends replaced: mouse mapping through an internal-call slot,
 * sizes through function pointers in the shell services, and the update event through a listener
 * class registered here. The replacements note what they were asked in file-level vectors, which
 * the tests read back. The display list and the event's subscribers sit in static fields of the
 * class. The fixture therefore copies those fields before a test and writes them back after it, so
 * that one test's list or listeners don't reach the next.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Misc/PlayerShellServices.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/VuruzEngine/CoreModule/TestSubscribers.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/CoreModule/Display.h"

// Subscribers of the display-list event.
struct DisplayTests_Listener
{
    // No state beyond the header: the listener's methods are static and write to s_Heard.
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(DisplayTests_Listener);

namespace
{
std::vector<std::string> s_Heard;


void Listener_Throws()
{
    // Noted before the raise, which leaves the function, so the test can tell that this subscriber
    // was reached.
    s_Heard.push_back("throws");
    RaiseListenerFailure();
}

void Listener_Last()
{
    s_Heard.push_back("last");
}
} // namespace

// Abstract and sealed together are how metadata marks a static class, which fits a class with
// static methods only.
VO2ROD_CLASS_BEGIN(DisplayTests_Listener, VUZ_TEST_IMAGE, "DisplayTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_METHOD("Throws", Listener_Throws, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
    // The test looks up its subscribers by these registered names, so a renamed method must be
    // renamed in that list too.
    VO2ROD_METHOD("Last", Listener_Last, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

namespace
{
std::vector<int32_t> s_MouseArguments;

int32_t AnswerMouseAt(int32_t x, int32_t y, int32_t* relativeX, int32_t* relativeY)
{
    // Reads the two result parameters before overwriting them, so the test can check which values
    // the caller preset.
    s_MouseArguments = {x, y, *relativeX, *relativeY};
    *relativeX = 11;
    *relativeY = 12;
    return 3;
}

std::vector<intptr_t> s_SizeQueries;

// The shell's answer: a display's size is made from its handle, the rendering one at half.
void SystemSize(intptr_t display, int32_t* width, int32_t* height)
{
    // Width and height use different factors, so mixed-up values show. Handle 3 gives 30 by 60
    // here and 15 by 30 from RenderingSize.
    s_SizeQueries.push_back(display);
    *width = static_cast<int32_t>(display) * 10;
    *height = static_cast<int32_t>(display) * 20;
}

void RenderingSize(intptr_t display, int32_t* width, int32_t* height)
{
    s_SizeQueries.push_back(display);
    *width = static_cast<int32_t>(display) * 5;
    *height = static_cast<int32_t>(display) * 10;
}

VuruzEngine_Display_StaticFields* Statics()
{
    // The class initializer has to run before the fields are read or replaced; run later, it could
    // overwrite what a test has set.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Display));
    return VO2ROD_STATICS(VuruzEngine_Display);
}

// Builds a System.IntPtr array from native handles. An empty vector gives an array of length 0,
// not null, and the list test treats these two differently.
ScriptingArray* Handles(const std::vector<intptr_t>& handles)
{
    ScriptingArray* array = scripting_array_new(scripting_class_from_full_name("System.IntPtr"), sizeof(intptr_t),
                                                handles.size());
    for (size_t i = 0; i < handles.size(); ++i)
        *static_cast<intptr_t*>(scripting_array_element_address(array, sizeof(intptr_t), i)) = handles[i];
    return array;
}

VuruzEngine_Display* DisplayAt(ScriptingArray* displays, uintptr_t index)
{
    // The element address points at a slot holding a reference, so one dereference gives the
    // display itself.
    return *static_cast<VuruzEngine_Display**>(
        scripting_array_element_address(displays, sizeof(VuruzEngine_Display*), index));
}

// Over the scripting manager of the behaviour tests, which logs managed exceptions as the player does.
class DisplayApiTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        // A copy of the field values only: it brings back which list and which subscribers were
        // set, not changes made inside those objects.
        m_Saved = *Statics();
        s_Heard.clear();
        s_SizeQueries.clear();
    }
    void TearDown() override
    {
        *Statics() = m_Saved;
        // The hooks live in the shared shell services, so they would otherwise go on answering in
        // later tests.
        GetPlayerShellServices().getDisplaySystemSize = nullptr;
        GetPlayerShellServices().getDisplayRenderingSize = nullptr;
        BehaviourFixture::TearDown();
    }

    VuruzEngine_Display_StaticFields m_Saved = {};
};
} // namespace

TEST_F(DisplayApiTest, RelativeMouseAtTruncatesTowardZeroAndIgnoresZ)
{
    ScopedInternalCallSlot<Binding::Display_RelativeMouseAtImpl> slot(&AnswerMouseAt);
    const VuruzEngine_Vector3 result = Display_RelativeMouseAt(VuruzEngine_Vector3{10.9f, -3.7f, 5.0f});
    // 10.9 becomes 10 and -3.7 becomes -3, where rounding down would give -4. The z value of 5 is
    // not passed on, and the two zeros show that the result parameters start at 0.
    EXPECT_EQ((std::vector<int32_t>{10, -3, 0, 0}), s_MouseArguments);
    EXPECT_EQ(11.0f, result.x);
    EXPECT_EQ(12.0f, result.y);
    EXPECT_EQ(3.0f, result.z);
}

TEST_F(DisplayApiTest, TheEngineMapsNoMouseOntoAnotherDisplay)
{
    // No slot is installed in this test, so the engine's own implementation answers, and it gives
    // zeros.
    const VuruzEngine_Vector3 result = Display_RelativeMouseAt(VuruzEngine_Vector3{120.0f, 80.0f, 0.0f});
    EXPECT_EQ(0.0f, result.x);
    EXPECT_EQ(0.0f, result.y);
    EXPECT_EQ(0.0f, result.z);
}

TEST_F(DisplayApiTest, ThePlaceholderStandsInUntilAListIsPublished)
{
    ScriptingArray* displays = Statics()->displays;
    ASSERT_NE(nullptr, displays);
    ASSERT_EQ(1u, scripting_array_length_u32(displays));
    EXPECT_EQ(0, DisplayAt(displays, 0)->nativeDisplay);
    // The main display is the very object in the list, not a second one with the same handle.
    EXPECT_EQ(DisplayAt(displays, 0), Display_get_main());
}

TEST_F(DisplayApiTest, RecreatingTheListReplacesItWholesaleAndAnEmptyOneKeepsIt)
{
    ScriptingArray* before = Statics()->displays;
    VuruzEngine_Display* mainBefore = Display_get_main();
    // An empty list is ignored: both the array and the main display remain the same objects.
    Display_RecreateDisplayList(Handles({}));
    EXPECT_EQ(before, Statics()->displays);
    EXPECT_EQ(mainBefore, Display_get_main());

    Display_RecreateDisplayList(Handles({7, 8, 9}));
    ScriptingArray* after = Statics()->displays;
    ASSERT_NE(before, after);
    ASSERT_EQ(3u, scripting_array_length_u32(after));
    EXPECT_EQ(7, DisplayAt(after, 0)->nativeDisplay);
    EXPECT_EQ(8, DisplayAt(after, 1)->nativeDisplay);
    EXPECT_EQ(9, DisplayAt(after, 2)->nativeDisplay);
    // The main display follows the new list and is now its first entry, the one with handle 7.
    EXPECT_EQ(DisplayAt(after, 0), Display_get_main());
    // A display a script held keeps its handle.
    EXPECT_EQ(0, mainBefore->nativeDisplay);
    // Unlike an empty array, a null one raises.
    EXPECT_EQ("System.NullReferenceException", RaisedBy([] { Display_RecreateDisplayList(nullptr); }).klass);
}

TEST_F(DisplayApiTest, SizesComeFromTheShellByHandleAndThePlaceholderAsksNothing)
{
    GetPlayerShellServices().getDisplaySystemSize = &SystemSize;
    GetPlayerShellServices().getDisplayRenderingSize = &RenderingSize;
    // Handle 0 answers 0 without calling the shell, although both hooks are set; the empty query
    // list proves it.
    VuruzEngine_Display* placeholder = Display_New(0);
    EXPECT_EQ(0, Display_get_systemWidth(placeholder));
    EXPECT_EQ(0, Display_get_renderingHeight(placeholder));
    EXPECT_TRUE(s_SizeQueries.empty());

    VuruzEngine_Display* display = Display_New(3);
    EXPECT_EQ(30, Display_get_systemWidth(display));
    EXPECT_EQ(60, Display_get_systemHeight(display));
    EXPECT_EQ(15, Display_get_renderingWidth(display));
    EXPECT_EQ(30, Display_get_renderingHeight(display));

    // Without a shell the sizes stay at their preset 0.
    GetPlayerShellServices().getDisplaySystemSize = nullptr;
    EXPECT_EQ(0, Display_get_systemWidth(display));
}

TEST_F(DisplayApiTest, DisplaysUpdatedRunsEverySubscriberAndLogsAThrowingOne)
{
    // Firing the event with no subscriber does nothing and logs nothing.
    CapturedLogRecords quiet;
    Display_FireDisplaysUpdated();
    EXPECT_TRUE(quiet.Records().empty());

    Statics()->onDisplaysUpdated = CombinedSubscribers<VuruzEngine_Display_DisplaysUpdatedDelegate>(
        VO2ROD_CLASS(DisplayTests_Listener), VO2ROD_CLASS(VuruzEngine_Display_DisplaysUpdatedDelegate),
        {"Throws", "Last"});
    CapturedLogRecords log;
    Display_FireDisplaysUpdated();
    // The throwing subscriber comes first, so "last" in the list shows that its exception did not
    // end the round.
    EXPECT_EQ((std::vector<std::string>{"throws", "last"}), s_Heard);
    EXPECT_EQ(1, ListenerFailuresLogged(log));
}
