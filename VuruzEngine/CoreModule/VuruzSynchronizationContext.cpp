#include "VuruzEngine/CoreModule/VuruzSynchronizationContext.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMonitor.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Debug.h"

namespace
{
constexpr int32_t kInitialCapacity = 20;

struct DisposeOnExit
{
    explicit DisposeOnExit(System_Threading_ManualResetEvent* event) : event(event) {}
    ~DisposeOnExit() { ManualResetEvent_Dispose(event); }
    System_Threading_ManualResetEvent* event;
};

void RequireSelf(VuruzEngine_VuruzSynchronizationContext* self)
{
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
}

void VuruzSynchronizationContext_cctor()
{
    VO2ROD_STATICS(VuruzEngine_VuruzSynchronizationContext)->sendTimeoutMilliseconds = kDefaultSendTimeoutMilliseconds;
}

int32_t SendTimeout()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_VuruzSynchronizationContext));
    return VO2ROD_STATICS(VuruzEngine_VuruzSynchronizationContext)->sendTimeoutMilliseconds;
}

// Takes the sender's work back out of the queue; false when a drain has taken it already.
bool Withdraw(ManagedList<QueuedWork>* queue, System_Threading_ManualResetEvent* waitHandle)
{
    ScriptingMonitorScope lock(&queue->header);
    for (int32_t i = 0; i < List_get_Count(queue); ++i)
    {
        if (List_get_Item(queue, i).waitHandle == waitHandle)
        {
            List_RemoveAt(queue, i);
            return true;
        }
    }
    return false;
}
} // namespace

void QueuedWork_Invoke(QueuedWork* self)
{
    void* arguments[] = {self->state};
    ScriptingObject* exception = nullptr;
    if (self->callback != nullptr)
        ManagedDelegate::Invoke(&self->callback->base, arguments, &exception);
    else
        exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System", "NullReferenceException", "");
    if (exception != nullptr)
        Debug_LogException(exception);
    if (self->waitHandle != nullptr)
        ManualResetEvent_Set(self->waitHandle);
}

VuruzEngine_VuruzSynchronizationContext* VuruzSynchronizationContext_New(int32_t mainThreadId)
{
    auto* context = vo2rod_collections::NewObject<VuruzEngine_VuruzSynchronizationContext>(
        VO2ROD_CLASS(VuruzEngine_VuruzSynchronizationContext));
    VuruzSynchronizationContext_ctor(context, mainThreadId);
    return context;
}

void VuruzSynchronizationContext_ctor(VuruzEngine_VuruzSynchronizationContext* self, int32_t mainThreadId)
{
    VuruzSynchronizationContext_ctor_queue(self, List_New<QueuedWork>(kInitialCapacity), mainThreadId);
}

void VuruzSynchronizationContext_ctor_queue(VuruzEngine_VuruzSynchronizationContext* self,
                                            ManagedList<QueuedWork>* queue, int32_t mainThreadId)
{
    RequireSelf(self);
    self->currentFrameWork = List_New<QueuedWork>(kInitialCapacity);
    SynchronizationContext_ctor(&self->base);
    self->pendingWork = queue;
    self->mainThreadId = mainThreadId;
}

void VuruzSynchronizationContext_Send(VuruzEngine_VuruzSynchronizationContext* self,
                                      System_Threading_SendOrPostCallback* callback, ScriptingObject* state)
{
    RequireSelf(self);
    if (Environment_get_CurrentManagedThreadId() == self->mainThreadId)
    {
        SendOrPostCallback_Invoke(callback, state);
        return;
    }
    System_Threading_ManualResetEvent* waitHandle = ManualResetEvent_New(false);
    DisposeOnExit dispose(waitHandle);
    {
        ScriptingMonitorScope lock(&self->pendingWork->header);
        List_Add(self->pendingWork, QueuedWork{callback, state, waitHandle});
    }
    const int32_t timeout = SendTimeout();
    if (ManualResetEvent_WaitOne(waitHandle, timeout))
        return;
    if (Withdraw(self->pendingWork, waitHandle))
        RaiseCorlibException("System", "InvalidOperationException",
                             "The main thread did not run the sent work in time; it was withdrawn.");
    // A drain is running it: it ends when the callback does.
    ManualResetEvent_WaitOne(waitHandle, -1);
}

void VuruzSynchronizationContext_Post(VuruzEngine_VuruzSynchronizationContext* self,
                                      System_Threading_SendOrPostCallback* callback, ScriptingObject* state)
{
    RequireSelf(self);
    ScriptingMonitorScope lock(&self->pendingWork->header);
    List_Add(self->pendingWork, QueuedWork{callback, state, nullptr});
}

System_Threading_SynchronizationContext*
VuruzSynchronizationContext_CreateCopy(VuruzEngine_VuruzSynchronizationContext* self)
{
    RequireSelf(self);
    auto* copy = vo2rod_collections::NewObject<VuruzEngine_VuruzSynchronizationContext>(
        VO2ROD_CLASS(VuruzEngine_VuruzSynchronizationContext));
    VuruzSynchronizationContext_ctor_queue(copy, self->pendingWork, self->mainThreadId);
    return &copy->base;
}

void VuruzSynchronizationContext_Exec(VuruzEngine_VuruzSynchronizationContext* self)
{
    RequireSelf(self);
    ManagedList<QueuedWork>* current = self->currentFrameWork;
    {
        ScriptingMonitorScope lock(&self->pendingWork->header);
        const int32_t count = List_get_Count(self->pendingWork);
        for (int32_t i = 0; i < count; ++i)
            List_Add(current, List_get_Item(self->pendingWork, i));
        List_Clear(self->pendingWork);
    }
    for (int32_t i = 0; i < List_get_Count(current); ++i)
    {
        QueuedWork work = List_get_Item(current, i);
        QueuedWork_Invoke(&work);
    }
    List_Clear(current);
}

void VuruzSynchronizationContext_InitializeSynchronizationContext()
{
    if (SynchronizationContext_get_Current() != nullptr)
        return;
    VuruzEngine_VuruzSynchronizationContext* context =
        VuruzSynchronizationContext_New(Environment_get_CurrentManagedThreadId());
    SynchronizationContext_SetSynchronizationContext(&context->base);
}

void VuruzSynchronizationContext_ExecuteTasks()
{
    System_Threading_SynchronizationContext* current = SynchronizationContext_get_Current();
    // Exactly this class: a subclass installed by a script keeps its own queue.
    if (current != nullptr && current->header.klass == VO2ROD_CLASS(VuruzEngine_VuruzSynchronizationContext))
        VuruzSynchronizationContext_Exec(reinterpret_cast<VuruzEngine_VuruzSynchronizationContext*>(current));
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_VuruzSynchronizationContext_QueuedWork, VUZ_CORE_MODULE_IMAGE, "", "QueuedWork",
                       kTypeAttrNestedPrivate)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_VuruzSynchronizationContext));
    VO2ROD_FIELD(callback, "System.Threading.SendOrPostCallback", kFieldAttrPrivate);
    VO2ROD_FIELD(state, "System.Object", kFieldAttrPrivate);
    VO2ROD_FIELD(waitHandle, "System.Threading.ManualResetEvent", kFieldAttrPrivate);
    VO2ROD_METHOD("Invoke", QueuedWork_Invoke, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_VuruzSynchronizationContext, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "VuruzSynchronizationContext", VO2ROD_DEF(System_Threading_SynchronizationContext),
                   kTypeAttrNotPublic | kTypeAttrSealed)
    VO2ROD_FIELD(pendingWork, "System.Collections.Generic.List`1<VuruzEngine.VuruzSynchronizationContext/QueuedWork>",
                 kFieldAttrPrivate | kFieldAttrInitOnly);
    VO2ROD_FIELD(currentFrameWork,
                 "System.Collections.Generic.List`1<VuruzEngine.VuruzSynchronizationContext/QueuedWork>",
                 kFieldAttrPrivate | kFieldAttrInitOnly);
    VO2ROD_FIELD(mainThreadId, "System.Int32", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_VuruzSynchronizationContext_StaticFields, sendTimeoutMilliseconds, "System.Int32",
                        kFieldAttrPublic | kFieldAttrStatic);
    builder.ClassConstructor(&VuruzSynchronizationContext_cctor);
    VO2ROD_METHOD(".ctor", VuruzSynchronizationContext_ctor, "System.Void", "System.Int32",
                  kMethodAttrPrivate | kMethodAttrSpecialName);
    VO2ROD_METHOD(".ctor", VuruzSynchronizationContext_ctor_queue, "System.Void",
                  "System.Collections.Generic.List`1<VuruzEngine.VuruzSynchronizationContext/QueuedWork>,System.Int32",
                  kMethodAttrPrivate | kMethodAttrSpecialName);
    VO2ROD_METHOD("Send", VuruzSynchronizationContext_Send, "System.Void",
                  "System.Threading.SendOrPostCallback,System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Post", VuruzSynchronizationContext_Post, "System.Void",
                  "System.Threading.SendOrPostCallback,System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("CreateCopy", VuruzSynchronizationContext_CreateCopy, "System.Threading.SynchronizationContext", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Exec", VuruzSynchronizationContext_Exec, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("InitializeSynchronizationContext", VuruzSynchronizationContext_InitializeSynchronizationContext,
                  "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("ExecuteTasks", VuruzSynchronizationContext_ExecuteTasks, "System.Void", "",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
