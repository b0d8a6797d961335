/*
 * Supplies managed classes whose methods are native functions that record their calls, for tests
 * of logging and callbacks. The functions append a short text to one shared list, and some then
 * raise a managed exception. A test makes a delegate with ListenerDelegate, hands it to the code
 * under test, and afterwards drains the list with TakeLoggingHeard. The class tables at the end
 * connect the managed method names with the functions.
 */
#include "Tests/VuruzEngine/CoreModule/LoggingTestClasses.h"
#include <mutex>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Platform/VO2ROD/TestClasses.h" // VUZ_TEST_IMAGE
#include "VuruzEngine/CoreModule/VuruzSynchronizationContext.h"

namespace
{
// Guards s_Heard, so both appending and draining take it.
std::mutex s_HeardMutex;
std::vector<std::string> s_Heard;

void Hear(const std::string& what)
{
    std::lock_guard<std::mutex> lock(s_HeardMutex);
    s_Heard.push_back(what);
}

// The cast is unchecked, so the object must really be a managed string. Callbacks that use this
// can be posted with string state only.
std::string TextOf(ScriptingObject* object)
{
    return scripting_string_to_utf8(reinterpret_cast<ScriptingString*>(object));
}

// Raises a managed exception and does not return, which is why Listener_Throws needs no return
// value after calling it.
[[noreturn]] void Refuse(const std::string& message)
{
    scripting_raise_exception(
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "InvalidOperationException", message.c_str()));
}

// The prefix tells which listener heard the message when several are subscribed. The other two
// arguments are not recorded.
void Listener_OnMainThreadLog(ScriptingString* message, ScriptingString*, int32_t)
{
    Hear("main:" + scripting_string_to_utf8(message));
}

void Listener_OnAnyThreadLog(ScriptingString* message, ScriptingString*, int32_t)
{
    Hear("any:" + scripting_string_to_utf8(message));
}

void Listener_ThrowOnLog(ScriptingString* message, ScriptingString*, int32_t)
{
    // Recorded before raising, so a test can see that the listener was reached even though it
    // failed.
    Hear("throw:" + scripting_string_to_utf8(message));
    Refuse("listener failed");
}

bool Listener_Yes()
{
    Hear("yes");
    return true;
}

bool Listener_No()
{
    Hear("no");
    return false;
}

bool Listener_Throws()
{
    Hear("throws");
    Refuse("refused");
}

void Listener_Record(ScriptingObject* state)
{
    Hear(TextOf(state));
}

void Listener_Fail(ScriptingObject* state)
{
    Hear("fail:" + TextOf(state));
    Refuse(TextOf(state));
}

// Posts "later" to the thread's context while the drain runs.
void Listener_PostLater(ScriptingObject* state)
{
    // Its own state is noted first, so it comes before the "later" that the posted callback will
    // record.
    Hear(TextOf(state));
    // Asks for the context of the thread it is running on, so the new work goes to the queue being
    // drained.
    System_Threading_SynchronizationContext* context = SynchronizationContext_get_Current();
    auto* callback = reinterpret_cast<System_Threading_SendOrPostCallback*>(
        ListenerDelegate(VO2ROD_CLASS(System_Threading_SendOrPostCallback), "Record"));
    SynchronizationContext_VirtualPost(context, callback, reinterpret_cast<ScriptingObject*>(scripting_string_new("later")));
}

ScriptingString* NullText_ToString(LoggingTests_NullText*)
{
    return nullptr;
}
} // namespace

// Swaps the list out under the lock, so the shared list is left empty and no call recorded
// meanwhile is lost or returned twice. Calling it before a test also discards leftovers from an
// earlier one.
std::vector<std::string> TakeLoggingHeard()
{
    std::lock_guard<std::mutex> lock(s_HeardMutex);
    std::vector<std::string> heard;
    heard.swap(s_Heard);
    return heard;
}

// The method name must match one registered in the Listener table below. Those names are all
// distinct, so the name alone identifies the method. The target object is null because the methods
// are static.
System_MulticastDelegate* ListenerDelegate(ScriptingClass* delegateClass, const char* method)
{
    ScriptingMethodPtr target = scripting_class_get_method_from_name(VO2ROD_CLASS(LoggingTests_Listener), method, -1);
    return ManagedDelegate::Create(delegateClass, nullptr, target);
}

ScriptingObject* NewTestException(const char* name, const char* message, ScriptingObject* inner)
{
    ScriptingObject* exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System", name, message);
    // The creation call takes just a class name and a message, so the inner exception is written
    // into the field directly. A null inner leaves the exception without one.
    reinterpret_cast<System_Exception*>(exception)->_innerException = reinterpret_cast<System_Exception*>(inner);
    return exception;
}

VO2ROD_CLASS_BEGIN(LoggingTests_Listener, VUZ_TEST_IMAGE, "LoggingTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    // The quoted name is what ListenerDelegate searches for, and the type strings must agree with
    // the native function's parameters. The log type is an enum that arrives as an int32_t.
    VO2ROD_METHOD("OnMainThreadLog", Listener_OnMainThreadLog, "System.Void", "System.String,System.String,VuruzEngine.LogType", flags);
    VO2ROD_METHOD("OnAnyThreadLog", Listener_OnAnyThreadLog, "System.Void", "System.String,System.String,VuruzEngine.LogType", flags);
    VO2ROD_METHOD("ThrowOnLog", Listener_ThrowOnLog, "System.Void", "System.String,System.String,VuruzEngine.LogType", flags);
    VO2ROD_METHOD("Yes", Listener_Yes, "System.Boolean", "", flags);
    VO2ROD_METHOD("No", Listener_No, "System.Boolean", "", flags);
    VO2ROD_METHOD("Throws", Listener_Throws, "System.Boolean", "", flags);
    VO2ROD_METHOD("Record", Listener_Record, "System.Void", "System.Object", flags);
    VO2ROD_METHOD("Fail", Listener_Fail, "System.Void", "System.Object", flags);
    VO2ROD_METHOD("PostLater", Listener_PostLater, "System.Void", "System.Object", flags);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(LoggingTests_NullText, VUZ_TEST_IMAGE, "LoggingTests", "NullText", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_METHOD("ToString", NullText_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
