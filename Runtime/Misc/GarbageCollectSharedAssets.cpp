/*
 * Finds loaded engine objects that nothing in use refers to and destroys them. A collection copies
 * the instance-ID map into collector entries, marks the roots, builds the collector's ID map,
 * follows references from everything marked, and deletes whatever stayed unmarked by its ID. Roots
 * are seeded before the map is built because seeding moves entries, which would make stored
 * indices stale, and because the map takes only unmarked entries. Deletion depends on the shared
 * thread pointer: with a started thread the caller only detaches objects and that thread frees
 * them, otherwise the caller does both.
 */
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include <algorithm>
#include "Platform/VO2ROD/GarbageCollector.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/Misc/BatchDeleteThread.h"
#include "Runtime/Misc/GenericSlowGarbageCollector.h"
#include "Runtime/Misc/PlayerStartupServices.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/AbsoluteTime.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// Null before StartBatchDeleteThread and again after StopBatchDeleteThread, so users test both the
// pointer and IsStarted().
BatchDeleteThread* s_BatchDeleteThread = nullptr;

// One collection at a time.
Mutex& UnloadMutex()
{
    // A function-local static is built on first use, so it does not depend on the initialisation
    // order of other globals.
    static Mutex s_Mutex;
    return s_Mutex;
}

// start must not be later than end: the difference is unsigned and would wrap to a huge time.
double MillisecondsSince(uint64_t start, uint64_t end)
{
    return AbsoluteTimeToMilliseconds(end - start);
}

// Looks up and detaches up to 256 objects under the object lock, then hands them over. The look-up
// happens right before each detach: a clean-up may destroy later objects of the same batch, and
// an ID given twice must not free its object twice.
void DeleteBatch(const int32_t* instanceIDs, uint32_t count)
{
    if (s_BatchDeleteThread == nullptr || !s_BatchDeleteThread->IsStarted())
    {
        // No thread to hand over to (start-up, shutdown, tests): free here.
        LockObjectCreation();
        for (uint32_t i = 0; i < count; ++i)
            DestroySingleObject(InstanceIDToObjectMap::find(instanceIDs[i]));
        UnlockObjectCreation();
        return;
    }
    // The slots are requested before anything is detached, so when none are given the objects of
    // this batch are still registered.
    Object** slots = s_BatchDeleteThread->OpenBatch(count);
    if (slots == nullptr)
        return;
    // Counts the slots really filled, packed from the front. With 5 IDs of which one is unknown
    // and one is a repeat, used ends at 3 and the commit passes 3 filled slots out of 5 opened.
    uint32_t used = 0;
    LockObjectCreation();
    for (uint32_t i = 0; i < count; ++i)
    {
        Object* object = InstanceIDToObjectMap::find(instanceIDs[i]);
        if (object == nullptr)
            continue;
        // Once unregistered, the object can no longer be found by its ID, which is what makes a
        // repeated ID in this batch come back null.
        UnregisterObjectNoLock(object);
        slots[used++] = object;
    }
    UnlockObjectCreation();
    s_BatchDeleteThread->CommitBatch(slots, used, count);
}

bool IsGameObjectOrTransform(const Object& object)
{
    return object.IsDerivedFrom(&TypeRecords::GameObject) || object.IsDerivedFrom(&TypeRecords::Transform);
}

// Objects not from a file that are in use by being what they are: the managers, behaviours with
// a script, and components attached to a game object (their game object and transform are not
// collected, so the component must not be either).
bool IsNonPersistentRoot(Object& object)
{
    if (object.IsDerivedFrom(&TypeRecords::GlobalGameManager))
        return true;
    if (object.IsDerivedFrom(&TypeRecords::MonoBehaviour) &&
        static_cast<MonoBehaviour&>(object).GetManagedReference().GetScriptInstanceID() != 0)
        return true;
    return object.IsDerivedFrom(&TypeRecords::Component) &&
           static_cast<Vuruz::Component&>(object).GetGameObjectPtr() != nullptr;
}

// Takes a snapshot of the instance-ID map under the object lock. Later steps work on these entries
// alone, so an object created after the unlock is neither marked nor deleted by this collection.
void FindLiveObjects(GenericSlowGarbageCollector& collector, bool includeNonPersistent)
{
    dynamic_array<GenericSlowGarbageCollector::Entry>& entries = collector.GetEntries();
    LockObjectCreation();
    entries.reserve(InstanceIDToObjectMap::size());
    InstanceIDMap& map = *InstanceIDMapStorage::g_Map;
    for (InstanceIDMap::iterator it = map.begin(); it != map.end(); ++it)
    {
        Object* object = it->value;
        if (object == nullptr)
            continue;
        // The type index fills the low 29 bits and the flags sit above it. A persistent object of
        // type index 5 with the don't-unload flag ends as 0xC0000005: bit 30 for persistent, bit
        // 31 for root, 5 below.
        uint32_t bits = object->GetRuntimeTypeIndex() & GenericSlowGarbageCollector::kClassIndexMask;
        if (object->IsPersistent())
            bits |= GenericSlowGarbageCollector::kPersistentBit;
        if ((object->GetHideFlags() & kHideFlagsDontUnloadUnusedAsset) != 0 ||
            (includeNonPersistent && !object->IsPersistent()))
            bits |= GenericSlowGarbageCollector::kRootBit;
        entries.push_back(GenericSlowGarbageCollector::Entry{object, bits});
    }
    UnlockObjectCreation();
}

void SeedRoots(GenericSlowGarbageCollector& collector)
{
    dynamic_array<GenericSlowGarbageCollector::Entry>& entries = collector.GetEntries();
    // Game objects and transforms not from a file are reached through their components.
    size_t kept = 0;
    // Compacts in place: kept never passes i, so only entries already read are overwritten. A
    // dropped entry can be neither marked nor deleted later, since both work from this array. For
    // a persistent asset, a scene game object and a scene component, the component moves from
    // index 2 to 1.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const GenericSlowGarbageCollector::Entry entry = entries[i];
        if ((entry.bits & GenericSlowGarbageCollector::kPersistentBit) == 0 && IsGameObjectOrTransform(*entry.object))
            continue;
        entries[kept++] = entry;
    }
    entries.resize_uninitialized(kept);
    // Marking changes an entry's bits and the queue but not the length of the entry array, so the
    // loop stays valid. A persistent entry is seeded by its root bit alone; the class checks apply
    // only to objects not from a file.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const GenericSlowGarbageCollector::Entry& entry = entries[i];
        if ((entry.bits & GenericSlowGarbageCollector::kRootBit) != 0 ||
            ((entry.bits & GenericSlowGarbageCollector::kPersistentBit) == 0 && IsNonPersistentRoot(*entry.object)))
            collector.MarkEntry(i);
    }
}

// The managed heap's hold: after a full collection, an object whose wrapper still resolves may be
// reachable from managed code. That may keep more than a precise walk would, never less.
void MarkObjectsHeldByManagedObjects(GenericSlowGarbageCollector& collector)
{
    // Without a managed runtime there are no managed references to respect.
    if (!GarbageCollector::IsInitialized())
        return;
    GarbageCollector::Collect();
    dynamic_array<GenericSlowGarbageCollector::Entry>& entries = collector.GetEntries();
    // Marks by index and leaves the ID in the map. A later report of that ID finds the marked bit
    // set and stops there.
    for (size_t i = 0; i < entries.size(); ++i)
        if ((entries[i].bits & GenericSlowGarbageCollector::kMarkedBit) == 0 &&
            entries[i].object->GetCachedScriptingObject() != nullptr)
            collector.MarkEntry(i);
}

// Needs CreateObjectMapping first, because managers and callbacks mark by instance ID. A manager
// already marked while seeding is not in that map and is passed over.
void MarkObjects(GenericSlowGarbageCollector& collector)
{
    for (int32_t slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
        if (Object* manager = GetManagerPtrFromContext(slot))
            collector.MarkInstanceID(manager->GetInstanceID());
    MarkObjectsHeldByManagedObjects(collector);
    UnusedAssetsMarkingContext context = {&collector};
    // The callbacks add their roots before the queue is drained. Anything marked after
    // ProcessMarkQueue would survive itself, but what it references would not be followed and
    // could be deleted.
    GetGlobalCallbacks().unloadUnusedAssets.Invoke(&context);
    // Drains the entries queued by the seeding as well as those added here, so references are
    // followed in this one place.
    collector.ProcessMarkQueue();
}
} // namespace

void StartBatchDeleteThread()
{
    if (s_BatchDeleteThread != nullptr)
        return;
    s_BatchDeleteThread =
        VZ_NEW_ALIGNED(BatchDeleteThread, kMemGarbageCollector, 64)(BatchDeleteThread::GetStreamSizeForThisDevice());
    s_BatchDeleteThread->Start();
}

void StopBatchDeleteThread()
{
    if (s_BatchDeleteThread == nullptr)
        return;
    // The thread has to end before the object it runs on is deleted. Clearing the pointer then
    // sends later deletions down the direct path and lets StartBatchDeleteThread create a new
    // thread.
    s_BatchDeleteThread->Stop();
    VZ_DELETE(s_BatchDeleteThread, kMemGarbageCollector);
    s_BatchDeleteThread = nullptr;
}

void InstallBatchDeleteStartupServices()
{
    // Only stores the two functions; no thread starts until the services' entry is called.
    PlayerStartupServices& services = GetPlayerStartupServices();
    services.startBatchDeleteThread = &StartBatchDeleteThread;
    services.stopBatchDeleteThread = &StopBatchDeleteThread;
}

void SetBatchDeleteFreedCallback(void (*callback)(uint32_t count, uint32_t freed, void* userData), void* userData)
{
    // The callback is kept by the thread object, so a call made before StartBatchDeleteThread is
    // dropped.
    if (s_BatchDeleteThread != nullptr)
        s_BatchDeleteThread->SetBatchFreedCallback(callback, userData);
}

void DeleteObjectsInBatches(const int32_t* instanceIDs, size_t count)
{
    for (size_t done = 0; done < count;)
    {
        // 600 IDs go out as batches of 256, 256 and 88; a count of zero never enters the loop. The
        // minimum also keeps the narrowing cast within range.
        const uint32_t batch = static_cast<uint32_t>(std::min<size_t>(count - done, BatchDeleteThread::kMaxBatchSize));
        DeleteBatch(instanceIDs + done, batch);
        done += batch;
    }
}

// Takes effect during the callbacks that MarkObjects invokes, while the queue is still to be
// drained. An ID of zero, or one the collector does not hold, changes nothing.
void MarkObjectAsUsed(UnusedAssetsMarkingContext* context, int32_t instanceID)
{
    if (context != nullptr && context->collector != nullptr)
        context->collector->MarkInstanceID(instanceID);
}

void UnloadUnusedAssetsImmediate(bool collectRuntime, bool includeNonPersistent)
{
    // The memory manager keeps no bookkeeping that needs suspending around the marking.
    (void)collectRuntime;
    // Held until the function returns, so deletion and the closing log belong to the same
    // exclusive section as the marking.
    Mutex::AutoLock lock(UnloadMutex());

    const uint64_t start = GetMonotonicAbsoluteTime();
    const size_t objectsBefore = InstanceIDToObjectMap::size();
    GenericSlowGarbageCollector collector;
    FindLiveObjects(collector, includeNonPersistent);
    SeedRoots(collector);
    // The time logged as FindLiveObjects therefore includes seeding the roots.
    const uint64_t found = GetMonotonicAbsoluteTime();

    collector.CreateObjectMapping();
    const uint64_t mapped = GetMonotonicAbsoluteTime();

    MarkObjects(collector);
    const uint64_t marked = GetMonotonicAbsoluteTime();

    // Marking must not load anything: a newly loaded object has no entry, so the objects it refers
    // to could be taken for unused. The check compares only the totals before and after.
    if (InstanceIDToObjectMap::size() != objectsBefore)
        ErrorString(
            "UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");

    // Collects IDs instead of pointers, because deleting one object may destroy another on this
    // list. DeleteBatch looks each ID up again and skips those already gone.
    dynamic_array<int32_t> unused(kMemGarbageCollector);
    const dynamic_array<GenericSlowGarbageCollector::Entry>& entries = collector.GetEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if ((entries[i].bits & GenericSlowGarbageCollector::kMarkedBit) == 0)
            unused.push_back(entries[i].object->GetInstanceID());
    DeleteObjectsInBatches(unused.data(), unused.size());
    // Freed here when no thread frees them; that thread gives memory back itself once idle.
    if (s_BatchDeleteThread == nullptr || !s_BatchDeleteThread->IsStarted())
        GetMemoryManager().ReleaseFreeMemory();
    // With the thread running, this interval covers detaching and handing over, not the freeing
    // itself.
    const uint64_t deleted = GetMonotonicAbsoluteTime();

    const size_t objectsAfter = InstanceIDToObjectMap::size();
    // Detached objects have already left the map, so the figures hold even while their memory
    // waits to be freed: 1200 before and 950 after reports 250. Converting to int first lets the
    // difference go negative if clean-up created objects.
    PrintfConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                  static_cast<int>(objectsBefore) - static_cast<int>(objectsAfter), static_cast<int>(objectsAfter));
    PrintfConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: "
                  "%f ms)\n\n",
                  MillisecondsSince(start, deleted), MillisecondsSince(start, found), MillisecondsSince(found, mapped),
                  MillisecondsSince(mapped, marked), MillisecondsSince(marked, deleted));
}
