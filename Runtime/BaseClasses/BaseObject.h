#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/InstanceIDHash.h"
#include "Runtime/BaseClasses/NonCopyable.h"
#include "Runtime/BaseClasses/ObjectEventList.h"
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/BaseClasses/Type.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/HashTable.h"

class BinaryStreamWriteTransfer;
class BinaryStreamReadTransfer;
class PPtrRemapTransfer;
class TypeTreeGenerateTransfer;
class ConvertingReadTransfer;

// The mode values that the object model passes to AwakeFromLoad.
enum AwakeFromLoadMode : int32_t
{
    kAwakeFromLoadInactive = 0,         // attached to an inactive game object
    kAwakeFromLoadDidLoad = 3,          // read from a serialized file (or re-read)
    kAwakeFromLoadCreatedAtRunTime = 4, // add component, create game object, clone
    kAwakeFromLoadActivation = 8,
};

// The base of every engine object. An object is constructed unregistered (instance ID 0), then
// either gets a runtime ID (AssignNewInstanceID) or a positive persistent ID from the persistent
// manager (RegisterObject); while registered it is found through its ID. It ends only through
// DeleteObject, DestroyObjectUnderLock, DestroySingleObject or DeleteObjectMemoryOnly, never delete.
//
// A derived class: constructor (MemLabelId, ObjectCreationMode) passing the label here; GetType
// returning its static record (TypeRecords::X, ClassTypeRecords.h) and a static GetStaticType
// returning the same; and NativeObjectFactory<X> as its factory.
class Object : public NonCopyable
{
public:
    static constexpr uint32_t kMemLabelMask = 0xFFF;
    static constexpr uint32_t kHideFlagsShift = 13;
    static constexpr uint32_t kHideFlagsMask = 0x7F;
    static constexpr uint32_t kPersistentBit = 1u << 20;
    static constexpr uint32_t kTypeIndexShift = 21;
    static constexpr uint32_t kTypeIndexMask = 0x7FF;
    static constexpr uint32_t kUnassignedTypeIndex = 0x7FF;

    explicit Object(MemLabelId label);

    virtual ~Object();
    // On the main thread while the object is being unregistered, before its destructor.
    virtual void MainThreadCleanup();
    virtual void AwakeFromLoad(AwakeFromLoadMode mode);
    // Right after the persistent manager read the object's data, before AwakeFromLoad.
    virtual void AwakeFromLoadThreaded();
    virtual void CheckConsistency();
    // Classes assign their default field values here.
    virtual void ResetFields();
    virtual void Reset();
    // True keeps the scripting host from creating a managed wrapper on demand.
    virtual bool RefusesScriptingWrapper() const;
    virtual const Vuruz::Type* GetType() const;
    virtual const char* GetName() const;
    virtual void SetName(const char* name);
    // Meaning defined by the classes that override it (script components, asset bundles).
    virtual bool GetFlagSlotA() const;
    virtual void SetHideFlags(int32_t flags);
    // Memory the object owns beyond its own size, in bytes.
    virtual int64_t GetRuntimeMemorySize() const;
    // A managed object takes a strong handle; null releases the held one and clears the wrapper's
    // pointer back to this object.
    virtual void SetCachedScriptingObject(ScriptingObjectPtr object);
    // Meaning defined by the classes that override it (renderers, textures).
    virtual bool GetFlagSlotB() const;
    // Serialization, one entry per transfer kind; bodies come with the transfer framework.
    virtual void Transfer(BinaryStreamWriteTransfer& transfer);
    virtual void Transfer(BinaryStreamReadTransfer& transfer);
    virtual void Transfer(PPtrRemapTransfer& transfer);
    virtual void Transfer(TypeTreeGenerateTransfer& transfer);
    virtual void Transfer(ConvertingReadTransfer& transfer);

    static const Vuruz::Type* GetStaticType();

    int32_t GetInstanceID() const { return m_InstanceID; }
    // For the persistent manager before RegisterObject, and for Produce.
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }

    MemLabelId GetMemoryLabel() const { return MemLabelId(static_cast<int32_t>(m_Flags & kMemLabelMask)); }
    int32_t GetHideFlags() const { return static_cast<int32_t>((m_Flags >> kHideFlagsShift) & kHideFlagsMask); }
    // Objects carrying hide-flags value 4 survive the wholesale destruction of non-persistent objects.
    bool HasHideFlagValue4() const { return (GetHideFlags() & 4) != 0; }
    bool IsPersistent() const { return (m_Flags & kPersistentBit) != 0; }
    void SetIsPersistent(bool persistent);

    // 2047 until registration sets it from GetType.
    RuntimeTypeIndex GetRuntimeTypeIndex() const { return (m_Flags >> kTypeIndexShift) & kTypeIndexMask; }
    bool IsDerivedFrom(const Vuruz::Type* type) const
    {
        return Vuruz::Type::IsDerivedFrom(GetRuntimeTypeIndex(), type);
    }
    template <typename T> bool Is() const { return IsDerivedFrom(T::GetStaticType()); }
    // Sets the type-index bits from GetType.
    void SetRuntimeTypeIndexFromType();

    ObjectEventList& GetEventList() { return m_EventList; }
    ScriptingGCHandle& GetCachedScriptingObjectHandle() { return m_CachedScriptingObject; }
    bool HasCachedScriptingObject() const { return m_CachedScriptingObject.HasTarget(); }
    ScriptingObjectPtr GetCachedScriptingObject() const { return m_CachedScriptingObject.Resolve(); }

    // Takes the next runtime ID, sets the type index and registers, under the object-creation lock.
    static Object* AssignNewInstanceID(Object* object);
    // The same for callers that hold the lock (or create in mode kCreateObjectDefaultNoLock).
    static Object* AssignNewInstanceIDNoLock(Object* object);

    // Every registered object of the type or a derived one; sorted by instance ID when asked.
    static void FindObjectsOfType(const Vuruz::Type* type, dynamic_array<Object*>& result, bool sortByInstanceID);
    static size_t GetOffsetOfInstanceIDMember();

private:
    friend void UnregisterObjectNoLock(Object* object);

    int32_t m_InstanceID;
    uint32_t m_Flags;
    ObjectEventList m_EventList;
    ScriptingGCHandle m_CachedScriptingObject;
};

// The factory of a concrete class: its size under the label, then its (label, mode) constructor.
template <typename T> Object* NativeObjectFactory(MemLabelId label, ObjectCreationMode mode)
{
    void* memory = MallocWithLabel(sizeof(T), label, 8, __FILE__, __LINE__);
    return memory != nullptr ? new (memory) T(label, mode) : nullptr;
}

// --- Instance IDs and the instance-ID map ---------------------------------------------------------

// The next negative even ID (-12, -14, ...); scene handles come from the same counter.
int32_t AllocateRuntimeID();

// The object-creation lock: guards the instance-ID map and the per-type sets. Recursive: code that
// holds it may create objects (managed wrappers) that take it again.
void LockObjectCreation();
void UnlockObjectCreation();

// Enters an object whose ID is already set into the map and its type's set, under the lock.
void RegisterObject(Object* object);
// Sets the type index from GetType first; no lock (the persistent manager holds it).
void RegisterObjectNoLock(Object* object);

// Creates an object of the type through its factory and registers it as the mode says. Null when
// the type or its factory is null, the factory fails, or the object is not derived from expected.
Object* Produce(const Vuruz::Type* expected, const Vuruz::Type* type, int32_t instanceID, MemLabelId label,
                ObjectCreationMode mode);

// Instance ID -> registered object. Read inline by the dereference below; written only in BaseObject.cpp.
// Bulk loads register IDs one after another, and walks in ID order follow the buckets.
typedef core::hash_map<int32_t, Object*, InstanceIDHash> InstanceIDMap;
// Its bucket count at start-up: 43,690 insertions before the first rebuild.
constexpr size_t kInstanceIDMapInitialBucketCount = 65536;
namespace InstanceIDMapStorage
{
extern InstanceIDMap* g_Map;
inline Object* FindRegistered(int32_t instanceID)
{
    const HashMapBucket<int32_t, Object*>* bucket = g_Map->FindBucket(instanceID);
    return bucket != nullptr ? bucket->value : nullptr;
}
} // namespace InstanceIDMapStorage

Object* LoadPersistentObject(int32_t instanceID);
// ID 0 gives null without a look-up; the map's object; else the persistent manager's read (IDs > 0).
inline Object* InstanceIDToObject(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = InstanceIDMapStorage::FindRegistered(instanceID))
        return object;
    return LoadPersistentObject(instanceID);
}
// The loaded-object map alone: never loads. Main thread, or under the object-creation lock.
namespace InstanceIDToObjectMap
{
Object* find(int32_t instanceID);
size_t bucket_count();
uint32_t free_count();
size_t size();
// Pulls the ID's first bucket towards the cache ahead of a look-up or registration.
__attribute__((always_inline)) inline void Prefetch(int32_t instanceID)
{
    InstanceIDMapStorage::g_Map->Prefetch(instanceID);
}
// The same for a coming registration of the object: the map, its type's set and the object itself.
void PrefetchRegistration(int32_t instanceID, RuntimeTypeIndex typeIndex, const Object* object);
} // namespace InstanceIDToObjectMap
Object* InstanceIDToObjectThreaded(int32_t instanceID, bool threaded);
Object* GetObjectFromInstanceID(int32_t instanceID, bool threaded);
bool IsInstanceIDLoadedOrLoadable(int32_t instanceID);
// Zeroes the IDs that the map already holds.
void ClearLoadedInstanceIDs(int32_t* instanceIDs, size_t count);
void InstanceIDToLocalIdentifier(int32_t instanceID, LocalSerializedObjectIdentifier& identifier);
void LocalIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier, int32_t& instanceID);
void FindInstanceIDsOfType(const Vuruz::Type* type, dynamic_array<int32_t>& result, bool sorted);

// --- Destruction ------------------------------------------------------------------------------------

void DestroyObjectFromInstanceID(int32_t instanceID, bool makeUnpersistent);
// Unregisters, destroys and frees under the lock (DeleteObject first drops a persistent object's
// file mapping). Null does nothing.
void DeleteObject(Object* object);
void DestroyObjectUnderLock(Object* object);
// For callers that hold the lock.
void DestroySingleObject(Object* object);
// Destructor and free only, for objects already unregistered.
void DeleteObjectMemoryOnly(Object* object);

// --- Start-up ---------------------------------------------------------------------------------------

// Run by the static-init list: creates the type registry, the instance-ID map and the per-type sets,
// registers the Object record and restarts the runtime-ID counter; clean-up frees them in reverse.
// No objects may be alive across a clean-up.
void InitializeObjectUnit();
void CleanupObjectUnit();
bool IsObjectUnitInitialized();
