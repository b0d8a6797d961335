/*
 * Forwards application queries and commands to the engine, and passes engine events on to managed
 * subscribers. Each event has a delegate list in the static fields, where null means that nobody
 * listens. Log subscriptions change under a lock on the class's type object, while log calls read
 * the lists without it through atomic loads. Adding a log subscriber switches the engine's log
 * callback on, and removing the last one switches it off and then checks again. Quitting is two
 * steps: subscribers are asked for consent, and a separate entry point announces the quit.
 */
#include "VuruzEngine/CoreModule/Application.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMonitor.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/BeforeRenderCallbacks.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Debug.h"

namespace
{
VuruzEngine_Application_StaticFields* Statics()
{
    return VO2ROD_STATICS(VuruzEngine_Application);
}

// Runs the list and lets the first exception continue to the caller.
ScriptingObject* InvokeOrRaise(System_MulticastDelegate* handlers, void** arguments)
{
    // Cleared first, so that a non-null value after the call can only come from a handler.
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = ManagedDelegate::Invoke(handlers, arguments, &exception);
    // Raising leaves this function, so the result is returned only when no exception came out of
    // the list.
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return result;
}

// ManagedDelegate works on the common delegate type; this is the way in, and AsLogMessageHandler
// is the checked way back.
System_MulticastDelegate* AsDelegate(VuruzEngine_LogMessageHandler* handler)
{
    return reinterpret_cast<System_MulticastDelegate*>(handler);
}

VuruzEngine_LogMessageHandler* AsLogMessageHandler(System_MulticastDelegate* combined)
{
    // Null passes, as it is the normal result of removing the last handler. Otherwise the class
    // must match exactly. The callers convert before they store, so a failed cast leaves the field
    // as it was.
    if (combined != nullptr && combined->base.header.klass != VO2ROD_CLASS(VuruzEngine_LogMessageHandler))
        RaiseCorlibException("System", "InvalidCastException", "Specified cast is not valid.");
    return reinterpret_cast<VuruzEngine_LogMessageHandler*>(combined);
}
} // namespace

void Application_Quit(int32_t exitCode)
{
    Binding::Application_Quit::Call(exitCode);
}

// Backs the managed Quit() without arguments; exit code 0 reports success by convention.
void Application_QuitDefault()
{
    Application_Quit(0);
}

bool Application_get_isPlaying()
{
    // The engine answers with an integer, and any nonzero value counts as true.
    return Binding::Application_get_isPlaying::Call() != 0;
}

int32_t Application_get_platform()
{
    return Binding::Application_get_platform::Call();
}

ScriptingString* Application_get_persistentDataPath()
{
    return Binding::Application_get_persistentDataPath::Call();
}

ScriptingString* Application_get_vuruzVersion()
{
    return Binding::Application_get_vuruzVersion::Call();
}

ScriptingString* Application_get_version()
{
    return Binding::Application_get_version::Call();
}

ScriptingString* Application_get_identifier()
{
    return Binding::Application_get_identifier::Call();
}

ScriptingString* Application_get_productName()
{
    return Binding::Application_get_productName::Call();
}

void Application_OpenURL(ScriptingString* url)
{
    Binding::Application_OpenURL::Call(url);
}

void Application_set_targetFrameRate(int32_t rate)
{
    Binding::Application_set_targetFrameRate::Call(rate);
}

int32_t Application_get_systemLanguage()
{
    return Binding::Application_get_systemLanguage::Call();
}

int32_t Application_get_internetReachability()
{
    return Binding::Application_get_internetReachability::Call();
}

bool Application_get_runsInEditor()
{
    // A constant; the engine is not asked.
    return false;
}

bool Application_get_isMobilePlatform()
{
    // Fetched once, so the comparisons below share a single engine call.
    const int32_t platform = Application_get_platform();
    // Platform numbers outside these four give false: 11 is mobile, 12 is not.
    return platform == 8 || platform == 11 || platform == 31 || platform == 32;
}

void Application_AddLogMessageHandler(VuruzEngine_LogMessageHandler* handler)
{
    // lock (typeof(Application)): subscribers may come and go on several threads.
    ScriptingMonitorScope lock(scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Application)));
    // Reading the list, combining and storing must be one step. If the list holds A and two
    // threads add B and C without the lock, one could store A+B and the other A+C, and a
    // subscriber would be lost.
    VuruzEngine_Application_StaticFields* statics = Statics();
    // Loggers on other threads read the field without the lock.
    __atomic_store_n(&statics->logHandlersMainThread,
                     AsLogMessageHandler(ManagedDelegate::Combine(AsDelegate(statics->logHandlersMainThread),
                                                                  AsDelegate(handler))),
                     __ATOMIC_RELEASE);
    // Sent on every subscription, without asking whether it is already on. It stays under the lock
    // so that it can't interleave with the recheck at the end of RemoveLogMessageHandler.
    Binding::Application_SetLogCallbackDefined::Call(1);
}

namespace
{
// One engine callback feeds both lists, so it may be switched off only when both are empty.
// Callers hold the lock, which keeps the answer true while they act on it.
bool HasLogHandlers(const VuruzEngine_Application_StaticFields* statics)
{
    return statics->logHandlersMainThread != nullptr || statics->logHandlersAnyThread != nullptr;
}
} // namespace

void Application_RemoveLogMessageHandler(VuruzEngine_LogMessageHandler* handler)
{
    // Only the address is taken outside the lock; the fields are read inside the two locked
    // sections below.
    VuruzEngine_Application_StaticFields* statics = Statics();
    {
        // lock (typeof(Application)): subscribers may come and go on several threads.
        ScriptingMonitorScope lock(scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Application)));
        // Delegates are immutable, so removal yields another list or null, and a log call that
        // already loaded the old list can finish with it. The release store pairs with the acquire
        // load in CallLogCallback.
        __atomic_store_n(&statics->logHandlersMainThread,
                         AsLogMessageHandler(ManagedDelegate::Remove(AsDelegate(statics->logHandlersMainThread),
                                                                     AsDelegate(handler))),
                         __ATOMIC_RELEASE);
        // The usual way out: someone still listens, so the callback stays on. Returning also
        // releases the lock.
        if (HasLogHandlers(statics))
            return;
    }
    // Nobody left to tell: the engine stops calling in on every log of every thread. Not under the
    // lock: the engine's removal waits for log calls running on other threads, whose handlers may
    // subscribe here.
    Binding::Application_SetLogCallbackDefined::Call(0);
    // A subscriber that came meanwhile keeps its calls.
    ScriptingMonitorScope lock(scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Application)));
    // Example: this thread removes the last handler and releases the lock, another thread adds one
    // and sends 1, then this thread sends 0. The callback would now be off with one subscriber, so
    // the lists are looked at again and 1 is sent.
    if (HasLogHandlers(statics))
        Binding::Application_SetLogCallbackDefined::Call(1);
}

void Application_CallLowMemory()
{
    // Copied to a local, so the null test and the call use the same list.
    VuruzEngine_LowMemoryHandler* handlers = Statics()->lowMemoryHandlers;
    if (handlers != nullptr)
        InvokeOrRaise(&handlers->base, nullptr);
}

void Application_CallLogCallback(ScriptingString* message, ScriptingString* stackTrace, int32_t logType,
                                 bool onMainThread)
{
    // The order follows the handler's parameters. Strings are passed as object pointers and the
    // integer by its address, which stays valid because the parameter lives until this function
    // returns.
    void* arguments[] = {message, stackTrace, &logType};
    // Each field is read once: another thread may subscribe meanwhile.
    VuruzEngine_LogMessageHandler* mainThread = __atomic_load_n(&Statics()->logHandlersMainThread, __ATOMIC_ACQUIRE);
    // A log from another thread skips this list and goes only to the any-thread list below.
    if (onMainThread && mainThread != nullptr)
        InvokeOrRaise(&mainThread->base, arguments);
    // An exception from the main-thread list leaves the function before this point, so the second
    // list is then not called for that message.
    VuruzEngine_LogMessageHandler* anyThread = __atomic_load_n(&Statics()->logHandlersAnyThread, __ATOMIC_ACQUIRE);
    if (anyThread != nullptr)
        InvokeOrRaise(&anyThread->base, arguments);
}

void Application_InvokeFocusChanged(bool focus)
{
    System_Action_1<bool>* handlers = Statics()->focusHandlers;
    // The flag is a value type, so its address is passed and not the value.
    void* arguments[] = {&focus};
    if (handlers != nullptr)
        InvokeOrRaise(&handlers->base, arguments);
}

bool Application_Internal_ApplicationWantsToQuit()
{
    System_Func_1<bool>* handlers = Statics()->quitRequestHandlers;
    // With no subscribers nobody can object, so quitting goes ahead.
    if (handlers == nullptr)
        return true;
    // The entries are called one by one because invoking a multicast delegate as a whole gives
    // only the last handler's answer and stops at the first exception. The list is immutable, so
    // the count holds even if a subscriber changes the event during the loop.
    const uintptr_t count = ManagedDelegate::GetInvocationCount(&handlers->base);
    for (uintptr_t i = 0; i < count; ++i)
    {
        System_MulticastDelegate* entry = ManagedDelegate::GetInvocationEntry(&handlers->base, i);
        // Declared inside the loop, so one subscriber's exception is not carried over to the next.
        ScriptingObject* exception = nullptr;
        ScriptingObject* result = ManagedDelegate::Invoke(entry, nullptr, &exception);
        // One subscriber's fault is not a vote against quitting.
        if (exception != nullptr)
        {
            Debug_LogException(exception);
            continue;
        }
        // The answer comes back as a boxed bool, and a missing one counts as consent. The first
        // refusal decides: with answers true, false, true the third subscriber is not asked.
        if (result != nullptr && !*static_cast<const bool*>(ScriptingObjectUnbox(result)))
            return false;
    }
    return true;
}

void Application_Internal_ApplicationQuit()
{
    // Unlike the request above, this only notifies: no answer is collected, and an exception ends
    // the round.
    System_Action* handlers = Statics()->quitHandlers;
    if (handlers != nullptr)
        InvokeOrRaise(&handlers->base, nullptr);
}

void Application_InvokeOnBeforeRender()
{
    // The subscribers are kept by BeforeRenderCallbacks; this entry only gives the engine a method
    // on Application to call.
    BeforeRenderCallbacks_Invoke();
}

// The runtime finds fields and methods by the strings in this table, so a name or signature
// changed here must also change wherever it is looked up.
VO2ROD_CLASS_BEGIN(VuruzEngine_Application, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Application",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_STATIC_FIELD(VuruzEngine_Application_StaticFields, lowMemoryHandlers, "VuruzEngine.LowMemoryHandler",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(VuruzEngine_Application_StaticFields, logHandlersMainThread, "VuruzEngine.LogMessageHandler",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(VuruzEngine_Application_StaticFields, logHandlersAnyThread, "VuruzEngine.LogMessageHandler",
                        kFieldAttrPrivate | kFieldAttrStatic);
    // In these type names the number after the backquote is the count of type parameters, and the
    // actual type follows in angle brackets.
    VO2ROD_STATIC_FIELD(VuruzEngine_Application_StaticFields, focusHandlers, "System.Action`1<System.Boolean>",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(VuruzEngine_Application_StaticFields, quitRequestHandlers, "System.Func`1<System.Boolean>",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(VuruzEngine_Application_StaticFields, quitHandlers, "System.Action",
                        kFieldAttrPrivate | kFieldAttrStatic);
    // Both entries are named Quit; the parameter list tells them apart, the empty one leading to
    // exit code 0.
    VO2ROD_METHOD("Quit", Application_Quit, "System.Void", "System.Int32", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Quit", Application_QuitDefault, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("get_isPlaying", Application_get_isPlaying, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_platform", Application_get_platform, "System.Int32", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_persistentDataPath", Application_get_persistentDataPath, "System.String", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_vuruzVersion", Application_get_vuruzVersion, "System.String", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_version", Application_get_version, "System.String", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_identifier", Application_get_identifier, "System.String", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_productName", Application_get_productName, "System.String", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("OpenURL", Application_OpenURL, "System.Void", "System.String", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("set_targetFrameRate", Application_set_targetFrameRate, "System.Void", "System.Int32",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_systemLanguage", Application_get_systemLanguage, "System.Int32", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_internetReachability", Application_get_internetReachability, "System.Int32", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_runsInEditor", Application_get_runsInEditor, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_isMobilePlatform", Application_get_isMobilePlatform, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("AddLogMessageHandler", Application_AddLogMessageHandler, "System.Void",
                  "VuruzEngine.LogMessageHandler", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("RemoveLogMessageHandler", Application_RemoveLogMessageHandler, "System.Void",
                  "VuruzEngine.LogMessageHandler", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("CallLowMemory", Application_CallLowMemory, "System.Void", "", kMethodAttrPrivate | kMethodAttrStatic);
    // The third parameter is declared as the enumeration, while the C++ function receives its
    // 32-bit integer value.
    VO2ROD_METHOD("CallLogCallback", Application_CallLogCallback, "System.Void",
                  "System.String,System.String,VuruzEngine.LogType,System.Boolean",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("InvokeFocusChanged", Application_InvokeFocusChanged, "System.Void", "System.Boolean",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("Internal_ApplicationWantsToQuit", Application_Internal_ApplicationWantsToQuit, "System.Boolean", "",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("Internal_ApplicationQuit", Application_Internal_ApplicationQuit, "System.Void", "",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("InvokeOnBeforeRender", Application_InvokeOnBeforeRender, "System.Void", "",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
