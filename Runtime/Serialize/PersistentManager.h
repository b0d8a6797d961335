#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <vector>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/BaseClasses/Type.h"
#include "Runtime/Serialize/QueuedObject.h"
#include "Runtime/Serialize/Remapper.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/HashTable.h"

class AwakeQueue;
class Object;
class SerializedFile;

// Which of the manager's mutexes a caller already holds; operations lock only the others.
enum PersistentManagerLockFlags : int32_t
{
    kLockFlagNone = 0,
    kMutexLock = 1,
    kIntegrationMutexLock = 2,
    kAllPersistentManagerLocks = 3,
};

// Mode bits of LoadFileCompletely.
enum : int32_t
{
    // The file's ids form one contiguous range (scene files); its objects are not persistent.
    kLoadFileAsRange = 0x1,
    // References resolved during the load produce their objects at once.
    kLoadFileProduceEagerly = 0x2,
};

// Turns references into objects: maps persistent instance IDs to (stream, local id), opens the
// serialized file of a stream on demand, reads objects and queues them until the main thread
// integrates them. The main mutex guards the streams, maps, remaps, Remapper and loading state;
// the integration mutex the queue; main is always taken first.
class SerializedFile;

class PersistentManager
{
public:
    // One stream: the file behind a path name, opened on demand. Nested, since the mesh's vertex
    // stream record has the same name.
    struct StreamInfo
    {
        // Null while the file is closed.
        SerializedFile* stream;
        // The largest local id ever seen in the file's object table.
        int64_t highestLocalID;
        // Local ids of objects destroyed at run time (label Serialization); null until the first one.
        dynamic_array<int64_t>* destroyedLocalIDs;
        // The status of the last OpenForRead.
        int32_t loadStatus;
        // The file was found missing and that was logged; it is said once.
        bool missingReported;
    };

    explicit PersistentManager(MemLabelId label);
    virtual ~PersistentManager();
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // Bit 0 of flags creates the stream.
    virtual int32_t PathToStreamID(core::string_ref path, int32_t flags);
    virtual int32_t InsertPathName(core::string_ref path, bool create) = 0;
    virtual core::string StreamIDToPath(int32_t streamIndex) const = 0;
    // The same path as a new string (label String).
    virtual core::string StreamIDToPathCopy(int32_t streamIndex) const = 0;

    // --- Locking ---
    void Lock(int32_t flags);
    void Unlock(int32_t flags);
    bool TryLockIntegration();
    void UnlockIntegration();

    // --- Streams and names ---
    // Opens the file on first use; the reference is valid until the next stream is created.
    StreamInfo& GetStream(int32_t streamIndex);
    SerializedFile* GetSerializedFile(core::string_ref path);
    bool IsStreamOpen(core::string_ref path);
    bool LoadStream(core::string_ref name, core::string_ref actualPath, uint32_t options, uint32_t baseOffset = 0,
                    int64_t lengthLimit = -1);
    void UnloadStream(core::string_ref path, bool freeDestroyedRecords);
    void UnloadUnusedStreams();
    bool IsStreamLoaded(core::string_ref path);
    // Keeps the file out of UnloadUnusedStreams (scene files stay while their scene is loaded).
    void MarkStreamLoaded(core::string_ref path);
    // An empty actual path removes the entry.
    void SetPathRemap(core::string_ref path, core::string_ref actualPath);
    core::string RemapToAbsolutePath(core::string_ref path);
    int32_t GetStreamCount() const { return static_cast<int32_t>(m_Streams.size()); }

    // --- Ids and references ---
    Remapper& GetRemapper() { return *m_Remapper; }
    int32_t GetInstanceIDFromPathAndLocalID(core::string_ref path, int64_t localID);
    // Stream -1 means the stream being read.
    int32_t InstanceIDFromFileReference(int32_t streamIndex, const LocalSerializedObjectIdentifier& reference,
                                        int32_t lockFlags = kLockFlagNone);
    LocalSerializedObjectIdentifier FileReferenceFromInstanceID(int32_t instanceID);
    // Selects the file that writing transfers store references against, with the paths of its
    // externals in their order: objects of that file become {0, local id}, objects of its k-th
    // external {k, local id}, anything else null. The stream is created when new. The maps are the
    // writer's own: an open file of the same name keeps those it was read with.
    void SetWriteStream(core::string_ref path, const dynamic_array<core::string>& externalPaths);
    // No file is being written: every reference is stored as null again.
    void ClearWriteStream();
    // Mode 1 (the object is destroyed) records its local id as destroyed in its stream.
    void MakeObjectUnpersistent(int32_t instanceID, int32_t mode);
    bool ForgetInstanceIDsOfFile(core::string_ref path);
    const Vuruz::Type* GetSerializedClass(int32_t instanceID);
    const Vuruz::Type* GetSerializedClassAtPath(core::string_ref path, int64_t localID);
    void GetSerializedClasses(const int32_t* instanceIDs, size_t count, dynamic_array<const Vuruz::Type*>& classes);
    bool IsInstanceIDProducible(int32_t instanceID);
    void GetLoadableLocalIDs(core::string_ref path, dynamic_array<int64_t>& localIDs);
    void GetObjectsOfFile(core::string_ref path, dynamic_array<int64_t>& localIDs,
                          dynamic_array<const Vuruz::Type*>& classes);
    void GetLoadedInstanceIDsAtPath(core::string_ref path, std::set<int32_t>& instanceIDs);

    // --- Loading and integration ---
    // The dereference of an ID whose object is not in memory.
    Object* ReadObject(int32_t instanceID);
    // For loading threads: the object stays queued until the main thread integrates it.
    Object* ReadObjectThreaded(int32_t instanceID);
    // Produces without reading: the object holds its defaults until it is read.
    Object* PreallocateObject(int32_t instanceID, int32_t lockFlags = kLockFlagNone);
    // Neither loads. The caller holds the integration lock while it uses the answer.
    QueuedObject* FindQueuedObject(int32_t instanceID);
    QueuedObject* FindCompletedQueuedObject(int32_t instanceID);
    void LoadObjectsThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress, bool sort);
    // True when the file could not be opened or its ids could not be given. localIDs null (with
    // count -1) loads every loadable object; instanceIDs receives the ids when not null.
    bool LoadFileCompletely(core::string_ref path, const int64_t* localIDs, dynamic_array<int32_t>* instanceIDs,
                            int32_t count, int32_t mode, LoadProgress* progress);
    bool LoadFileCompletelyAndIntegrate(core::string_ref path);
    // Every queued ID in awake order (the load operation integrates them later); entries stay.
    void CollectThreadedObjects(dynamic_array<int32_t>& instanceIDs);
    void ExtractThreadedObjects(const int32_t* instanceIDs, size_t count, AwakeQueue& queue);
    // For one completed object; releases the integration lock the caller holds.
    void IntegrateObject(int32_t instanceID);
    void IntegrateAllThreadedObjects();
    // Destroys what is still queued (read on the loading thread, or produced ahead of a read, and
    // never integrated): only the queue knows these objects. For the end, once nothing integrates.
    void DestroyThreadedObjects();
    bool ReloadFromDisk(Object& object);

    int32_t GetLoadingStreamIndex() const { return m_ActiveNameSpace; }
    bool GetProduceEagerly() const { return m_ProduceEagerly != 0; }
    void SetProduceEagerly(bool eager) { m_ProduceEagerly = eager ? 1 : 0; }
    size_t GetQueuedObjectCount();

protected:
    MemLabelId GetMemoryLabel() const { return m_MemLabel; }
    // For a new stream index: its empty stream and maps, under the main lock.
    void AddStream();

private:
    // The engine's open-addressing table: no node allocation per queued object. Entries never move
    // on removal; an insertion may move them, so pointers into it live only until the next one.
    // Loaded IDs come two apart in long runs: neighbouring IDs get neighbouring buckets, so a bulk load
    // walks the table instead of missing the cache on every entry. Higher bits are folded in so that
    // runs far apart do not start on the same buckets.
    struct QueuedIDHash
    {
        uint32_t operator()(int32_t instanceID) const
        {
            const uint32_t id = static_cast<uint32_t>(instanceID);
            return ((id >> 1) ^ (id >> 17)) << 2;
        }
    };
    typedef core::hash_map<int32_t, QueuedObject, QueuedIDHash> ThreadedObjectQueue;

    SerializedFile* GetFileIfObjectExists(int32_t streamIndex, int64_t localID);
    void BuildFileIndexMaps(int32_t streamIndex);
    // Some other open file names the stream among its external references.
    bool IsReferencedByOpenStream(int32_t streamIndex) const;
    void CloseStream(int32_t streamIndex, bool freeDestroyedRecords);
    bool IsDestroyed(const StreamInfo& stream, int64_t localID) const;

    Object* ProduceObject(SerializedFile& file, int32_t streamIndex, int64_t localID, int32_t instanceID);
    QueuedObject* ProduceOrFindQueuedObject(SerializedFile& file, int32_t streamIndex, int64_t localID,
                                            int32_t instanceID, bool requestRead);
    Object* LoadObjectFromFile(int32_t instanceID, int32_t streamIndex, int64_t localID, SerializedFile* file,
                               bool persistent);
    void LoadRemainingPreallocatedObjects();
    void FinishLoadingAll();
    // Removal from the queue that keeps the count of entries produced ahead of a read. Under the
    // integration lock, as every change of the queue.
    void EraseQueued(ThreadedObjectQueue::iterator it);

    std::vector<StreamInfo> m_Streams;
    // Per stream: stream index -> position in that file's external list (0 = itself), and back.
    std::vector<std::map<int32_t, int32_t>> m_GlobalToLocalNameSpace;
    std::vector<std::map<int32_t, int32_t>> m_LocalToGlobalNameSpace;
    Remapper* m_Remapper;
    std::map<core::string, core::string, bool (*)(const core::string&, const core::string&)> m_PathRemap;
    int32_t m_ActiveNameSpace;
    int32_t m_WriteNameSpace;
    // Stream index -> position in the written file's external list (0 = itself).
    std::map<int32_t, int32_t> m_WriteGlobalToLocal;
    std::set<core::string> m_ExplicitlyLoadedPaths;
    ThreadedObjectQueue m_ThreadedObjectQueue;
    // Entries of the queue whose read nobody asked for yet: while there are none, finishing a bulk
    // load need not walk the whole queue for them.
    size_t m_UnrequestedCount;
    Mutex m_Mutex;
    Mutex m_IntegrationMutex;
    Mutex m_PathSetMutex;
    uint8_t m_ProduceEagerly;
    MemLabelId m_MemLabel;
};

// The one manager of the process. Creation and destruction are explicit calls of the player's
// engine start-up and shutdown (static initialisers of static libraries may be dropped).
PersistentManager& GetPersistentManager();
PersistentManager* GetPersistentManagerPtr();
// An object whose content proved damaged after it loaded (a text that no longer parses): tells the
// failed-file seam (Runtime/File/FileLoadFailure.h) of the file it was read from, if any.
void ReportObjectFileLoadFailed(int32_t instanceID);
void CreatePersistentManager();
void DestroyPersistentManager();
// The manager the object model's reference hooks reach: the one constructed last (tests make their
// own), which a writer tells what it writes. Null when none is alive.
PersistentManager* GetHookedPersistentManager();
