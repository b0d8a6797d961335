/*
 * Brings objects from serialized files into memory in two stages: a read fills an object that only
 * the queue knows, and integration later registers it, repairs it and wakes it. A queue entry
 * starts when an object is produced, has its read requested, becomes complete once the data is in,
 * and leaves the queue when it is integrated or extracted. Reads run under the main mutex and
 * queue changes under the integration mutex, while wake-up calls come after registration. The
 * index of the stream being read is set only during a read, which is how nested dereferences are
 * recognised. Bulk loads end by reading the objects that were produced merely because something
 * referred to them.
 */
#include <algorithm>
#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/BulkObjectRegistration.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializableManagedRef.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// Persistent reads always use mode 1 of the serialized-file read.
constexpr int32_t kReadObjectMode = 1;

// Counts one finished or skipped object; the clamp keeps the fraction from passing scale. With
// total 4, current 1 and scale 0.5 the step makes current 2 and reports 2 * 0.5 / 4 = 0.25. A
// total of 0 reports 1 instead of dividing by it.
void ProgressStep(LoadProgress* progress)
{
    if (progress == nullptr)
        return;
    progress->current = std::min(progress->current + 1.0f, progress->total);
    if (progress->progressOut != nullptr)
        *progress->progressOut = progress->total == 0.0f ? 1.0f : progress->current * progress->scale / progress->total;
}

// Runs the callbacks in array order on an object that has been read but not necessarily
// integrated. The bulk loaders call this with the main mutex still held, so a callback must not
// wait for a thread that needs it.
void CallAfterLoad(LoadProgress* progress, Object& object)
{
    if (progress == nullptr)
        return;
    for (int32_t i = 0; i < progress->afterLoadCallbackCount; ++i)
        progress->afterLoadCallbacks[i].function(object, progress->afterLoadCallbacks[i].userData);
}

// Null is accepted and gives false, so callers can pass a failed look-up straight in.
bool IsMonoScript(const Object* object)
{
    return object != nullptr && object->GetType()->IsDerivedFrom(&TypeRecords::MonoScript);
}

// The creation lock covers the look-up alone; it does not keep the returned object alive
// afterwards. Null means the ID is not registered, though the object may still be waiting in the
// queue.
Object* FindLive(int32_t instanceID)
{
    LockObjectCreation();
    Object* live = InstanceIDToObjectMap::find(instanceID);
    UnlockObjectCreation();
    return live;
}

// Groups records by file and then by ascending local id, so one file is finished before the next
// is begun: (2, 5), (1, 9), (1, 3) become (1, 3), (1, 9), (2, 5).
bool ByFileThenLocalID(const InstanceIDResolveRecord& a, const InstanceIDResolveRecord& b)
{
    if (a.serializedFileIndex != b.serializedFileIndex)
        return a.serializedFileIndex < b.serializedFileIndex;
    return a.localIdentifierInFile < b.localIdentifierInFile;
}
// A bulk read holds the integration lock over runs of objects instead of taking it twice for each:
// the lock's barrier waits for every store of the object just read. Reads re-enter the lock on the
// same thread (it is recursive); another thread waits for at most one run. Runs with after-load
// callbacks are not held, since a callback may hand the object to a thread that integrates it.
class IntegrationHold
{
public:
    // Whether to hold is decided once, here: no progress record or no callbacks means runs are
    // held, otherwise the other two calls do nothing.
    IntegrationHold(Mutex& mutex, const LoadProgress* progress)
        : m_Mutex(mutex), m_Enabled(progress == nullptr || progress->afterLoadCallbackCount == 0)
    {
    }
    // Ends a run that stopped short of its full length.
    ~IntegrationHold() { Release(); }
    IntegrationHold(const IntegrationHold&) = delete;
    IntegrationHold& operator=(const IntegrationHold&) = delete;

    // Has to be paired with AfterObject: the lock is taken here while the count is still 0, and
    // only a count above 0 makes Release give it back.
    void BeforeObject()
    {
        if (m_Enabled && m_Held == 0)
            m_Mutex.Lock();
    }
    // Counts objects finished in the current run, not lock depth. For 70 objects the runs are 32,
    // 32 and 6, the last one ended by the destructor. Entries the caller skips call neither
    // function, so they do not count towards a run.
    void AfterObject()
    {
        if (m_Enabled && ++m_Held == kObjectsPerRun)
            Release();
    }

private:
    static constexpr int kObjectsPerRun = 32;
    void Release()
    {
        if (m_Held == 0)
            return;
        // Reset while the mutex is still held, so that the next BeforeObject starts a new run and
        // the destructor does not unlock twice.
        m_Held = 0;
        m_Mutex.Unlock();
    }
    Mutex& m_Mutex;
    const bool m_Enabled;
    int m_Held = 0;
};

// Loaded data may disagree with itself (links, ranges): classes repair it before they wake.
void CheckConsistencyAfterLoad(Object& object)
{
    // The warning flag is added to those already in force, and applies only while the object
    // checks itself.
    ScopedGlobalFlagsRestore restore(SetDisallowedCallbacks(GetDisallowedCallbacks() | kWarnOnSendMessage));
    object.CheckConsistency();
}
} // namespace

// --- Production -----------------------------------------------------------------------------------

Object* PersistentManager::ProduceObject(SerializedFile& file, int32_t streamIndex, int64_t localID, int32_t instanceID)
{
    // Creates the object without reading its data. The caller holds both mutexes, because the
    // script look-up below reads the queue and passes on that both are held. Null means there is
    // nothing to produce under this local id, or that its class could not be produced; only the
    // latter is logged.
    const Vuruz::Type* type = nullptr;
    ScriptReference script = {-1, 0};
    MemLabelId label = kMemSerialization;
    if (!file.GetProduceInfo(localID, &type, &script, &label))
        return nullptr;

    // Registration waits for integration: until then only the queue knows the object.
    Object* object = Produce(nullptr, type, instanceID, label, kCreateObjectFromNonMainThread);
    if (object == nullptr)
    {
        if (type == nullptr)
            ErrorString("Could not produce class with NULL type.");
        else
            ErrorString(Format("Could not produce class with ID %d.\nThis could be caused by a class being stripped "
                               "from the build even though it is needed. Try disabling 'Strip Engine Code' in Player "
                               "Settings.",
                               type->GetPersistentTypeID())
                            .c_str());
        return nullptr;
    }

    // Only an object with a script reference that also offers the managed host interface needs an
    // instance; a local id of 0 means no script.
    IManagedObjectHost* host = script.localIdentifierInFile != 0 ? QueryObjectInterface(*object) : nullptr;
    if (host != nullptr)
    {
        const LocalSerializedObjectIdentifier reference = {script.fileIndex, script.localIdentifierInFile};
        // The script's file index is relative to the file being read, so it is resolved against
        // this stream. The flags say that both mutexes are held already.
        const int32_t scriptID = InstanceIDFromFileReference(streamIndex, reference, kAllPersistentManagerLocks);
        Object* scriptObject = nullptr;
        // A script from the same load may still be in the queue and not yet in the object map, so
        // the queue is asked first. Neither look-up loads the script; if it is in neither place,
        // the rebuild below receives null for it.
        ThreadedObjectQueue::iterator queued = m_ThreadedObjectQueue.find(scriptID);
        if (queued != m_ThreadedObjectQueue.end() && IsMonoScript(queued->value.object))
            scriptObject = queued->value.object;
        else
        {
            Object* live = FindLive(scriptID);
            if (IsMonoScript(live))
                scriptObject = live;
        }
        SerializableManagedRef& managed = host->GetManagedReference();
        // Stored even when the script object was not found, so the reference to it is kept.
        managed.SetScriptInstanceID(scriptID);
        managed.RebuildMonoInstance(*object, GetScriptClassOfScript(scriptObject), nullptr, scriptObject);
    }
    return object;
}

// Gives the entry for an ID, producing the object if needed. Null means the ID is already live,
// production failed or the table could not take the entry. The returned pointer is into the table
// and lasts only until the next insertion, so callers copy the object pointer out at once.
QueuedObject* PersistentManager::ProduceOrFindQueuedObject(SerializedFile& file, int32_t streamIndex, int64_t localID,
                                                           int32_t instanceID, bool requestRead)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    ThreadedObjectQueue::iterator found = m_ThreadedObjectQueue.find(instanceID);
    if (found != m_ThreadedObjectQueue.end())
    {
        // The count drops only on the change from unrequested to requested; a second request for
        // the same entry must not lower it again.
        if (requestRead && !found->value.readRequested)
        {
            found->value.readRequested = 1;
            --m_UnrequestedCount;
        }
        return &found->value;
    }
    // Main integrates finished reads while a bulk load runs, so the ID may have gone live since the
    // caller looked: a second object under it would take the first one's place in the map and leak.
    if (FindLive(instanceID) != nullptr)
        return nullptr;
    Object* object = ProduceObject(file, streamIndex, localID, instanceID);
    if (object == nullptr)
        return nullptr;
    // The entry starts neither complete nor converted, so integration passes over it until its
    // read has ended.
    QueuedObject entry = {object, 0, 0, static_cast<uint8_t>(requestRead ? 1 : 0), object->GetRuntimeTypeIndex()};
    ThreadedObjectQueue::iterator inserted = m_ThreadedObjectQueue.Insert(instanceID, entry).first;
    if (inserted == m_ThreadedObjectQueue.end())
    {
        // Without an entry nobody would know of the object, so it is destroyed here instead of
        // leaking.
        DestroyObjectUnderLock(object);
        return nullptr;
    }
    // Counted only once the insertion has succeeded, so the count matches the entries really in
    // the table.
    if (!requestRead)
        ++m_UnrequestedCount;
    return &inserted->value;
}

// The flag has to be looked at before the entry is erased. Removing an unrequested entry in any
// other way would leave the count too high and make the bulk loads search for work that is gone.
void PersistentManager::EraseQueued(ThreadedObjectQueue::iterator it)
{
    if (!it->value.readRequested)
        --m_UnrequestedCount;
    m_ThreadedObjectQueue.erase(it);
}

// Produces or finds the object, reads its data into it and marks its entry complete, leaving
// integration to others. A caller that passes the file skips the check that the object exists in
// it. Null can also mean that the ID went live in the meantime, which is why some callers look in
// the object map afterwards.
Object* PersistentManager::LoadObjectFromFile(int32_t instanceID, int32_t streamIndex, int64_t localID,
                                              SerializedFile* file, bool persistent)
{
    // Every caller holds the main mutex already (bulk loads for their whole run).
    if (file == nullptr)
        file = GetFileIfObjectExists(streamIndex, localID);
    if (file == nullptr)
        return nullptr;
    // An object that was preallocated earlier is reused here, so pointers already handed out stay
    // good and its data arrives in the same place.
    QueuedObject* queued = ProduceOrFindQueuedObject(*file, streamIndex, localID, instanceID, true);
    if (queued == nullptr)
        return nullptr;
    Object* object = queued->object;

    const TypeTree* typeTree = nullptr;
    bool converted = false;
    // The loading stream index is what refuses a dereference from inside this read.
    const int32_t previous = m_ActiveNameSpace;
    // References without a stream of their own are resolved against this index, so it must be set
    // before the read. The former value is put back afterwards, ahead of the threaded wake-up.
    m_ActiveNameSpace = streamIndex;
    file->ReadObject(localID, kReadObjectMode, persistent, &typeTree, &converted, *object);
    m_ActiveNameSpace = previous;

    Mutex::AutoLock integration(m_IntegrationMutex);
    // Runs before the entry is marked complete and under the integration lock, so no other thread
    // can integrate the object before this step is over.
    object->AwakeFromLoadThreaded();
    // The read may have queued more objects: look the entry up again.
    ThreadedObjectQueue::iterator found = m_ThreadedObjectQueue.find(instanceID);
    if (found != m_ThreadedObjectQueue.end())
    {
        found->value.converted = converted ? 1 : 0;
        found->value.complete = 1;
    }
    return object;
}

// --- Dereference ----------------------------------------------------------------------------------

Object* PersistentManager::ReadObject(int32_t instanceID)
{
    // An object whose read is already complete is integrated here without the main mutex, so the
    // caller need not wait for a bulk load on another thread that holds it.
    Object* integrated = nullptr;
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        ThreadedObjectQueue::iterator found = m_ThreadedObjectQueue.find(instanceID);
        if (found != m_ThreadedObjectQueue.end() && found->value.complete)
        {
            integrated = found->value.object;
            EraseQueued(found);
            // Registered before the integration lock is released: otherwise another thread could
            // find the ID in neither the queue nor the map and produce a second object.
            LockObjectCreation();
            RegisterObjectNoLock(integrated);
            UnlockObjectCreation();
        }
    }
    if (integrated != nullptr)
    {
        // Called with the integration lock released, since these calls run class code that may
        // take other locks or dereference further objects.
        CheckConsistencyAfterLoad(*integrated);
        integrated->AwakeFromLoad(kAwakeFromLoadDidLoad);
        return integrated;
    }

    Mutex::AutoLock lock(m_Mutex);
    // Other threads keep the main mutex while this index is set, so a value other than -1 means
    // that this very thread is inside a read.
    if (m_ActiveNameSpace != -1)
    {
        ErrorString("Recursive Serialization is not supported. You can't dereference a PPtr while loading. "
                    "(Constructors of C# classes may not load objects either. See stacktrace.)");
        return nullptr;
    }
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        ThreadedObjectQueue::iterator found = m_ThreadedObjectQueue.find(instanceID);
        // The entry may have been requested since the first look. One that was merely preallocated
        // does not count as an answer: it holds defaults, so it goes on to be read.
        if (found != m_ThreadedObjectQueue.end() && found->value.readRequested)
            return found->value.object;
    }
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->IDToFileAndLocalID(instanceID, identifier))
        return nullptr;
    Object* object =
        LoadObjectFromFile(instanceID, identifier.serializedFileIndex, identifier.localIdentifierInFile, nullptr, true);
    // The dereference must return a usable object, so this one and whatever its read queued are
    // integrated before returning.
    if (object != nullptr)
        FinishLoadingAll();
    return object;
}

// Unlike ReadObject, this neither registers nor wakes anything, so the result may be a live object
// or one still in the queue.
Object* PersistentManager::ReadObjectThreaded(int32_t instanceID)
{
    Object* live = FindLive(instanceID);
    if (live != nullptr)
        return live;

    Mutex::AutoLock lock(m_Mutex);
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        ThreadedObjectQueue::iterator found = m_ThreadedObjectQueue.find(instanceID);
        // Asked before the recursion test, so an object whose read was already requested can be
        // had even from inside another read.
        if (found != m_ThreadedObjectQueue.end() && found->value.readRequested)
            return found->value.object;
    }
    if (m_ActiveNameSpace != -1)
    {
        ErrorString("Recursive Serialization is not supported. You can't dereference a PPtr while loading. "
                    "(Constructors of C# classes may not load objects either. See stacktrace.)");
        return nullptr;
    }
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->IDToFileAndLocalID(instanceID, identifier))
        return nullptr;
    Object* object =
        LoadObjectFromFile(instanceID, identifier.serializedFileIndex, identifier.localIdentifierInFile, nullptr, true);
    // A null from the load may mean that the main thread integrated the ID after the first
    // look-up, so the map is asked once more.
    return object != nullptr ? object : FindLive(instanceID);
}

Object* PersistentManager::PreallocateObject(int32_t instanceID, int32_t lockFlags)
{
    Object* live = FindLive(instanceID);
    if (live != nullptr)
        return live;

    // Locks just what the caller lacks: with kIntegrationMutexLock passed, 3 & ~2 = 1, so only the
    // main mutex is taken. The unlock below uses the same mask and so leaves the caller's own
    // locks alone.
    Lock(kAllPersistentManagerLocks & ~lockFlags);
    Object* result = nullptr;
    ThreadedObjectQueue::iterator found = m_ThreadedObjectQueue.find(instanceID);
    SerializedObjectIdentifier identifier;
    if (found != m_ThreadedObjectQueue.end())
        result = found->value.object;
    else if (m_Remapper->IDToFileAndLocalID(instanceID, identifier))
    {
        SerializedFile* file = GetFileIfObjectExists(identifier.serializedFileIndex, identifier.localIdentifierInFile);
        // Produced with no read requested, which adds it to the unrequested count; a later
        // LoadRemainingPreallocatedObjects fills it.
        QueuedObject* queued = file != nullptr
                                   ? ProduceOrFindQueuedObject(*file, identifier.serializedFileIndex,
                                                               identifier.localIdentifierInFile, instanceID, false)
                                   : nullptr;
        result = queued != nullptr ? queued->object : nullptr;
    }
    Unlock(kAllPersistentManagerLocks & ~lockFlags);
    // Looked up again because production refuses an ID that went live after the first test.
    return result != nullptr ? result : FindLive(instanceID);
}

QueuedObject* PersistentManager::FindQueuedObject(int32_t instanceID)
{
    // Re-enters the caller's own hold. This inner lock ends on return, so the outer one is what
    // keeps the returned pointer usable.
    Mutex::AutoLock integration(m_IntegrationMutex);
    ThreadedObjectQueue::iterator found = m_ThreadedObjectQueue.find(instanceID);
    return found != m_ThreadedObjectQueue.end() ? &found->value : nullptr;
}

QueuedObject* PersistentManager::FindCompletedQueuedObject(int32_t instanceID)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    // An entry still being read, or only preallocated, is treated as not found.
    QueuedObject* queued = FindQueuedObject(instanceID);
    return queued != nullptr && queued->complete ? queued : nullptr;
}

size_t PersistentManager::GetQueuedObjectCount()
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    return m_ThreadedObjectQueue.size();
}

// --- Bulk loads -----------------------------------------------------------------------------------

void PersistentManager::LoadRemainingPreallocatedObjects()
{
    // Works in passes, because reading one object may preallocate the objects it refers to. If A
    // refers to B and B to C, A's read queues B, the next pass reads B and queues C, and the one
    // after that reads C; the loop ends when the count is 0.
    Mutex::AutoLock lock(m_Mutex);
    for (;;)
    {
        dynamic_array<InstanceIDResolveRecord> records(kMemTempAlloc);
        {
            Mutex::AutoLock integration(m_IntegrationMutex);
            if (m_UnrequestedCount == 0)
                return;
            // Merely a starting size: 250 unrequested entries reserve room for 100 and the array
            // grows from there.
            records.reserve(std::min<size_t>(m_UnrequestedCount, 100));
            for (ThreadedObjectQueue::iterator it = m_ThreadedObjectQueue.begin(); it != m_ThreadedObjectQueue.end();
                 ++it)
                if (!it->value.readRequested)
                {
                    // Copied out first, since the reads below insert into the table and may move
                    // its entries.
                    InstanceIDResolveRecord record = {-1, 0, it->key};
                    records.push_back(record);
                }
        }
        if (records.empty())
            return;
        // Mapped by hand so that an ID whose file went away keeps its ID and can be settled.
        for (size_t i = 0; i < records.size(); ++i)
        {
            SerializedObjectIdentifier identifier;
            m_Remapper->IDToFileAndLocalID(records[i].instanceID, identifier);
            records[i].serializedFileIndex = identifier.serializedFileIndex;
            records[i].localIdentifierInFile = identifier.localIdentifierInFile;
        }
        // Reads each file's objects together and in ascending local id instead of in the table's
        // order.
        std::sort(records.begin(), records.end(), &ByFileThenLocalID);
        for (size_t i = 0; i < records.size(); ++i)
        {
            if (LoadObjectFromFile(records[i].instanceID, records[i].serializedFileIndex,
                                   records[i].localIdentifierInFile, nullptr, true) != nullptr)
                continue;
            // No file to read it from any more: it keeps its defaults, else this loop never ends.
            Mutex::AutoLock integration(m_IntegrationMutex);
            ThreadedObjectQueue::iterator found = m_ThreadedObjectQueue.find(records[i].instanceID);
            if (found != m_ThreadedObjectQueue.end())
            {
                // Guarded so that an entry is taken off the count no more than once.
                if (!found->value.readRequested)
                    --m_UnrequestedCount;
                found->value.readRequested = 1;
                // Complete although nothing was read: this lets integration take the object with
                // its defaults instead of leaving it queued.
                found->value.complete = 1;
            }
        }
    }
}

// Reads what is outstanding and integrates what is complete until the queue is empty or stops
// shrinking. Both mutexes stay held throughout, so the wake-up calls made from here run under them
// too.
void PersistentManager::FinishLoadingAll()
{
    // Main first, as everywhere: the preload thread takes them in that order.
    Lock(kAllPersistentManagerLocks);
    while (!m_ThreadedObjectQueue.empty())
    {
        const size_t before = m_ThreadedObjectQueue.size();
        LoadRemainingPreallocatedObjects();
        IntegrateAllThreadedObjects();
        // With 5 entries integrated and 2 new ones queued by their wake-up, 2 is below 5 and
        // another round follows; 3 entries that stay 3 end the loop.
        if (m_ThreadedObjectQueue.size() >= before)
            break; // only reads in progress remain; their owner integrates them
    }
    Unlock(kAllPersistentManagerLocks);
}

// Moves the complete entries into a local queue under the lock, then works on that queue without
// needing the lock itself.
void PersistentManager::IntegrateAllThreadedObjects()
{
    AwakeQueue queue(kMemTempAlloc);
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        queue.Reserve(m_ThreadedObjectQueue.size());
        for (ThreadedObjectQueue::iterator it = m_ThreadedObjectQueue.begin(); it != m_ThreadedObjectQueue.end();)
        {
            // An entry still being read stays for its reader.
            if (!it->value.complete)
            {
                ++it;
                continue;
            }
            // The entry holds what the queue asks of the object: its ID and its type.
            queue.Add(*it->value.object, it->key, it->value.typeIndex);
            // Removal leaves the entry in place: the walk goes on from it.
            EraseQueued(it);
            ++it;
        }
    }
    // The queue was walked in its table's order, which scatters over the objects: in ID order the
    // walks below follow memory.
    queue.SortByInstanceID();
    // Each step covers the whole batch before the next begins: an object that follows a reference
    // into the batch while waking finds its target registered and already repaired.
    queue.RegisterAll();
    queue.CheckConsistencyAll();
    queue.AwakeAll(kAwakeFromLoadDidLoad);
}

// The pointers are copied out and the queue emptied under both locks, while the destruction runs
// after they are released, so that clean-up code does not run inside them.
void PersistentManager::DestroyThreadedObjects()
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Lock(kAllPersistentManagerLocks);
    objects.reserve(m_ThreadedObjectQueue.size());
    for (ThreadedObjectQueue::iterator it = m_ThreadedObjectQueue.begin(); it != m_ThreadedObjectQueue.end(); ++it)
        objects.push_back(it->value.object);
    m_ThreadedObjectQueue.clear();
    // Clearing the table bypasses EraseQueued, so the count is reset by hand.
    m_UnrequestedCount = 0;
    Unlock(kAllPersistentManagerLocks);
    // Never registered: the destruction leaves the object map alone but for its own entry, of which
    // there is none, and runs the object's clean-up and destructor.
    for (Object* object : objects)
        DestroyObjectUnderLock(object);
}

// Reads a list of IDs that may span several files and leaves the objects queued. The main mutex is
// held for the whole run.
void PersistentManager::LoadObjectsThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress,
                                            bool sort)
{
    if (count <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    dynamic_array<InstanceIDResolveRecord> records(kMemTempAlloc);
    // The slots start with no defined content: the loop sets the instance IDs and the Remapper
    // then supplies file and local id.
    records.resize_uninitialized(count);
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        LockObjectCreation();
        for (int32_t i = 0; i < count; ++i)
        {
            int32_t id = instanceIDs[i];
            // Already queued or live objects are not read again; 0 marks the record to be skipped.
            if (m_ThreadedObjectQueue.contains(id) || InstanceIDToObjectMap::find(id) != nullptr)
                id = 0;
            records[i].instanceID = id;
        }
        UnlockObjectCreation();
    }
    // Sorting may change the order of the records, so the loop below takes each ID from its record
    // and not from the caller's list.
    m_Remapper->MapInstanceIDs(records, sort);
    {
        IntegrationHold hold(m_IntegrationMutex, progress);
        for (size_t i = 0; i < records.size(); ++i)
        {
            // Skipped records advance the progress too, or it would never reach a total based on
            // the list's length.
            ProgressStep(progress);
            if (records[i].instanceID == 0)
                continue;
            hold.BeforeObject();
            Object* object = LoadObjectFromFile(records[i].instanceID, records[i].serializedFileIndex,
                                                records[i].localIdentifierInFile, nullptr, true);
            hold.AfterObject();
            if (object != nullptr)
                CallAfterLoad(progress, *object);
        }
    }
    LoadRemainingPreallocatedObjects();
}

// Gives instance IDs to the wanted objects of one file, reads them and then the objects they refer
// to, leaving all of them queued. An ID of 0 in the working list means skip. The IDs are settled
// for the whole list before the first read, so a refusal leaves no object half loaded.
bool PersistentManager::LoadFileCompletely(core::string_ref path, const int64_t* localIDs,
                                           dynamic_array<int32_t>* instanceIDs, int32_t count, int32_t mode,
                                           LoadProgress* progress)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t streamIndex = InsertPathName(path, true);
    SerializedFile* file = GetStream(streamIndex).stream;
    if (file == nullptr)
        return true;

    BulkReadScope bulkRead(*file);
    // Both ways out below this point put the value back, so eager production does not outlast the
    // load.
    const uint8_t previousEager = m_ProduceEagerly;
    if (mode & kLoadFileProduceEagerly)
        m_ProduceEagerly = 1;

    dynamic_array<int64_t> loadable(kMemTempAlloc);
    // With no list given, the caller could not know how many objects there are, so their number is
    // added to the total here: 10 plus 250 loadable objects makes 260. For an explicit list the
    // total is left as the caller set it.
    if (count == -1 || localIDs == nullptr)
    {
        GetLoadableLocalIDs(path, loadable);
        localIDs = loadable.data();
        count = static_cast<int32_t>(loadable.size());
        if (progress != nullptr)
            progress->total += static_cast<float>(count);
    }

    const bool asRange = (mode & kLoadFileAsRange) != 0;
    dynamic_array<int32_t> ids(kMemTempAlloc);
    ids.resize_uninitialized(count);
    bool refused = false;
    if (asRange)
    {
        // The range also covers references to objects of the file outside the list.
        int64_t largest = m_Streams[streamIndex].highestLocalID;
        for (int32_t i = 0; i < count; ++i)
        {
            // A list that goes beyond the file's own table widens the range: a highest local id of
            // 40 and a listed 55 give 55.
            largest = std::max(largest, localIDs[i]);
            // A negative local id would take an ID below the range: another object's ID.
            refused = refused || localIDs[i] < 0;
        }
        // A negative local id short-circuits this, so no range is set up for a list that is going
        // to be refused.
        refused = refused || !m_Remapper->SetupRemappingRange(streamIndex, largest);
        for (int32_t i = 0; i < count && !refused; ++i)
        {
            const SerializedObjectIdentifier identifier = {streamIndex, localIDs[i]};
            ids[i] = m_Remapper->FileAndLocalIDToID(identifier);
        }
    }
    else
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        // The tables grow once for the whole list, and every entry is asked for some objects ahead
        // so that its cache miss overlaps the work on the ones before: these loops do little per
        // entry, so a memory round trip spans a couple of dozen of them.
        constexpr int32_t kPrefetchDistance = 24;
        // Both tables are sized under the integration lock, which stays held while the IDs are
        // given and compared with the queue.
        m_Remapper->Reserve(streamIndex, static_cast<size_t>(count));
        m_ThreadedObjectQueue.reserve(static_cast<size_t>(count));
        int32_t given = 0;
        for (; given < count && !refused; ++given)
        {
            // With 30 entries, steps 0 to 5 ask for entries 24 to 29 and later steps ask for
            // nothing; the test keeps the index inside the list.
            if (given + kPrefetchDistance < count)
                m_Remapper->Prefetch(SerializedObjectIdentifier{streamIndex, localIDs[given + kPrefetchDistance]});
            const SerializedObjectIdentifier identifier = {streamIndex, localIDs[given]};
            ids[given] = m_Remapper->FileAndLocalIDToID(identifier);
            // Only exhaustion gives 0 here (the Remapper has logged it).
            refused = ids[given] == 0;
        }
        // One hold of the creation lock for the whole list rather than one per object. An empty queue
        // (the usual bulk load) is not probed: each probe is a page of its own in a large table.
        const bool queueEmpty = m_ThreadedObjectQueue.empty();
        // Taken after the integration lock, in the same order as when finished objects are
        // registered.
        LockObjectCreation();
        // The map gets its room for the load now, before the look-ups below probe it.
        if (!refused)
            ReserveObjectRegistrationsNoLock(static_cast<size_t>(given), nullptr, 0);
        for (int32_t i = 0; i < given && !refused; ++i)
        {
            if (i + kPrefetchDistance < given)
            {
                if (!queueEmpty)
                    m_ThreadedObjectQueue.Prefetch(ids[i + kPrefetchDistance]);
                InstanceIDToObjectMap::Prefetch(ids[i + kPrefetchDistance]);
            }
            // An object already queued or live keeps its state: its ID becomes 0 here, is skipped
            // below and also appears as 0 in the caller's result.
            if ((!queueEmpty && m_ThreadedObjectQueue.contains(ids[i])) ||
                InstanceIDToObjectMap::find(ids[i]) != nullptr)
                ids[i] = 0;
        }
        UnlockObjectCreation();
    }
    // The Remapper has logged why; nothing of the file is read.
    if (refused)
    {
        // The caller's ID array is not touched on this path.
        m_ProduceEagerly = previousEager;
        return true;
    }

    {
        IntegrationHold hold(m_IntegrationMutex, progress);
        for (int32_t i = 0; i < count; ++i)
        {
            ProgressStep(progress);
            if (ids[i] == 0)
                continue;
            hold.BeforeObject();
            // Asks for the next entry's bucket while this object is being read.
            if (i + 1 < count)
                m_ThreadedObjectQueue.Prefetch(ids[i + 1]);
            // The open file is passed in, which saves looking it up for each object. Objects of a
            // range load are read as not persistent.
            Object* object = LoadObjectFromFile(ids[i], streamIndex, localIDs[i], file, !asRange);
            hold.AfterObject();
            if (object != nullptr)
                CallAfterLoad(progress, *object);
        }
    }
    // Has to come before the range is cleared and the eager setting restored, since these reads
    // still resolve references of the same load.
    LoadRemainingPreallocatedObjects();
    if (asRange)
        m_Remapper->ClearRemappingRange();
    m_ProduceEagerly = previousEager;
    // Positions match the list of local ids that was loaded, with the zeros of skipped objects
    // kept in place.
    if (instanceIDs != nullptr)
        instanceIDs->assign(ids.begin(), ids.end());
    return false;
}

// Loads all loadable objects with no mode bits set, so they are persistent. Integration follows
// whatever the result and takes every complete entry in the queue, including those of earlier
// loads.
bool PersistentManager::LoadFileCompletelyAndIntegrate(core::string_ref path)
{
    const bool failed = LoadFileCompletely(path, nullptr, nullptr, -1, 0, nullptr);
    IntegrateAllThreadedObjects();
    return failed;
}

// --- Integration ----------------------------------------------------------------------------------

void PersistentManager::CollectThreadedObjects(dynamic_array<int32_t>& instanceIDs)
{
    // Used only to put the IDs in awake order. Entries that are not complete are listed as well,
    // and nothing is registered or woken here.
    AwakeQueue queue(kMemTempAlloc);
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        for (ThreadedObjectQueue::iterator it = m_ThreadedObjectQueue.begin(); it != m_ThreadedObjectQueue.end(); ++it)
            queue.Add(*it->value.object);
    }
    for (int q = 0; q < AwakeQueue::kQueueCount; ++q)
        queue.GetInstanceIDs(q, instanceIDs);
}

// Hands the objects over to the caller's queue, whose owner then has to register and wake them.
// Completeness is not tested, so the IDs should be of finished reads. An ID that is not queued is
// passed over, and so is the second occurrence of a duplicate.
void PersistentManager::ExtractThreadedObjects(const int32_t* instanceIDs, size_t count, AwakeQueue& queue)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    for (size_t i = 0; i < count; ++i)
    {
        ThreadedObjectQueue::iterator found = m_ThreadedObjectQueue.find(instanceIDs[i]);
        if (found == m_ThreadedObjectQueue.end())
            continue;
        // Taken before the erase, after which the entry must not be used.
        Object* object = found->value.object;
        EraseQueued(found);
        if (object != nullptr)
            queue.Add(*object);
    }
}

// The caller must hold the integration lock on entry and no longer owns that hold on return, even
// when the ID was not queued or not complete. Registration happens before the unlock, so the ID is
// not missing from both queue and map in between.
void PersistentManager::IntegrateObject(int32_t instanceID)
{
    Object* object = nullptr;
    ThreadedObjectQueue::iterator found = m_ThreadedObjectQueue.find(instanceID);
    if (found != m_ThreadedObjectQueue.end() && found->value.complete)
    {
        object = found->value.object;
        EraseQueued(found);
        LockObjectCreation();
        RegisterObjectNoLock(object);
        UnlockObjectCreation();
    }
    m_IntegrationMutex.Unlock();
    if (object != nullptr)
    {
        // Runs after the unlock, so class code does not execute under the hold the caller handed
        // over.
        CheckConsistencyAfterLoad(*object);
        object->AwakeFromLoad(kAwakeFromLoadDidLoad);
    }
}

// Reads the stored data again into the existing object, which keeps its address and instance ID
// and gets no queue entry. False means the object has no place in a file or could not be found
// there; it is then left as it was.
bool PersistentManager::ReloadFromDisk(Object& object)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t instanceID = object.GetInstanceID();
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->IDToFileAndLocalID(instanceID, identifier))
    {
        ErrorStringObject("Trying to reload asset from disk that is not stored on disk", instanceID);
        return false;
    }
    SerializedFile* file = GetFileIfObjectExists(identifier.serializedFileIndex, identifier.localIdentifierInFile);
    if (file == nullptr)
    {
        ErrorStringObject("Trying to reload asset but can't find object on disk", instanceID);
        return false;
    }
    const TypeTree* typeTree = nullptr;
    bool converted = false;
    // Set for the read and the threaded wake-up, and cleared before the final wake-up, which may
    // dereference other objects and would be refused otherwise.
    m_ActiveNameSpace = identifier.serializedFileIndex;
    file->ReadObject(identifier.localIdentifierInFile, kReadObjectMode, true, &typeTree, &converted, object);
    object.AwakeFromLoadThreaded();
    m_ActiveNameSpace = -1;
    CheckConsistencyAfterLoad(object);
    object.AwakeFromLoad(kAwakeFromLoadDidLoad);
    // The new data may refer to objects that were not loaded before; whatever got queued is read
    // and integrated before returning.
    FinishLoadingAll();
    return true;
}
