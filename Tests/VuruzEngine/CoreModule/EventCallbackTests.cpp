/*
 * Tests how callbacks built on managed delegates are invoked: which object receives a call, in
 * what order combined callbacks run, and what happens when one throws. A registered handler class
 * notes its name and the event text in s_Heard, which the fixture clears before a test. Delegates
 * come in two forms here: bound to one handler, or open, with the receiver passed as an argument
 * of the call.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Tests/Platform/VO2ROD/TestClasses.h" // VUZ_TEST_IMAGE
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/EventDispatchHandlerFunction.h"

namespace
{
// A handler of a test event kind; its name tells which one received the call.
struct CallbackTests_Handler
{
    ScriptingObject header;
    ScriptingString* name;
};

std::vector<std::string> s_Heard;

// Expects the event data to be a managed string, since it is cast without a check. Handler "first"
// with the text "down" is noted as "first:down".
void Handler_OnEvent(CallbackTests_Handler* self, ScriptingObject* eventData)
{
    s_Heard.push_back(scripting_string_to_utf8(self->name) + ":" +
                      scripting_string_to_utf8(reinterpret_cast<ScriptingString*>(eventData)));
}
void Handler_Throws(CallbackTests_Handler*, ScriptingObject*)
{
    // Noted before the raise, so the list shows that the call arrived.
    s_Heard.push_back("throws");
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", "handler failed"));
}
} // namespace

VO2ROD_DECLARE_CLASS(CallbackTests_Handler);
VO2ROD_CLASS_BEGIN(CallbackTests_Handler, VUZ_TEST_IMAGE, "CallbackTests", "Handler", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_FIELD(name, "System.String", kFieldAttrPublic);
    // Both methods take one argument; the tests look them up by name together with a parameter
    // count of 1.
    VO2ROD_METHOD("OnEvent", Handler_OnEvent, "System.Void", "System.Object", kMethodAttrPublic);
    VO2ROD_METHOD("Throws", Handler_Throws, "System.Void", "System.Object", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_MANAGED_TYPE(CallbackTests_Handler*, "CallbackTests.Handler", CallbackTests_Handler);

namespace
{
typedef std::vector<std::string> Heard;
typedef EventDispatch_HandlerFunction<CallbackTests_Handler*> HandlerFunction;
typedef EventDispatchHandlerFunctionRecords<CallbackTests_Handler*> HandlerFunctionRecords;

class EventCallbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        s_Heard.clear();
    }
    static CallbackTests_Handler* NewHandler(const char* name)
    {
        auto* handler = vo2rod_collections::NewObject<CallbackTests_Handler>(VO2ROD_CLASS(CallbackTests_Handler));
        handler->name = scripting_string_new(name);
        return handler;
    }
    // Bound without a target: the handler argument is the receiver.
    static System_MulticastDelegate* Open(const char* method)
    {
        // The null target makes the delegate open. The count of 1 covers the event data only, as
        // the receiver of an instance method is not among its parameters.
        return ManagedDelegate::Create(HandlerFunctionRecords::Class(), nullptr,
                                       scripting_class_get_method_from_name(VO2ROD_CLASS(CallbackTests_Handler), method, 1));
    }
    static ScriptingObject* Text(const char* text) { return &scripting_string_new(text)->object; }
};

TEST_F(EventCallbackTest, AnOpenHandlerFunctionTakesItsReceiverFromTheHandlerArgument)
{
    // One delegate serves both calls. The receiver changes with the handler argument, so nothing
    // of the first handler may stick.
    auto* function = reinterpret_cast<HandlerFunction*>(Open("OnEvent"));
    EventDispatchHandlerFunction_Invoke(function, NewHandler("first"), Text("down"));
    EventDispatchHandlerFunction_Invoke(function, NewHandler("second"), Text("up"));
    EXPECT_EQ(Heard({"first:down", "second:up"}), s_Heard);
}

TEST_F(EventCallbackTest, ACombinedCallbackRunsEachOnceInCombinedOrderAndStopsAtAThrow)
{
    ScriptingMethodPtr onEvent = scripting_class_get_method_from_name(VO2ROD_CLASS(CallbackTests_Handler), "OnEvent", 1);
    auto bound = [&](const char* name) {
        // Here the handler is fixed as the target, so this kind of callback is invoked with the
        // event alone.
        return ManagedDelegate::Create(EventCallbackRecords<ScriptingObject*>::Class(), &NewHandler(name)->header, onEvent);
    };
    // Combining a and b first and then adding c gives one flat call order: a, b, c.
    System_MulticastDelegate* combined = ManagedDelegate::Combine(ManagedDelegate::Combine(bound("a"), bound("b")), bound("c"));
    EventCallback1_Invoke(reinterpret_cast<VuruzEngine_Events_EventCallback_1<ScriptingObject*>*>(combined), Text("e"));
    EXPECT_EQ(Heard({"a:e", "b:e", "c:e"}), s_Heard);

    s_Heard.clear();
    // The same handler is passed to all three entries. The middle one throws, so the third, which
    // would add a second "h:x", must not run.
    System_MulticastDelegate* stopping =
        ManagedDelegate::Combine(ManagedDelegate::Combine(Open("OnEvent"), Open("Throws")), Open("OnEvent"));
    RaisedException raised = RaisedBy([&] {
        EventDispatchHandlerFunction_Invoke(reinterpret_cast<HandlerFunction*>(stopping), NewHandler("h"), Text("x"));
    });
    // The exception comes out of the invocation to the caller; it is not swallowed between
    // entries.
    EXPECT_EQ("System.InvalidOperationException", raised.klass);
    EXPECT_EQ(Heard({"h:x", "throws"}), s_Heard);
}
} // namespace
