/*
 * Steps managed enumerators for behaviours and arranges when each one steps next. Run invokes
 * MoveNext, then Current, and HandleYieldedValue turns the yielded object into a wait: a delayed
 * call, a link to another coroutine, or a completion callback on an asynchronous operation.
 * Delayed calls and callbacks return through ContinueCoroutine, while a finished coroutine runs
 * its waiter directly. A record is deleted once m_RefCount is 0 and no managed object holds it. So
 * a count is taken before a wait is set up, and the link between two records is cleared before the
 * count it owned is dropped.
 */
#include "Runtime/Threads/DeferredReleaseQueue.h"
#include "Runtime/Mono/Coroutine.h"
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <vector>
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/AsyncOperation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// The managed Coroutine and AsyncOperation objects keep their native record in the first field.
void* FirstFieldPointer(ScriptingObjectPtr object)
{
    // The field is read right behind the object header, so this fits classes whose first field is
    // the pointer. The object must not be null; callers test that first.
    void* pointer;
    std::memcpy(&pointer, reinterpret_cast<const char*>(object) + sizeof(ScriptingObject), sizeof(pointer));
    return pointer;
}

float FirstFieldFloat(ScriptingObjectPtr object)
{
    float value;
    std::memcpy(&value, reinterpret_cast<const char*>(object) + sizeof(ScriptingObject), sizeof(value));
    return value;
}

int32_t InstanceIDOf(const MonoBehaviour* behaviour)
{
    // Stop clears m_Behaviour, after which this gives 0. Run and Stop therefore read the ID before
    // anything can clear it.
    return behaviour != nullptr ? behaviour->GetInstanceID() : 0;
}

// Records whose managed object the finaliser thread collected, waiting for the main thread.
DeferredReleaseQueue<Coroutine>& GetDeferredReleases()
{
    // Allocated once and never destroyed, so a finaliser that pushes while the process is exiting
    // still finds a live queue.
    static DeferredReleaseQueue<Coroutine>* releases = new DeferredReleaseQueue<Coroutine>();
    return *releases;
}

// Records that a managed Coroutine holds. The collector keeps an object with a finalizer until the
// finalizer has run, and the finalizer's release takes the record out, so every pointer here is live.
std::unordered_set<Coroutine*>& GetManagedHeld()
{
    static std::unordered_set<Coroutine*> held;
    return held;
}

// Flag, pointer and set entry change together. ReleaseManagedHeldAtShutdown writes through
// m_ManagedObject for the records in the set, so an entry left behind would make it write into an
// object that is gone.
void ForgetManagedObject(Coroutine* coroutine)
{
    coroutine->m_IsReferencedByMono = 0;
    coroutine->m_ManagedObject = nullptr;
    GetManagedHeld().erase(coroutine);
}

// Drops one count; true when that freed (or finished) the record.
bool DropReference(Coroutine* coroutine)
{
    // Read before the drop, because RemoveReference may delete the record. A count of 2 gives
    // false and leaves 1; a count of 1 gives true, and the caller must then leave the record
    // alone.
    const bool last = coroutine->m_RefCount == 1;
    Coroutine::RemoveReference(coroutine);
    return last;
}

// Cancels the pending wake-ups of a record, and of a nested coroutine that continues it.
void CancelWakeUps(int32_t instanceID, Coroutine* record)
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(instanceID, &Coroutine::ContinueCoroutine, &Coroutine::MatchesRecord, record);
}
} // namespace

// The count starts at 1 and belongs to the creator, who must give it up through RemoveReference
// before the record can be freed.
Coroutine::Coroutine()
    : m_ListNode(this), m_Method(nullptr), m_MoveNext(nullptr), m_Current(nullptr), m_Behaviour(nullptr),
      m_RefCount(1), m_IsReferencedByMono(0), m_DoneRunning(0), m_ManagedObject(nullptr), m_ContinueWhenFinished(nullptr),
      m_WaitingFor(nullptr), m_AsyncOperation(nullptr), m_IsIEnumeratorCoroutine(0)
{
}

Coroutine::~Coroutine()
{
    m_Enumerator.Release();
}

const char* Coroutine::GetMethodName() const
{
    return m_Method != nullptr ? scripting_method_get_name(m_Method) : nullptr;
}

// The caller must have called AddReference first: that count passes to the delayed call, whose
// clean-up is RemoveReference. Without it the clean-up would drop a count that something else
// owns.
void Coroutine::ScheduleWakeUp(uint32_t mode, float delay)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (calls == nullptr)
    {
        // Without the manager nothing would ever run the clean-up of the count the caller took.
        RemoveReference(this);
        return;
    }
    calls->CallDelayed(&Coroutine::ContinueCoroutine, InstanceIDOf(m_Behaviour), this, &Coroutine::RemoveReference,
                       mode, delay, 0.0f);
}

// A step that ends in an exception, or after Stop, sets up no new wait and takes no count for one.
// The record then ends when the caller drops the count that brought it here.
bool Coroutine::Run(bool* hadException)
{
    if (hadException != nullptr)
        *hadException = false;
    const int32_t context = InstanceIDOf(m_Behaviour);
    // Managed code may stop this coroutine from inside its own MoveNext. This count keeps the
    // record alive until the invocation returns.
    AddReference();
    uint8_t moved = 0;
    ScriptingExceptionPtr exception = nullptr;
    {
        ScriptingInvocation invocation(GetCoreScriptingClasses().setupCoroutine_InvokeMoveNext);
        invocation.SetLogContext(context);
        invocation.AddObject(GetEnumerator());
        invocation.AddIntPtr(&moved);
        invocation.Invoke(&exception);
    }
    // True means the other counts went away during MoveNext, so no member may be read from here
    // on.
    if (DropReference(this))
        return false;
    if (exception != nullptr)
    {
        if (hadException != nullptr)
            *hadException = true;
        return true;
    }

    if (moved != 0)
    {
        // Stop ran during MoveNext. The yielded value is ignored, since a wake-up without a
        // behaviour could not continue.
        if (m_Behaviour == nullptr)
            return true;
        ScriptingObjectPtr enumerator = GetEnumerator();
        ScriptingInvocation invocation(m_Current);
        // A value-type enumerator's getter runs on the value inside its box.
        if (scripting_class_is_valuetype(scripting_object_get_class(enumerator)))
            invocation.SetTargetValue(scripting_object_unbox(enumerator));
        else
            invocation.SetTargetObject(enumerator);
        invocation.SetLogContext(context);
        ScriptingObjectPtr value = invocation.Invoke(&exception);
        if (exception != nullptr)
        {
            if (hadException != nullptr)
                *hadException = true;
            return true;
        }
        HandleYieldedValue(value);
        return true;
    }

    // Finished: the coroutine waiting for this one steps at once.
    AddReference();
    if (Coroutine* continuation = m_ContinueWhenFinished)
    {
        // Both directions of the link are cleared before the waiter runs. Otherwise the final
        // RemoveReference of this record would find the link again and drop the waiter's count a
        // second time.
        m_ContinueWhenFinished = nullptr;
        continuation->m_WaitingFor = nullptr;
        if (continuation->m_Behaviour != nullptr)
        {
            // Set before the waiter steps: if it yields this same coroutine again,
            // HandleYieldedValue sees it as done and carries on instead of waiting for an end that
            // has already happened.
            m_DoneRunning = 1;
            continuation->Run();
        }
        // This is the count the link owned. It is held across the waiter's Run, so the waiter
        // survives its own step.
        RemoveReference(continuation);
    }
    return !DropReference(this);
}

// Chooses the wait from the class of the yielded object. The three wait classes must match
// exactly, asynchronous operations may be subclasses, and null or an unknown object means the next
// frame. Each wait adds its own count: a record stepped by a delayed call goes from 1 to 2 here,
// and back to 1 when the old call's clean-up runs. m_Behaviour must be set, as the enumerator case
// calls through it.
void Coroutine::HandleYieldedValue(ScriptingObjectPtr value)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    ScriptingClassPtr klass = value != nullptr ? scripting_object_get_class(value) : nullptr;
    const int32_t context = InstanceIDOf(m_Behaviour);

    if (klass != nullptr && klass == core.waitForSeconds)
    {
        AddReference();
        const float seconds = FirstFieldFloat(value);
        // NaN is only reported; the wake-up is still scheduled with it.
        if (std::isnan(seconds))
            ErrorStringObject("float.NaN has been passed into WaitForSeconds which will result in an infinite wait time.",
                              context);
        ScheduleWakeUp(kCoroutineNextFrameMode, seconds);
        return;
    }
    if (klass != nullptr && klass == core.waitForFixedUpdate)
    {
        AddReference();
        ScheduleWakeUp(kCoroutineFixedStepMode, 0.0f);
        return;
    }
    if (klass != nullptr && klass == core.waitForEndOfFrame)
    {
        AddReference();
        ScheduleWakeUp(kCoroutineEndOfFrameMode, -1.0f);
        return;
    }
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (klass != nullptr && common.iEnumerator != nullptr && scripting_class_is_assignable_from(common.iEnumerator, klass))
    {
        AddReference();
        Coroutine* nested = nullptr;
        // The nested enumerator becomes a coroutine of the same behaviour, and the count just
        // taken will belong to the link between the two.
        if (!m_Behaviour->CreateCoroutine(value, nullptr, &nested))
        {
            // Nothing will resume this coroutine, so nothing may keep the count taken for it.
            RemoveReference(this);
            return;
        }
        if (nested != nullptr)
        {
            // The flag on both records marks them as one chain. Stop uses it to cancel the nested
            // wake-ups too, and the Matches functions use it to find a nested wake-up through the
            // outer record. A coroutine yielded as a Coroutine object does not get the flag here,
            // so stopping its waiter leaves it running.
            nested->m_IsIEnumeratorCoroutine = 1;
            m_IsIEnumeratorCoroutine = 1;
            nested->m_ContinueWhenFinished = this;
            m_WaitingFor = nested;
        }
        else
            ScheduleWakeUp(kCoroutineNextFrameMode, 0.0f);
        return;
    }
    if (klass != nullptr && klass == core.coroutine && FirstFieldPointer(value) != nullptr)
    {
        Coroutine* other = static_cast<Coroutine*>(FirstFieldPointer(value));
        if (other->m_DoneRunning != 0)
        {
            // Nothing is left to wait for, so the next step runs now, inside the current one, and
            // no count is added.
            ContinueCoroutine(m_Behaviour, this);
            return;
        }
        // A record has room for one waiter, and waiting for itself would never end. In either case
        // no count is taken and no wake-up is set.
        if (other->m_ContinueWhenFinished == nullptr && other != this)
        {
            AddReference();
            other->m_ContinueWhenFinished = this;
            m_WaitingFor = other;
            return;
        }
        DebugStringToFile("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can "
                          "wait for another coroutine!",
                          __FILE__, __LINE__, kLogModeLog, context);
        return;
    }
    if (klass != nullptr && core.asyncOperation != nullptr && scripting_class_is_subclass_of(klass, core.asyncOperation) &&
        FirstFieldPointer(value) != nullptr)
    {
        AsyncOperation* operation = static_cast<AsyncOperation*>(FirstFieldPointer(value));
        AddReference();
        if (!operation->IsDone())
        {
            // An operation also has room for one waiter. The later coroutine keeps its count and
            // resumes on the next frame, without waiting for the operation.
            if (operation->HasCoroutineCallback())
            {
                ErrorStringObject("This asynchronous operation is already being yielded from another coroutine. An "
                                  "asynchronous operation can only be yielded once.",
                                  context);
                ScheduleWakeUp(kCoroutineNextFrameMode, 0.0f);
                return;
            }
            operation->SetCoroutineCallback(&Coroutine::ContinueCoroutine, m_Behaviour, this, &Coroutine::RemoveReference);
            // Retained before the previous operation is released, so yielding the same operation
            // again cannot free it in between.
            operation->Retain();
            if (m_AsyncOperation != nullptr)
                m_AsyncOperation->Release();
            m_AsyncOperation = operation;
            return;
        }
        ScheduleWakeUp(kCoroutineNextFrameMode, 0.0f);
        return;
    }
    AddReference();
    ScheduleWakeUp(kCoroutineNextFrameMode, 0.0f);
}

int Coroutine::ContinueCoroutine(Object* behaviour, void* userData)
{
    ProcessDeferredReleases();
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    // A record that was stopped has a null m_Behaviour and fails this test. The 1 returned still
    // lets the wake-up's count be dropped.
    if (behaviour == nullptr || behaviour != coroutine->m_Behaviour)
    {
        ErrorStringObject("Coroutine continue failure", behaviour != nullptr ? behaviour->GetInstanceID() : 0);
        return 1;
    }
    // When Run returns false the record may already be deleted, and 0 keeps the clean-up away from
    // it.
    return coroutine->Run() ? 1 : 0;
}

void Coroutine::Stop()
{
    const int32_t context = InstanceIDOf(m_Behaviour);
    m_ListNode.RemoveFromList();
    m_Behaviour = nullptr;
    if (Coroutine* waited = m_WaitingFor)
    {
        // Cleared before the cancel: should that drop the nested record's last count,
        // RemoveReference would otherwise follow the link and drop this record's count as well.
        waited->m_ContinueWhenFinished = nullptr;
        m_WaitingFor = nullptr;
        if (waited->m_IsIEnumeratorCoroutine != 0 && m_IsIEnumeratorCoroutine != 0)
            CancelWakeUps(context, waited);
        // Drops the count the link owned. This may delete the record, so it comes last.
        RemoveReference(this);
    }
    else if (AsyncOperation* operation = m_AsyncOperation)
    {
        // The callback's clean-up drops the count it owned, unless the completion already ran it. The
        // record may be gone afterwards.
        m_AsyncOperation = nullptr;
        operation->CancelCoroutineCallback();
        operation->Release();
    }
}

void Coroutine::RemoveReference(void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (--coroutine->m_RefCount > 0)
        return;
    // Reached when the count hits 0, whether the enumerator finished, threw or was stopped.
    coroutine->m_DoneRunning = 1;
    if (Coroutine* continuation = coroutine->m_ContinueWhenFinished)
    {
        coroutine->m_ContinueWhenFinished = nullptr;
        continuation->m_WaitingFor = nullptr;
        // The waiter is not stepped here, it just loses the link's count. If a nested coroutine
        // throws, its waiter normally ends with it for that reason.
        RemoveReference(continuation);
    }
    if (Coroutine* waited = coroutine->m_WaitingFor)
    {
        waited->m_ContinueWhenFinished = nullptr;
        coroutine->m_WaitingFor = nullptr;
    }
    coroutine->m_ListNode.RemoveFromList();
    if (AsyncOperation* operation = coroutine->m_AsyncOperation)
    {
        // With the count at 0 the callback's count is already gone, so the callback is removed
        // without running its clean-up.
        operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
        coroutine->m_AsyncOperation = nullptr;
        operation->Release();
    }
    // A managed object may keep the record for long after this; letting go of the handle here
    // means the enumerator is not kept alive with it.
    coroutine->m_Enumerator.Release();
    if (coroutine->m_IsReferencedByMono == 0)
        delete coroutine;
}

void Coroutine::Release(Coroutine* coroutine)
{
    // Also makes a repeated release harmless, since the first one clears the flag.
    if (coroutine == nullptr || coroutine->m_IsReferencedByMono == 0)
        return;
    ForgetManagedObject(coroutine);
    // Still running: with the flag now cleared, the last RemoveReference deletes the record.
    if (coroutine->m_RefCount > 0)
        return;
    if (coroutine->IsInList())
        ErrorString("coroutine->IsInList()");
    delete coroutine;
}

void Coroutine::ReleaseFromAnyThread(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    if (CurrentThreadIsMainThread())
    {
        Release(coroutine);
        return;
    }
    GetDeferredReleases().Push(coroutine);
}

void Coroutine::ProcessDeferredReleases()
{
    GetDeferredReleases().Drain([](Coroutine* coroutine) { Release(coroutine); });
}

void Coroutine::ReleaseManagedHeldAtShutdown()
{
    // Queued releases go first, so their records leave the set and are not handled twice.
    ProcessDeferredReleases();
    std::unordered_set<Coroutine*> held;
    held.swap(GetManagedHeld());
    for (Coroutine* coroutine : held)
    {
        const void* cleared = nullptr;
        std::memcpy(reinterpret_cast<char*>(coroutine->m_ManagedObject) + sizeof(ScriptingObject), &cleared,
                    sizeof(cleared));
        coroutine->m_IsReferencedByMono = 0;
        coroutine->m_ManagedObject = nullptr;
        // A record still running is freed by its last count, as any other.
        if (coroutine->m_RefCount <= 0)
            delete coroutine;
    }
}

size_t Coroutine::GetDeferredReleaseCount()
{
    return GetDeferredReleases().Count();
}

int Coroutine::MatchesMethodName(void* recordUserData, void* name)
{
    const Coroutine* coroutine = static_cast<const Coroutine*>(recordUserData);
    const char* own = coroutine->GetMethodName();
    // A record without a method has no name and matches none.
    return own != nullptr && name != nullptr && std::strcmp(own, static_cast<const char*>(name)) == 0 ? 1 : 0;
}

int Coroutine::MatchesEnumerator(void* recordUserData, void* enumerator)
{
    const Coroutine* coroutine = static_cast<const Coroutine*>(recordUserData);
    if (coroutine->GetEnumerator() == enumerator)
        return 1;
    // While an outer coroutine waits for a nested enumerator, the pending wake-up belongs to the
    // nested record. Comparing the waiter's enumerator lets a search for the outer one find it.
    const Coroutine* continued = coroutine->m_ContinueWhenFinished;
    return coroutine->m_IsIEnumeratorCoroutine != 0 && continued != nullptr && continued->GetEnumerator() == enumerator
               ? 1
               : 0;
}

int Coroutine::MatchesRecord(void* recordUserData, void* record)
{
    const Coroutine* coroutine = static_cast<const Coroutine*>(recordUserData);
    if (coroutine == record)
        return 1;
    return coroutine->m_IsIEnumeratorCoroutine != 0 && coroutine->m_ContinueWhenFinished == record ? 1 : 0;
}

ScriptingObjectPtr CreateManagedCoroutine(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return nullptr;
    ScriptingClassPtr klass = GetCoreScriptingClasses().coroutine;
    ScriptingObjectPtr managed = klass != nullptr ? scripting_object_new(klass) : nullptr;
    // Without a managed object the record stays unmarked, and its last count deletes it as usual.
    if (managed == nullptr)
        return nullptr;
    coroutine->m_IsReferencedByMono = 1;
    coroutine->m_ManagedObject = managed;
    GetManagedHeld().insert(coroutine);
    std::memcpy(reinterpret_cast<char*>(managed) + sizeof(ScriptingObject), &coroutine, sizeof(coroutine));
    return managed;
}

Coroutine* GetCoroutineFromManaged(ScriptingObjectPtr managedCoroutine)
{
    return managedCoroutine != nullptr ? static_cast<Coroutine*>(FirstFieldPointer(managedCoroutine)) : nullptr;
}
