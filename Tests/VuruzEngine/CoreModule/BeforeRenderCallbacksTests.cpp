/*
 * Registers delegates to small static listeners, runs them through the Application entry point and
 * compares what they wrote down. Each listener appends to s_Heard, so the order of its entries is
 * the order of the calls. The list of order blocks is static data of a managed class and outlives
 * a test, so the fixture empties it around each one. Some listeners act from inside the walk: one
 * looks at the lock, one registers another callback and one throws.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMonitor.h"
#include "Tests/Platform/VO2ROD/TestClasses.h" // VUZ_TEST_IMAGE
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/BeforeRenderCallbacks.h"

namespace
{
// The class is registered as abstract and sealed, which makes it a static class. No instance is
// made, so the object header is enough.
struct BeforeRenderTests_Listener
{
    ScriptingObject header;
};

std::vector<std::string> s_Heard;

// Declared early to break a circle: a listener calls it, its body needs the listener class, and
// that class needs the listeners.
VuruzEngine_Events_EventCallback* Callback(const char* method);

void Listener_A() { s_Heard.push_back("a"); }
void Listener_B() { s_Heard.push_back("b"); }
void Listener_C() { s_Heard.push_back("c"); }
void Listener_D() { s_Heard.push_back("d"); }

// Registers Late behind every block while the walk holds the lock.
void Listener_RegistersMore()
{
    s_Heard.push_back("registers");
    // Order 100 is above the 0, 10 and 20 that the test uses, so the new block lies ahead of the
    // walk's position and can still be reached.
    BeforeRenderCallbacks_RegisterCallback(Callback("Late"), 100);
}

void Listener_Late() { s_Heard.push_back("late"); }

// Whether the walk holds the list's monitor while it calls.
void Listener_NotesLock()
{
    // The list object itself serves as the monitor. Ownership belongs to a thread, and the
    // listener runs on the walking thread, so it can ask on the walk's behalf.
    ScriptingObject* list = &VO2ROD_STATICS(VuruzEngine_BeforeRenderCallbacks)->orderedCallbacks->header;
    s_Heard.push_back(ScriptingMonitor::IsEnteredByCurrentThread(list) ? "locked" : "unlocked");
}

void Listener_Throws()
{
    s_Heard.push_back("throws");
    // This call does not return. The entry was written before it, so "throws" is in s_Heard
    // although the listener never finishes.
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", "before render"));
}
} // namespace

VO2ROD_CLASS_BEGIN(BeforeRenderTests_Listener, VUZ_TEST_IMAGE, "BeforeRenderTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    // The first string is the name that Callback looks up, so a new listener needs a row here as
    // well as its function.
    VO2ROD_METHOD("A", Listener_A, "System.Void", "", flags);
    VO2ROD_METHOD("B", Listener_B, "System.Void", "", flags);
    VO2ROD_METHOD("C", Listener_C, "System.Void", "", flags);
    VO2ROD_METHOD("D", Listener_D, "System.Void", "", flags);
    VO2ROD_METHOD("RegistersMore", Listener_RegistersMore, "System.Void", "", flags);
    VO2ROD_METHOD("Late", Listener_Late, "System.Void", "", flags);
    VO2ROD_METHOD("NotesLock", Listener_NotesLock, "System.Void", "", flags);
    VO2ROD_METHOD("Throws", Listener_Throws, "System.Void", "", flags);
VO2ROD_CLASS_END()

namespace
{
typedef std::vector<std::string> Heard;

VuruzEngine_Events_EventCallback* Callback(const char* method)
{
    ScriptingMethodPtr target =
        scripting_class_get_method_from_name(VO2ROD_CLASS(BeforeRenderTests_Listener), method, 0);
    // The delegate has a null target because the listeners are static methods.
    return reinterpret_cast<VuruzEngine_Events_EventCallback*>(
        ManagedDelegate::Create(VO2ROD_CLASS(VuruzEngine_Events_EventCallback), nullptr, target));
}

ManagedList<BeforeRenderOrderBlock>* OrderedCallbacks()
{
    // The class constructor has to run before the static field is read, or the first caller could
    // find no list.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_BeforeRenderCallbacks));
    return VO2ROD_STATICS(VuruzEngine_BeforeRenderCallbacks)->orderedCallbacks;
}

// The engine's way in: the Application entry point, found by name.
std::string InvokeEntryPoint()
{
    ScriptingMethodPtr method =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_Application), "InvokeOnBeforeRender", 0);
    if (method == nullptr)
        return "no entry point";
    ScriptingObject* exception = nullptr;
    // The method is static and takes nothing, hence the two nulls. A managed exception is handed
    // back through the last argument, and the function turns it into its class name, or "" when
    // the call ran to its end.
    scripting_method_invoke(method, nullptr, nullptr, &exception);
    return exception != nullptr ? exception->klass->fullName : "";
}

class BeforeRenderCallbacksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        ASSERT_NE(nullptr, OrderedCallbacks()) << "the class constructor makes the list";
        // Callbacks left by other code in the process would mix into the expected order. TearDown
        // clears again so that this test's listeners are not run later.
        List_Clear(OrderedCallbacks());
        s_Heard.clear();
    }
    void TearDown() override { List_Clear(OrderedCallbacks()); }
};

TEST_F(BeforeRenderCallbacksTest, CallbacksRunByOrderValueThenRegistration)
{
    EXPECT_EQ("", InvokeEntryPoint()) << "an empty list runs nothing";
    // A and C share order 5 and keep their registration order, so the orders 5, -1, 5, 0 run as b,
    // d, a, c.
    BeforeRenderCallbacks_RegisterCallback(Callback("A"), 5);
    BeforeRenderCallbacks_RegisterCallback(Callback("B"), -1);
    BeforeRenderCallbacks_RegisterCallback(Callback("C"), 5);
    BeforeRenderCallbacks_RegisterCallback(Callback("D"), 0);
    // A null callback is ignored and does not even open a block: order 3 is missing from the list
    // checked below.
    BeforeRenderCallbacks_RegisterCallback(nullptr, 3);
    EXPECT_EQ("", InvokeEntryPoint());
    EXPECT_EQ((Heard{"b", "d", "a", "c"}), s_Heard);
    // One block per order value, ascending.
    std::vector<int32_t> orders;
    // Four callbacks make three blocks, because C joins the block that A opened for order 5.
    for (int32_t i = 0; i < List_get_Count(OrderedCallbacks()); ++i)
        orders.push_back(List_get_Item(OrderedCallbacks(), i).order);
    EXPECT_EQ((std::vector<int32_t>{-1, 0, 5}), orders);
}

// The walk holds the list's monitor; the same thread takes it again, so registering from a callback
// does not deadlock, and the count read at every step lets the new block run in this walk.
TEST_F(BeforeRenderCallbacksTest, CallbackRegisteredDuringTheWalkRunsInIt)
{
    BeforeRenderCallbacks_RegisterCallback(Callback("NotesLock"), 0);
    BeforeRenderCallbacks_RegisterCallback(Callback("RegistersMore"), 10);
    BeforeRenderCallbacks_RegisterCallback(Callback("B"), 20);
    EXPECT_EQ("", InvokeEntryPoint());
    EXPECT_EQ((Heard{"locked", "registers", "b", "late"}), s_Heard);
    // The walk and the registration inside it both took the monitor on this thread, so it must be
    // given back as often as it was taken before the thread stops owning it.
    EXPECT_FALSE(ScriptingMonitor::IsEnteredByCurrentThread(&OrderedCallbacks()->header));
}

// A throwing callback ends the walk, its exception reaches the engine, and the lock is given back.
TEST_F(BeforeRenderCallbacksTest, ThrowingCallbackReleasesTheLock)
{
    BeforeRenderCallbacks_RegisterCallback(Callback("A"), 0);
    BeforeRenderCallbacks_RegisterCallback(Callback("Throws"), 1);
    BeforeRenderCallbacks_RegisterCallback(Callback("B"), 2);
    EXPECT_EQ("System.InvalidOperationException", InvokeEntryPoint());
    EXPECT_EQ((Heard{"a", "throws"}), s_Heard);
    EXPECT_FALSE(ScriptingMonitor::IsEnteredByCurrentThread(&OrderedCallbacks()->header));
    // The failed walk left the callbacks registered, so a second one throws again. This time the
    // function is called directly, which shows the exception with its message as a C++ caller
    // meets it.
    const RaisedException raised = RaisedBy([] { Application_InvokeOnBeforeRender(); });
    EXPECT_EQ("System.InvalidOperationException", raised.klass);
    EXPECT_EQ("before render", raised.message);
    EXPECT_FALSE(ScriptingMonitor::IsEnteredByCurrentThread(&OrderedCallbacks()->header));
}
} // namespace
