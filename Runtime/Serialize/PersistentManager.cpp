/*
 * Maps instance ids to objects stored in serialized files and opens those files on demand. A path
 * becomes a stream index, GetStream opens the file behind it and builds its file index maps, and
 * the remapper ties a stream index plus a local id to an instance id. Class queries and reference
 * translation work on these tables under m_Mutex. Methods call each other while holding that
 * mutex, so it has to let its owner lock it again. Function hooks let the object model reach the
 * manager that was constructed last.
 */
#include "Runtime/Serialize/PersistentManager.h"
#include <algorithm>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/File/FileLoadFailure.h"
#include "Runtime/File/ResourceImage.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/BasicTypeConversions.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace
{
// The file cache the manager reads named files through; read-ahead only in bulk loads.
constexpr uint64_t kStreamCacheSize = 7168;

PersistentManager* s_PersistentManager = nullptr;
// The manager the object model's hooks reach: the one constructed last.
PersistentManager* s_HookedManager = nullptr;

// Orders the keys of m_PathRemap, so "Data/A" and "data/a" name one entry.
bool LessNoCase(const core::string& a, const core::string& b)
{
    return StrICmp(a.c_str(), b.c_str()) < 0;
}

// GetStream tests the stream's own name, not the remapped path, so a builtin resource file
// redirected to another place still gets its builtin option.
bool IsBuiltinResourcePath(const core::string& path)
{
    return StrICmp(path.c_str(), "library/vuruz default resources") == 0 ||
           StrICmp(path.c_str(), "library/vuruz editor resources") == 0;
}

Object* HookReadObject(int32_t instanceID, int32_t)
{
    return s_HookedManager != nullptr ? s_HookedManager->ReadObject(instanceID) : nullptr;
}

Object* HookReadObjectThreaded(int32_t instanceID, int32_t)
{
    return s_HookedManager != nullptr ? s_HookedManager->ReadObjectThreaded(instanceID) : nullptr;
}

Object* HookFindNotYetIntegrated(int32_t instanceID)
{
    if (s_HookedManager == nullptr)
        return nullptr;
    // The queue entry is guarded by the integration lock, so the object pointer is copied out
    // before the lock is released. An id with no completed entry gives null.
    s_HookedManager->Lock(kIntegrationMutexLock);
    QueuedObject* queued = s_HookedManager->FindCompletedQueuedObject(instanceID);
    Object* object = queued != nullptr ? queued->object : nullptr;
    s_HookedManager->Unlock(kIntegrationMutexLock);
    return object;
}

void HookMakeObjectUnpersistent(int32_t instanceID, int32_t mode)
{
    if (s_HookedManager != nullptr)
        s_HookedManager->MakeObjectUnpersistent(instanceID, mode);
}

Object* HookPreallocateObject(int32_t instanceID)
{
    return s_HookedManager != nullptr ? s_HookedManager->PreallocateObject(instanceID) : nullptr;
}

bool HookIsInstanceIDLoadable(int32_t instanceID)
{
    return s_HookedManager != nullptr && s_HookedManager->IsInstanceIDProducible(instanceID);
}

// With no hooked manager the caller's identifier keeps the value it came with.
void HookInstanceIDToLocalIdentifier(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    if (s_HookedManager != nullptr)
        identifier = s_HookedManager->FileReferenceFromInstanceID(instanceID);
}

// The -1 resolves the reference against m_ActiveNameSpace, so the same identifier can give
// different ids depending on which file is active at the time of the call.
void HookLocalIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier, int32_t& instanceID)
{
    if (s_HookedManager != nullptr)
        instanceID = s_HookedManager->InstanceIDFromFileReference(-1, identifier);
}
} // namespace

// The newest manager takes the hooks over from an earlier one. The earlier one is not remembered,
// so destroying the newer manager leaves the object model without hooks rather than giving them
// back.
PersistentManager::PersistentManager(MemLabelId label)
    : m_Remapper(VZ_NEW(Remapper, label)()), m_PathRemap(&LessNoCase), m_ActiveNameSpace(-1), m_WriteNameSpace(-1),
      m_ThreadedObjectQueue(label), m_UnrequestedCount(0), m_ProduceEagerly(0), m_MemLabel(label)
{
    s_HookedManager = this;
    PersistentManagerHooks hooks = {};
    hooks.readObject = &HookReadObject;
    hooks.readObjectThreaded = &HookReadObjectThreaded;
    hooks.findNotYetIntegrated = &HookFindNotYetIntegrated;
    hooks.makeObjectUnpersistent = &HookMakeObjectUnpersistent;
    hooks.isInstanceIDLoadable = &HookIsInstanceIDLoadable;
    hooks.preallocateObject = &HookPreallocateObject;
    hooks.instanceIDToLocalIdentifier = &HookInstanceIDToLocalIdentifier;
    hooks.localIdentifierToInstanceID = &HookLocalIdentifierToInstanceID;
    SetPersistentManagerHooks(hooks);
}

PersistentManager::~PersistentManager()
{
    // A manager that has lost the hooks to a later one must leave them alone, or it would cut the
    // later one off. The hooks are withdrawn before the streams close and the remapper goes, so
    // that no new hook call reaches a manager that is partly torn down.
    if (s_HookedManager == this)
    {
        SetPersistentManagerHooks(PersistentManagerHooks());
        s_HookedManager = nullptr;
    }
    for (size_t i = 0; i < m_Streams.size(); ++i)
        CloseStream(static_cast<int32_t>(i), true);
    VZ_DELETE(m_Remapper, m_MemLabel);
    m_Remapper = nullptr;
}

// Bit 0 of flags registers an unknown path; without it such a path gives -1. The value 3 passed
// for external references has the bit set, and the other bits are not looked at here.
int32_t PersistentManager::PathToStreamID(core::string_ref path, int32_t flags)
{
    return InsertPathName(path, (flags & 1) != 0);
}

// --- Locking ----------------------------------------------------------------------------------------

void PersistentManager::Lock(int32_t flags)
{
    // When both locks are asked for, m_Mutex is taken first, and Unlock releases them in reverse.
    // Code that gathers the two in separate calls must keep this order, or it can deadlock against
    // a thread that takes both here.
    if (flags & kMutexLock)
        m_Mutex.Lock();
    if (flags & kIntegrationMutexLock)
        m_IntegrationMutex.Lock();
}

void PersistentManager::Unlock(int32_t flags)
{
    if (flags & kIntegrationMutexLock)
        m_IntegrationMutex.Unlock();
    if (flags & kMutexLock)
        m_Mutex.Unlock();
}

bool PersistentManager::TryLockIntegration()
{
    return m_IntegrationMutex.TryLock();
}

void PersistentManager::UnlockIntegration()
{
    m_IntegrationMutex.Unlock();
}

// --- Streams ------------------------------------------------------------------------------------------

void PersistentManager::AddStream()
{
    // The three containers grow together, so one stream index is valid in all of them.
    // InsertPathName takes the new index from the length of its own path list, so exactly one call
    // here must go with each newly registered path.
    Mutex::AutoLock lock(m_Mutex);
    StreamInfo stream = {nullptr, 0, nullptr, 0, false};
    m_Streams.push_back(stream);
    m_GlobalToLocalNameSpace.emplace_back();
    m_LocalToGlobalNameSpace.emplace_back();
}

// Translates between the file's own numbering and stream indices. For stream 4 with externals at
// streams 7 and 2, local 1 means 7, local 2 means 2 and local 0 means 4 itself. A path listed
// twice keeps both local numbers on the way to a stream, but only the last one on the way back.
void PersistentManager::BuildFileIndexMaps(int32_t streamIndex)
{
    SerializedFile& file = *m_Streams[streamIndex].stream;
    const dynamic_array<ObjectInfo>& objects = file.GetObjects();
    // Takes the last entry as the highest, which relies on the objects being sorted by local id.
    // The maximum keeps a higher value already recorded for the slot.
    const int64_t last = objects.empty() ? 0 : objects[objects.size() - 1].localIdentifierInFile;
    m_Streams[streamIndex].highestLocalID = std::max(m_Streams[streamIndex].highestLocalID, last);

    const ExternalReferenceList& externals = file.GetExternalReferences();
    for (size_t k = 1; k <= externals.size(); ++k)
    {
        // May create streams: no reference into m_Streams is held across this call.
        const int32_t global = PathToStreamID(externals[k - 1].pathName, 3);
        m_GlobalToLocalNameSpace[streamIndex][global] = static_cast<int32_t>(k);
        m_LocalToGlobalNameSpace[streamIndex][static_cast<int32_t>(k)] = global;
    }
    // Written after the externals, so a file that lists itself still maps to 0.
    m_GlobalToLocalNameSpace[streamIndex][streamIndex] = 0;
    m_LocalToGlobalNameSpace[streamIndex][0] = streamIndex;
}

// Returns the slot even when the file could not be opened, so callers must test its stream
// pointer. The index must already be in range. The reference is good only until another stream is
// added, since growing m_Streams can move the slots.
PersistentManager::StreamInfo& PersistentManager::GetStream(int32_t streamIndex)
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_Streams[streamIndex].stream != nullptr)
        return m_Streams[streamIndex];

    const core::string path = StreamIDToPath(streamIndex);
    if (path.empty())
        return m_Streams[streamIndex];
    const core::string actual = RemapToAbsolutePath(path);
    if (!IsFileCreated(actual))
    {
        // Said once, and only when a loaded file refers to it: a scene looks up its shared assets
        // ahead, and a scene without any is not damaged.
        if (!m_Streams[streamIndex].missingReported && IsReferencedByOpenStream(streamIndex))
        {
            m_Streams[streamIndex].missingReported = true;
            ReportMissingSerializedFile(actual);
        }
        return m_Streams[streamIndex];
    }

    const uint32_t options =
        IsBuiltinResourcePath(path) ? static_cast<uint32_t>(kSerializedFileIsBuiltinResources) : 0u;
    SerializedFile* file = SerializedFile::Create(kMemSerialization);
    ResourceImage* images[CachedReader::kResourceImageCount] = {};
    const char* const extensions[2] = {"resG", "res"};
    for (int i = 0; i < 2; ++i)
    {
        // The order of the extensions fixes the slot: ".resG" goes to image 0 and ".res" to image
        // 1. A file that does not exist leaves its slot null.
        const core::string imagePath = actual + "." + extensions[i];
        if (IsFileCreated(imagePath))
            images[i] = VZ_NEW(ResourceImage, kMemFile)(imagePath);
    }
    const int32_t status = file->OpenForRead(actual, images, kStreamCacheSize, false, options, 0, -1);
    m_Streams[streamIndex].loadStatus = status;
    if (status != kSerializedFileLoadSuccess)
    {
        // Stays closed; the next use tries again.
        file->Release();
        return m_Streams[streamIndex];
    }
    // The slot must hold the file before the maps are built, because BuildFileIndexMaps reads the
    // file from there.
    m_Streams[streamIndex].stream = file;
    BuildFileIndexMaps(streamIndex);
    return m_Streams[streamIndex];
}

// Skips the stream itself, since an open stream has its own index in its map as file index 0.
// Closed streams have empty maps and refer to nothing.
bool PersistentManager::IsReferencedByOpenStream(int32_t streamIndex) const
{
    for (size_t i = 0; i < m_Streams.size(); ++i)
        if (m_Streams[i].stream != nullptr && static_cast<int32_t>(i) != streamIndex &&
            m_GlobalToLocalNameSpace[i].count(streamIndex) != 0)
            return true;
    return false;
}

// Registers an unknown path and opens the file if needed; null when it is missing or fails to
// load.
SerializedFile* PersistentManager::GetSerializedFile(core::string_ref path)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t streamIndex = InsertPathName(path, true);
    return GetStream(streamIndex).stream;
}

// A pure query: an unknown path is not registered and a closed file is not opened.
bool PersistentManager::IsStreamOpen(core::string_ref path)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t streamIndex = InsertPathName(path, false);
    return streamIndex != -1 && m_Streams[streamIndex].stream != nullptr;
}

// Opens actualPath under a separate stream name, optionally as a section of a larger file given by
// baseOffset and lengthLimit. The location is not stored for later: once the stream is closed,
// GetStream resolves the name through the path remap instead. Unlike GetStream, it looks for no
// resource images next to the file.
bool PersistentManager::LoadStream(core::string_ref name, core::string_ref actualPath, uint32_t options,
                                   uint32_t baseOffset, int64_t lengthLimit)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t streamIndex = InsertPathName(name, true);
    if (m_Streams[streamIndex].stream != nullptr)
    {
        ErrorString("Tryng to load a stream which is already loaded.");
        return false;
    }
    if (!IsFileCreated(actualPath))
        return false;
    SerializedFile* file = SerializedFile::Create(kMemSerialization);
    const int32_t status =
        file->OpenForRead(actualPath, nullptr, kStreamCacheSize, false, options, baseOffset, lengthLimit);
    m_Streams[streamIndex].loadStatus = status;
    if (status != kSerializedFileLoadSuccess)
    {
        file->Release();
        return false;
    }
    // Keeps UnloadUnusedStreams from closing the file; it then stays open until it is unloaded by
    // name or the manager is destroyed.
    file->SetExplicitlyLoaded(true);
    m_Streams[streamIndex].stream = file;
    BuildFileIndexMaps(streamIndex);
    {
        // Where both are needed, m_PathSetMutex is taken inside m_Mutex. IsStreamLoaded takes only
        // the inner one, so it need not wait while another thread opens a file under m_Mutex.
        Mutex::AutoLock pathLock(m_PathSetMutex);
        m_ExplicitlyLoadedPaths.insert(core::string(name, kMemString));
    }
    return true;
}

// Empties the slot but leaves it in place, so the stream index and the ids mapped to it stay valid
// and GetStream can reopen the file. When the destroyed records are kept, objects listed there
// stay hidden after reopening. The caller holds m_Mutex, except in the destructor.
void PersistentManager::CloseStream(int32_t streamIndex, bool freeDestroyedRecords)
{
    StreamInfo& stream = m_Streams[streamIndex];
    if (stream.stream != nullptr)
    {
        stream.stream->Release();
        stream.stream = nullptr;
    }
    if (freeDestroyedRecords && stream.destroyedLocalIDs != nullptr)
    {
        VZ_DELETE(stream.destroyedLocalIDs, kMemSerialization);
        stream.destroyedLocalIDs = nullptr;
    }
    m_GlobalToLocalNameSpace[streamIndex].clear();
    m_LocalToGlobalNameSpace[streamIndex].clear();
}

void PersistentManager::UnloadStream(core::string_ref path, bool freeDestroyedRecords)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t streamIndex = InsertPathName(path, false);
    if (streamIndex == -1)
        return;
    // A stream closed before still holds its destroyed records until they are freed here.
    CloseStream(streamIndex, freeDestroyedRecords);
    Mutex::AutoLock pathLock(m_PathSetMutex);
    m_ExplicitlyLoadedPaths.erase(core::string(path, kMemString));
}

void PersistentManager::UnloadUnusedStreams()
{
    Mutex::AutoLock lock(m_Mutex);
    int released = 0;
    int kept = 0;
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        StreamInfo& stream = m_Streams[i];
        if (stream.stream == nullptr)
            continue;
        // Destroyed records would be lost with the file: such a stream stays.
        if (stream.stream->IsExplicitlyLoaded() || stream.destroyedLocalIDs != nullptr)
        {
            ++kept;
            continue;
        }
        // Passing true frees nothing more here, as streams with destroyed records were skipped
        // above.
        CloseStream(static_cast<int32_t>(i), true);
        ++released;
    }
    PrintfConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d)\n", released, kept);
}

// Does not open the file: for a closed stream only the path is recorded.
void PersistentManager::MarkStreamLoaded(core::string_ref path)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t streamIndex = InsertPathName(path, true);
    if (m_Streams[streamIndex].stream != nullptr)
        m_Streams[streamIndex].stream->SetExplicitlyLoaded(true);
    Mutex::AutoLock pathLock(m_PathSetMutex);
    m_ExplicitlyLoadedPaths.insert(core::string(path, kMemString));
}

bool PersistentManager::IsStreamLoaded(core::string_ref path)
{
    Mutex::AutoLock pathLock(m_PathSetMutex);
    return m_ExplicitlyLoadedPaths.count(core::string(path, kMemString)) != 0;
}

// An empty actualPath removes the entry. The remap is consulted when a file is opened, so a stream
// that is already open keeps reading from its old place until it is closed.
void PersistentManager::SetPathRemap(core::string_ref path, core::string_ref actualPath)
{
    Mutex::AutoLock lock(m_Mutex);
    const core::string key(path, kMemString);
    if (actualPath.size() == 0)
        m_PathRemap.erase(key);
    else
        m_PathRemap[key] = core::string(actualPath, kMemString);
}

core::string PersistentManager::RemapToAbsolutePath(core::string_ref path)
{
    Mutex::AutoLock lock(m_Mutex);
    // The lookup uses the path as written, before it is made absolute, so a remap set for a
    // relative name does not apply to the absolute spelling of the same file.
    const core::string key(path, kMemString);
    std::map<core::string, core::string>::const_iterator found = m_PathRemap.find(key);
    if (found != m_PathRemap.end())
        return found->second;
    return ToAbsolutePath(path);
}

// --- Ids and references -------------------------------------------------------------------------------

int32_t PersistentManager::GetInstanceIDFromPathAndLocalID(core::string_ref path, int64_t localID)
{
    // Registers the path and maps the pair without opening the file or checking that the object is
    // in it, so having an id does not mean that the object can be loaded.
    Mutex::AutoLock lock(m_Mutex);
    const int32_t streamIndex = InsertPathName(path, true);
    const SerializedObjectIdentifier identifier = {streamIndex, localID};
    return m_Remapper->FileAndLocalIDToID(identifier);
}

// Turns a reference as stored in a file into an instance id. For stream 4 whose first external is
// stream 7, {1, 50} means object 50 of stream 7 and {0, 50} object 50 of stream 4, while {3, 50}
// gives 0 if there is no third external. Local id 0 is the null reference. Setting kMutexLock in
// lockFlags says that the caller already holds m_Mutex.
int32_t PersistentManager::InstanceIDFromFileReference(int32_t streamIndex,
                                                       const LocalSerializedObjectIdentifier& reference,
                                                       int32_t lockFlags)
{
    if (reference.localIdentifierInFile == 0)
        return 0;
    int32_t instanceID = 0;
    {
        const bool takeLock = (lockFlags & kMutexLock) == 0;
        if (takeLock)
            m_Mutex.Lock();
        const int32_t source = streamIndex == -1 ? m_ActiveNameSpace : streamIndex;
        int32_t global = -1;
        if (source >= 0 && static_cast<size_t>(source) < m_Streams.size())
        {
            if (reference.localSerializedFileIndex == 0)
                global = source;
            else
            {
                const std::map<int32_t, int32_t>& localToGlobal = m_LocalToGlobalNameSpace[source];
                std::map<int32_t, int32_t>::const_iterator found =
                    localToGlobal.find(reference.localSerializedFileIndex);
                if (found != localToGlobal.end())
                    global = found->second;
            }
        }
        if (global != -1)
        {
            const SerializedObjectIdentifier identifier = {global, reference.localIdentifierInFile};
            instanceID = m_Remapper->FileAndLocalIDToID(identifier);
        }
        if (takeLock)
            m_Mutex.Unlock();
    }
    // Runs after the mutex taken above is released; lockFlags is passed on so that the callee
    // knows what the caller still holds.
    if (instanceID != 0 && m_ProduceEagerly)
        PreallocateObject(instanceID, lockFlags);
    return instanceID;
}

// The writing counterpart of InstanceIDFromFileReference. An object whose file is neither the one
// being written nor among its externals also gives {0, 0}, which reads back as a null reference.
LocalSerializedObjectIdentifier PersistentManager::FileReferenceFromInstanceID(int32_t instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    LocalSerializedObjectIdentifier result = {0, 0};
    SerializedObjectIdentifier identifier;
    // Until a writer selects its file, the mapping answers {0, 0}.
    if (m_WriteNameSpace == -1 || !m_Remapper->IDToFileAndLocalID(instanceID, identifier))
        return result;
    std::map<int32_t, int32_t>::const_iterator found = m_WriteGlobalToLocal.find(identifier.serializedFileIndex);
    if (found == m_WriteGlobalToLocal.end())
        return result;
    result.localSerializedFileIndex = found->second;
    result.localIdentifierInFile = identifier.localIdentifierInFile;
    return result;
}

// Prepares the map for one file to be written; a second call replaces the first. Writing A with
// externals B, C, B gives B 3, C 2 and A 0. The list must match, in order, the externals stored in
// the file, or references will read back from the wrong one.
void PersistentManager::SetWriteStream(core::string_ref path, const dynamic_array<core::string>& externalPaths)
{
    Mutex::AutoLock lock(m_Mutex);
    m_WriteGlobalToLocal.clear();
    const int32_t streamIndex = InsertPathName(path, true);
    // As the reader numbers them: external k is file index k; a path listed twice keeps its last.
    for (size_t k = 1; k <= externalPaths.size(); ++k)
        m_WriteGlobalToLocal[PathToStreamID(externalPaths[k - 1], 3)] = static_cast<int32_t>(k);
    // Set last, so the file's own 0 wins even if the list names it.
    m_WriteGlobalToLocal[streamIndex] = 0;
    m_WriteNameSpace = streamIndex;
}

void PersistentManager::ClearWriteStream()
{
    Mutex::AutoLock lock(m_Mutex);
    m_WriteNameSpace = -1;
    m_WriteGlobalToLocal.clear();
}

// Cuts the tie between an instance id and its stored object. Mode 1 also records the local id as
// destroyed, which hides the object from later queries on that file; other modes only drop the
// mapping. An object that is not loaded is handled too, but one in memory that is already
// unpersistent is left alone.
void PersistentManager::MakeObjectUnpersistent(int32_t instanceID, int32_t mode)
{
    Mutex::AutoLock lock(m_Mutex);
    LockObjectCreation();
    Object* object = InstanceIDToObjectMap::find(instanceID);
    UnlockObjectCreation();
    if (object != nullptr && !object->IsPersistent())
        return;
    SerializedObjectIdentifier identifier;
    if (mode == 1 && m_Remapper->IDToFileAndLocalID(instanceID, identifier))
    {
        // Must come before the Remove below, since the identifier is lost with the mapping. This
        // may open the file; if that fails, no record is made.
        StreamInfo& stream = GetStream(identifier.serializedFileIndex);
        if (stream.stream != nullptr)
        {
            if (stream.destroyedLocalIDs == nullptr)
                stream.destroyedLocalIDs = VZ_NEW(dynamic_array<int64_t>, kMemSerialization)(kMemSerialization);
            stream.destroyedLocalIDs->push_back(identifier.localIdentifierInFile);
        }
    }
    m_Remapper->Remove(instanceID);
    if (object != nullptr)
        object->SetIsPersistent(false);
}

// True means that the path was known, even if no id was mapped to it. The stream itself stays as
// it is, and the list of removed ids is dropped.
bool PersistentManager::ForgetInstanceIDsOfFile(core::string_ref path)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t streamIndex = InsertPathName(path, false);
    if (streamIndex == -1)
        return false;
    dynamic_array<int32_t> removed(kMemTempAlloc);
    m_Remapper->RemoveFile(streamIndex, removed);
    return true;
}

bool PersistentManager::IsDestroyed(const StreamInfo& stream, int64_t localID) const
{
    if (stream.destroyedLocalIDs == nullptr)
        return false;
    const dynamic_array<int64_t>& destroyed = *stream.destroyedLocalIDs;
    return std::find(destroyed.begin(), destroyed.end(), localID) != destroyed.end();
}

// The common gate for class queries: opens the file if needed and gives null for an index out of
// range, a file that cannot be opened, an id the file does not have, or an object recorded as
// destroyed.
SerializedFile* PersistentManager::GetFileIfObjectExists(int32_t streamIndex, int64_t localID)
{
    Mutex::AutoLock lock(m_Mutex);
    if (streamIndex < 0 || static_cast<size_t>(streamIndex) >= m_Streams.size())
        return nullptr;
    StreamInfo& stream = GetStream(streamIndex);
    if (stream.stream == nullptr || !stream.stream->IsAvailable(localID) || IsDestroyed(stream, localID))
        return nullptr;
    return stream.stream;
}

const Vuruz::Type* PersistentManager::GetSerializedClass(int32_t instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->IDToFileAndLocalID(instanceID, identifier))
        return nullptr;
    SerializedFile* file = GetFileIfObjectExists(identifier.serializedFileIndex, identifier.localIdentifierInFile);
    return file != nullptr ? file->GetClassOfObject(identifier.localIdentifierInFile) : nullptr;
}

const Vuruz::Type* PersistentManager::GetSerializedClassAtPath(core::string_ref path, int64_t localID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedFile* file = GetFileIfObjectExists(InsertPathName(path, true), localID);
    return file != nullptr ? file->GetClassOfObject(localID) : nullptr;
}

// Appends one entry for each id, null included, so the new entries line up with instanceIDs. The
// lock is held across the loop so that the answers belong to one state of the tables.
void PersistentManager::GetSerializedClasses(const int32_t* instanceIDs, size_t count,
                                             dynamic_array<const Vuruz::Type*>& classes)
{
    Mutex::AutoLock lock(m_Mutex);
    for (size_t i = 0; i < count; ++i)
        classes.push_back(GetSerializedClass(instanceIDs[i]));
}

// Checks the stored class only, without loading the object: it must be known, not abstract and
// have a factory.
bool PersistentManager::IsInstanceIDProducible(int32_t instanceID)
{
    const Vuruz::Type* type = GetSerializedClass(instanceID);
    return type != nullptr && !type->IsAbstract() && type->GetFactory() != nullptr;
}

// Appends to localIDs without clearing it, and adds nothing when the file cannot be opened.
void PersistentManager::GetLoadableLocalIDs(core::string_ref path, dynamic_array<int64_t>& localIDs)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t streamIndex = InsertPathName(path, true);
    StreamInfo& stream = GetStream(streamIndex);
    if (stream.stream == nullptr)
        return;
    dynamic_array<int64_t> all(kMemTempAlloc);
    stream.stream->GetLocalIDs(all);
    for (size_t i = 0; i < all.size(); ++i)
        if (!IsDestroyed(stream, all[i]))
            localIDs.push_back(all[i]);
}

void PersistentManager::GetObjectsOfFile(core::string_ref path, dynamic_array<int64_t>& localIDs,
                                         dynamic_array<const Vuruz::Type*>& classes)
{
    Mutex::AutoLock lock(m_Mutex);
    // Entries already in localIDs belong to the caller. With 3 on entry and 2 added, classes grows
    // by 2, for positions 3 and 4. If the file did not open, nothing was added and the loop never
    // touches the null file.
    const size_t first = localIDs.size();
    GetLoadableLocalIDs(path, localIDs);
    SerializedFile* file = m_Streams[InsertPathName(path, true)].stream;
    for (size_t i = first; i < localIDs.size(); ++i)
        classes.push_back(file->GetClassOfObject(localIDs[i]));
}

void PersistentManager::GetLoadedInstanceIDsAtPath(core::string_ref path, std::set<int32_t>& instanceIDs)
{
    Mutex::AutoLock lock(m_Mutex);
    const int32_t streamIndex = InsertPathName(path, true);
    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    GetLoadableLocalIDs(path, localIDs);
    // Taken after the file has been read, so object creation is not held up by file access, and
    // kept over the whole loop so that the object map cannot change between lookups. As in
    // MakeObjectUnpersistent, it is taken inside m_Mutex.
    LockObjectCreation();
    for (size_t i = 0; i < localIDs.size(); ++i)
    {
        // Only already mapped pairs can name live objects: never allocate IDs here.
        const SerializedObjectIdentifier identifier = {streamIndex, localIDs[i]};
        const int32_t instanceID = m_Remapper->FindInstanceID(identifier);
        if (instanceID != 0 && InstanceIDToObjectMap::find(instanceID) != nullptr)
            instanceIDs.insert(instanceID);
    }
    UnlockObjectCreation();
}

// --- The one manager --------------------------------------------------------------------------------

PersistentManager& GetPersistentManager()
{
    // Valid only between CreatePersistentManager and DestroyPersistentManager; code that may run
    // outside that span uses GetPersistentManagerPtr and tests for null.
    return *s_PersistentManager;
}

PersistentManager* GetPersistentManagerPtr()
{
    return s_PersistentManager;
}

// Differs from GetPersistentManagerPtr when another manager was constructed after the global one.
PersistentManager* GetHookedPersistentManager()
{
    return s_HookedManager;
}

void CreatePersistentManager()
{
    if (s_PersistentManager != nullptr)
        return;
    s_PersistentManager = VZ_NEW(PathNamePersistentManager, kMemManager)(kMemManager);
    // Fills the table once per process; later calls add nothing.
    RegisterBasicTypeConversions();
}

void DestroyPersistentManager()
{
    if (s_PersistentManager == nullptr)
        return;
    VZ_DELETE(s_PersistentManager, kMemManager);
    s_PersistentManager = nullptr;
    // RegisterBasicTypeConversions remembers that it ran, so the table stays empty from now on.
    ClearTypeConversions();
}

// Finds the file behind an instance id and reports it by its actual path, after any remap. Does
// nothing without a manager or when the id has no stored object.
void ReportObjectFileLoadFailed(int32_t instanceID)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager == nullptr)
        return;
    SerializedObjectIdentifier identifier = {-1, 0};
    manager->Lock(kMutexLock);
    const bool stored = manager->GetRemapper().IDToFileAndLocalID(instanceID, identifier);
    // Released before the report, so that the failure handling does not run under the manager's
    // lock.
    manager->Unlock(kMutexLock);
    if (!stored)
        return;
    const core::string path = manager->StreamIDToPath(identifier.serializedFileIndex);
    ReportFileLoadFailed(manager->RemapToAbsolutePath(path).c_str());
}
