/*
 * Implements a manual-reset event, the per-thread synchronisation context and small managed thread
 * numbers, then registers them as managed classes. The event is a flag guarded by the object's own
 * monitor: waiters sleep on that monitor and a setter wakes them all. The current context and the
 * thread number live in thread-local storage, so reading them takes no lock. Native callers reach
 * an overridden Send or Post through the virtual wrappers, which look up the receiver's own
 * method; the base versions end in the callback's invoke.
 */
#include "Platform/VO2ROD/CorlibThreading.h"
#include <atomic>
#include <chrono>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMonitor.h"
#include "Platform/VO2ROD/ScriptingMethod.h"

namespace
{
// Starts at 1 because 0 in t_ManagedThreadId means that the thread has no number yet.
std::atomic<int32_t> s_NextManagedThreadId{1};
thread_local int32_t t_ManagedThreadId = 0;
// A strong handle, because the collector does not scan thread-local storage. A thread that ends
// keeps its handle; threads that set a context are few and long-lived.
thread_local uint32_t t_CurrentContextHandle = 0;

void RaiseIfDisposed(const System_Threading_ManualResetEvent* self)
{
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    if (self->m_Disposed)
        RaiseCorlibException("System", "ObjectDisposedException", "Cannot access a disposed object.");
}

// Finds the base class's declaration by name and parameter count. It serves as the key for the
// virtual lookup and is not itself the method to call.
ScriptingMethodPtr DeclaredContextMethod(const char* name, int parameterCount)
{
    return scripting_class_get_method_from_name(VO2ROD_CLASS(System_Threading_SynchronizationContext), name,
                                                parameterCount);
}

template <typename Function>
Function ResolveVirtual(ScriptingObject* self, ScriptingMethodPtr declared)
{
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    // Picks the receiver's override of the declared method. The cast below is unchecked, so
    // Function must match the native signature, with self as its first parameter.
    ScriptingMethodPtr method = scripting_object_get_virtual_method(self, declared);
    return reinterpret_cast<Function>(method->nativeFunction);
}
} // namespace

System_Threading_ManualResetEvent* ManualResetEvent_New(bool initialState)
{
    ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(System_Threading_ManualResetEvent));
    if (object == nullptr)
        RaiseOutOfMemory();
    auto* event = reinterpret_cast<System_Threading_ManualResetEvent*>(object);
    ManualResetEvent_ctor(event, initialState);
    return event;
}

void ManualResetEvent_ctor(System_Threading_ManualResetEvent* self, bool initialState)
{
    self->m_Signalled = initialState;
    self->m_Disposed = false;
}

bool ManualResetEvent_Set(System_Threading_ManualResetEvent* self)
{
    RaiseIfDisposed(self);
    // The flag changes and the pulse goes out under the monitor that WaitOne holds while it tests
    // the flag. Without it, a pulse could fall between a waiter's test and its sleep and be
    // missed.
    ScriptingMonitorScope lock(&self->header);
    self->m_Signalled = true;
    ScriptingMonitor::PulseAll(&self->header);
    return true;
}

bool ManualResetEvent_Reset(System_Threading_ManualResetEvent* self)
{
    RaiseIfDisposed(self);
    ScriptingMonitorScope lock(&self->header);
    // No pulse is needed, since clearing the flag gives a waiter nothing to go on.
    self->m_Signalled = false;
    return true;
}

bool ManualResetEvent_WaitOne(System_Threading_ManualResetEvent* self, int32_t millisecondsTimeout)
{
    RaiseIfDisposed(self);
    ScriptingMonitorScope lock(&self->header);
    if (millisecondsTimeout < 0)
    {
        // Waking does not prove that the event is set: another thread may reset it before this one
        // has the monitor again. The flag is therefore tested after each wake.
        while (!self->m_Signalled)
            ScriptingMonitor::Wait(&self->header, -1);
        return true;
    }
    // One fixed deadline keeps repeated wakes from stretching the total wait. With a time-out of
    // 100, a wake after 30 ms that finds the flag clear waits only about 70 more. The steady clock
    // ignores changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(millisecondsTimeout);
    while (!self->m_Signalled)
    {
        // The cast drops fractions, so 0.6 ms left counts as 0 and ends the wait. A time-out of 0
        // thus tests the flag and returns without sleeping.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        ScriptingMonitor::Wait(&self->header, static_cast<int32_t>(left));
    }
    return self->m_Signalled;
}

// Accepts null and repeated calls, as it only raises the flag that RaiseIfDisposed tests.
void ManualResetEvent_Dispose(System_Threading_ManualResetEvent* self)
{
    if (self != nullptr)
        self->m_Disposed = true;
}

void SynchronizationContext_ctor(System_Threading_SynchronizationContext*) {}

void SynchronizationContext_Send(System_Threading_SynchronizationContext*, System_Threading_SendOrPostCallback* callback,
                                 ScriptingObject* state)
{
    SendOrPostCallback_Invoke(callback, state);
}

void SynchronizationContext_Post(System_Threading_SynchronizationContext*, System_Threading_SendOrPostCallback* callback,
                                 ScriptingObject* state)
{
    // The callback has finished by the time this returns, and an exception it throws reaches the
    // poster.
    SendOrPostCallback_Invoke(callback, state);
}

System_Threading_SynchronizationContext* SynchronizationContext_CreateCopy(System_Threading_SynchronizationContext*)
{
    // The class has no fields beyond its header, so a fresh object serves as the copy.
    ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(System_Threading_SynchronizationContext));
    if (object == nullptr)
        RaiseOutOfMemory();
    return reinterpret_cast<System_Threading_SynchronizationContext*>(object);
}

System_Threading_SynchronizationContext* SynchronizationContext_get_Current()
{
    if (t_CurrentContextHandle == 0)
        return nullptr;
    return reinterpret_cast<System_Threading_SynchronizationContext*>(
        scripting_gchandle_get_target(t_CurrentContextHandle));
}

void SynchronizationContext_SetSynchronizationContext(System_Threading_SynchronizationContext* context)
{
    // The new handle is made before the old one is freed, so setting the same context again never
    // leaves it without a strong handle. Null stores 0, which get_Current reads as no context.
    const uint32_t previous = t_CurrentContextHandle;
    t_CurrentContextHandle = context != nullptr ? scripting_gchandle_new(&context->header, false) : 0;
    if (previous != 0)
        scripting_gchandle_free(previous);
}

void SynchronizationContext_VirtualSend(System_Threading_SynchronizationContext* self,
                                        System_Threading_SendOrPostCallback* callback, ScriptingObject* state)
{
    typedef void (*Function)(System_Threading_SynchronizationContext*, System_Threading_SendOrPostCallback*,
                             ScriptingObject*);
    // The declaration is looked up once, on the first call, and C++ makes that initialisation
    // thread-safe. The override is still resolved on each call, because receivers may differ in
    // class.
    static ScriptingMethodPtr declared = DeclaredContextMethod("Send", 2);
    ResolveVirtual<Function>(&self->header, declared)(self, callback, state);
}

void SynchronizationContext_VirtualPost(System_Threading_SynchronizationContext* self,
                                        System_Threading_SendOrPostCallback* callback, ScriptingObject* state)
{
    typedef void (*Function)(System_Threading_SynchronizationContext*, System_Threading_SendOrPostCallback*,
                             ScriptingObject*);
    static ScriptingMethodPtr declared = DeclaredContextMethod("Post", 2);
    ResolveVirtual<Function>(&self->header, declared)(self, callback, state);
}

void SendOrPostCallback_Invoke(System_Threading_SendOrPostCallback* callback, ScriptingObject* state)
{
    if (callback == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    // The slot holds the object reference itself, not the address of a variable that holds it.
    void* arguments[] = {state};
    // An exception comes back through this pointer and is raised again only after the invoke has
    // returned.
    ScriptingObject* exception = nullptr;
    ManagedDelegate::Invoke(&callback->base, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

int32_t Environment_get_CurrentManagedThreadId()
{
    // Relaxed order is enough, since only the uniqueness of the number matters and no other data
    // is published with it. The first thread to ask gets 1, the next 2, and each keeps its number.
    if (t_ManagedThreadId == 0)
        t_ManagedThreadId = s_NextManagedThreadId.fetch_add(1, std::memory_order_relaxed);
    return t_ManagedThreadId;
}

VO2ROD_CLASS_BEGIN(System_Threading_SendOrPostCallback, VO2ROD_CORLIB, "System.Threading", "SendOrPostCallback",
                   VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD("Invoke", SendOrPostCallback_Invoke, "System.Void", "System.Object",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(System_Threading_ManualResetEvent, VO2ROD_CORLIB, "System.Threading", "ManualResetEvent",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed)
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(m_Signalled, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Disposed, "System.Boolean", kFieldAttrPrivate);
    // The return and parameter types are given as text and leave out self, so they must be kept in
    // step with the native signature by hand.
    VO2ROD_METHOD(".ctor", ManualResetEvent_ctor, "System.Void", "System.Boolean",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Set", ManualResetEvent_Set, "System.Boolean", "", kMethodAttrPublic);
    VO2ROD_METHOD("Reset", ManualResetEvent_Reset, "System.Boolean", "", kMethodAttrPublic);
    VO2ROD_METHOD("WaitOne", ManualResetEvent_WaitOne, "System.Boolean", "System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("Dispose", ManualResetEvent_Dispose, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(System_Threading_SynchronizationContext, VO2ROD_CORLIB, "System.Threading",
                   "SynchronizationContext", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD(".ctor", SynchronizationContext_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    // DeclaredContextMethod searches for "Send" and "Post" with two parameters, so a change to
    // either name or parameter list must be made there too.
    VO2ROD_METHOD("Send", SynchronizationContext_Send, "System.Void", "System.Threading.SendOrPostCallback,System.Object",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Post", SynchronizationContext_Post, "System.Void", "System.Threading.SendOrPostCallback,System.Object",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("CreateCopy", SynchronizationContext_CreateCopy, "System.Threading.SynchronizationContext", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("get_Current", SynchronizationContext_get_Current, "System.Threading.SynchronizationContext", "",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("SetSynchronizationContext", SynchronizationContext_SetSynchronizationContext, "System.Void",
                  "System.Threading.SynchronizationContext", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

VO2ROD_DEFINE_CLASS_(System_Environment, System_Object, VO2ROD_CORLIB, "System", "Environment",
                     VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed, 0u,
                     static_cast<uint32_t>(sizeof(System_Object)))
    VO2ROD_METHOD("get_CurrentManagedThreadId", Environment_get_CurrentManagedThreadId, "System.Int32", "",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
