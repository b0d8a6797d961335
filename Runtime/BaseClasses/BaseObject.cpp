/*
 * Keeps the registry of objects: a map from instance ID to object and a set of objects for each
 * runtime type index. Produce creates an object through its type's factory, gives it an ID and, in
 * most modes, enters it in both tables; UnregisterObjectNoLock takes it out again before its
 * memory is freed. One creation lock guards the tables: some functions take it themselves, others
 * leave it to their caller. Questions the map cannot answer go to the persistent manager's hooks
 * where these are installed. InitializeObjectUnit has to run before the first registration,
 * because the tables are null until then.
 */
#include "Runtime/BaseClasses/BaseObject.h"
#include <algorithm>
#include <atomic>
#include "Runtime/BaseClasses/BulkObjectRegistration.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ComponentListChanges.h"
#include "Runtime/BaseClasses/InstanceIDMapChanges.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/HashTable.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

InstanceIDMap* InstanceIDMapStorage::g_Map = nullptr;

namespace
{
// A load's objects of one type come from one size class, carved or freed in runs: hashed by their
// 64-byte granule in run blocks, neighbours share the cache lines of the set as they share those of
// the heap, where a scattering hash gives each entry a line (and at a million objects, a miss) of
// its own.
struct ObjectAddressHash
{
    uint32_t operator()(const Object* object) const
    {
        // Addresses 0x1000 and 0x1040 become 64 and 65, so adjacent granules stay adjacent
        // numbers. Objects sharing a granule hash alike and are told apart by their pointers.
        return RunBlockHash::Combine(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object)) >> 6);
    }
};
typedef core::hash_set<Object*, ObjectAddressHash> TypeObjectSet;

// Runtime IDs are negative and even, persistent ones positive: the two ranges never meet.
constexpr int64_t kFirstRuntimeIDCounter = -10;
std::atomic<int64_t> s_RuntimeIDCounter(kFirstRuntimeIDCounter);

// A reference, not a copy: start-up and clean-up assign through it and so change g_Map itself.
InstanceIDMap*& s_IDToObject = InstanceIDMapStorage::g_Map;
// Changed under the object-creation lock; read without it by the main thread's awake walks.
std::atomic<uint32_t> s_MapEntryChanges(0);
TypeObjectSet* s_TypeSets = nullptr; // one per runtime type index

Mutex& ObjectCreationLock()
{
    // Built on the first call, so code that runs during static initialization can already lock it.
    static Mutex lock;
    return lock;
}

// Both tables accept a repeated registration of the same object without a second entry. An index
// of kMaxRuntimeTypeCount or above enters the map only, so a search by type does not find that
// object.
void RegisterObjectInMaps(Object* object, int32_t instanceID, RuntimeTypeIndex index)
{
    Object*& slot = *s_IDToObject->FindOrInsertValue(instanceID);
    // Only an ID that passes from one object to another counts as a change. A fresh ID leaves
    // earlier pointers valid, so AwakeQueue may go on using the ones it holds.
    if (slot != nullptr && slot != object)
        s_MapEntryChanges.fetch_add(1, std::memory_order_relaxed);
    slot = object;
    if (index < Vuruz::Type::kMaxRuntimeTypeCount)
        s_TypeSets[index].Insert(object);
}

void RegisterObjectInMaps(Object* object)
{
    RegisterObjectInMaps(object, object->GetInstanceID(), object->GetRuntimeTypeIndex());
}

inline Object* FindInMap(int32_t instanceID)
{
    return InstanceIDMapStorage::FindRegistered(instanceID);
}

void DestroyAndFree(Object* object)
{
    // The label is packed into the object's own flags, so it has to be read before the destructor
    // runs.
    const MemLabelId label = object->GetMemoryLabel();
    object->~Object();
    FreeWithLabel(object, label);
}

void StaticInitializeObjectUnit(void*)
{
    InitializeObjectUnit();
}

void StaticCleanupObjectUnit(void*)
{
    CleanupObjectUnit();
}

StaticInitRegistration s_ObjectUnitRegistration(&StaticInitializeObjectUnit, &StaticCleanupObjectUnit);
} // namespace

// --- Object -----------------------------------------------------------------------------------------

Object::Object(MemLabelId label)
    : m_InstanceID(0),
      m_Flags((static_cast<uint32_t>(label.identifier) & kMemLabelMask) | (kUnassignedTypeIndex << kTypeIndexShift))
{
}

Object::~Object() {}
void Object::MainThreadCleanup() {}
void Object::AwakeFromLoad(AwakeFromLoadMode) {}
void Object::AwakeFromLoadThreaded() {}
void Object::CheckConsistency() {}
void Object::ResetFields() {}
void Object::Reset() {}

bool Object::RefusesScriptingWrapper() const
{
    return false;
}

const Vuruz::Type* Object::GetType() const
{
    return &TypeRecords::Object;
}

const Vuruz::Type* Object::GetStaticType()
{
    return &TypeRecords::Object;
}

const char* Object::GetName() const
{
    return "";
}

void Object::SetName(const char*) {}

bool Object::GetFlagSlotA() const
{
    return false;
}

void Object::SetHideFlags(int32_t flags)
{
    // The value is masked before it is shifted, so surplus bits in flags cannot spill into the
    // other fields that share m_Flags.
    m_Flags = (m_Flags & ~(kHideFlagsMask << kHideFlagsShift)) |
              ((static_cast<uint32_t>(flags) & kHideFlagsMask) << kHideFlagsShift);
}

int64_t Object::GetRuntimeMemorySize() const
{
    return 0;
}

void Object::SetCachedScriptingObject(ScriptingObjectPtr object)
{
    NoteComponentListChange();
    if (object != nullptr)
    {
        m_CachedScriptingObject.AcquireStrong(object);
        return;
    }
    if (!m_CachedScriptingObject.HasTarget())
        return;
    // The wrapper may outlive us: it must not point at freed memory.
    ScriptingObjectPtr managed = m_CachedScriptingObject.Resolve();
    // The wrapper may already have been collected although the handle was set; then there is no
    // pointer to clear and only the handle is released.
    if (managed != nullptr)
        *reinterpret_cast<void**>(reinterpret_cast<char*>(managed) + kManagedCachedPtrOffset) = nullptr;
    // Released last, since the handle is what led to the wrapper above.
    m_CachedScriptingObject.Release();
}

bool Object::GetFlagSlotB() const
{
    return false;
}

void Object::Transfer(BinaryStreamWriteTransfer&) {}
void Object::Transfer(BinaryStreamReadTransfer&) {}
void Object::Transfer(PPtrRemapTransfer&) {}
void Object::Transfer(TypeTreeGenerateTransfer&) {}
void Object::Transfer(ConvertingReadTransfer&) {}

void Object::SetIsPersistent(bool persistent)
{
    if (persistent)
        m_Flags |= kPersistentBit;
    else
        m_Flags &= ~kPersistentBit;
}

// Has to run on a finished object: during construction GetType would still answer for a base
// class. Until this call the index field holds kUnassignedTypeIndex.
void Object::SetRuntimeTypeIndexFromType()
{
    const RuntimeTypeIndex index = GetType()->GetRuntimeTypeIndex();
    // A type without a valid number is stored as unassigned instead of being cut down to the
    // field's width, where it could pass for another type's index.
    const uint32_t bits = index < Vuruz::Type::kMaxRuntimeTypeCount ? index : kUnassignedTypeIndex;
    m_Flags = (m_Flags & ~(kTypeIndexMask << kTypeIndexShift)) | (bits << kTypeIndexShift);
}

Object* Object::AssignNewInstanceID(Object* object)
{
    Mutex::AutoLock lock(ObjectCreationLock());
    return AssignNewInstanceIDNoLock(object);
}

Object* Object::AssignNewInstanceIDNoLock(Object* object)
{
    // The ID and the type index come first because RegisterObjectInMaps reads both from the
    // object.
    object->m_InstanceID = AllocateRuntimeID();
    object->SetRuntimeTypeIndexFromType();
    RegisterObjectInMaps(object);
    return object;
}

void Object::FindObjectsOfType(const Vuruz::Type* type, dynamic_array<Object*>& result, bool sortByInstanceID)
{
    dynamic_array<const Vuruz::Type*> types(kMemTempAlloc);
    Vuruz::Type::FindAllDerivedTypes(type, types, false);
    {
        // The lock covers the copying only. Once it is released the caller has to keep the objects
        // alive, and the sort below still reads their IDs.
        Mutex::AutoLock lock(ObjectCreationLock());
        for (size_t i = 0; i < types.size(); ++i)
        {
            TypeObjectSet& set = s_TypeSets[types[i]->GetRuntimeTypeIndex()];
            for (TypeObjectSet::iterator it = set.begin(); it != set.end(); ++it)
                result.push_back(it->key);
        }
    }
    // Sorts the whole array, including whatever the caller had in it before the call.
    if (sortByInstanceID)
        std::sort(result.begin(), result.end(),
                  [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}

size_t Object::GetOffsetOfInstanceIDMember()
{
    // Object is not standard-layout (it has virtual functions), but every compiler we build with
    // places the members after the vtable pointer in declaration order.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    return offsetof(Object, m_InstanceID);
#pragma GCC diagnostic pop
}

// --- Instance IDs -----------------------------------------------------------------------------------

int32_t AllocateRuntimeID()
{
    // fetch_add returns the value before the step, so 2 is subtracted once more to get the new
    // one: the first call moves the counter from -10 to -12 and returns -12. The step is atomic,
    // so threads get different IDs without the creation lock, and relaxed order is enough because
    // no other data depends on it.
    return static_cast<int32_t>(s_RuntimeIDCounter.fetch_add(-2, std::memory_order_relaxed) - 2);
}

void LockObjectCreation()
{
    ObjectCreationLock().Lock();
}

void UnlockObjectCreation()
{
    ObjectCreationLock().Unlock();
}

void RegisterObject(Object* object)
{
    // The object must already carry its ID and type index; unlike RegisterObjectNoLock, this
    // function does not set the index.
    Mutex::AutoLock lock(ObjectCreationLock());
    RegisterObjectInMaps(object);
}

void RegisterObjectNoLock(Object* object)
{
    object->SetRuntimeTypeIndexFromType();
    RegisterObjectInMaps(object);
}

void RegisterNotedObjectNoLock(Object* object, int32_t instanceID, uint32_t typeIndex)
{
    // The object is not read, so the ID and index passed must equal those it holds: unregistering
    // later takes them from the object and would otherwise miss these entries.
    RegisterObjectInMaps(object, instanceID, typeIndex);
}

namespace
{
// Removed entries stay as deleted buckets until a rebuild, and every look-up or insertion walks past
// those on its probe. A load that registers the IDs (or, from a pooled heap, the addresses) of an
// unloaded one again, the same file loaded anew, would walk its predecessor's buckets for each of
// its objects: when they are at least as many as the load's, the reservation rebuilds in place and
// drops them, so long as the array is not much larger than the load (the rebuild walks all of it).
template <class Table> void ReserveDroppingDeleted(Table& table, size_t count)
{
    // The table fills up to two thirds of its buckets; what is neither free nor live within that
    // limit is deleted. With 1024 buckets the limit is 682, so 400 free and 50 live leave 232
    // deleted.
    const size_t deleted = (2 * table.bucket_count()) / 3 - table.free_count() - table.size();
    size_t extra = count;
    // Asking for one more than the free count is what forces the rebuild. In the example a load of
    // 200 passes both tests (232 >= 200 and 1024 <= 8 * 250), so 401 is requested; a plain 200
    // would fit the 400 free buckets and leave the deleted ones in place.
    if (count != 0 && deleted >= count && table.bucket_count() <= 8 * (count + table.size()))
        extra = std::max(count, static_cast<size_t>(table.free_count()) + 1);
    // A table that cannot grow now grows entry by entry later, as it would without the reservation.
    table.reserve(extra);
}
} // namespace

void ReserveObjectRegistrationsNoLock(size_t count, const uint32_t* countsByTypeIndex, uint32_t typeIndexEnd)
{
    ReserveDroppingDeleted(*s_IDToObject, count);
    // Sets of types that the load does not contain are left untouched. The second bound keeps the
    // index inside s_TypeSets whatever end the caller passes.
    for (uint32_t index = 0; index < typeIndexEnd && index < Vuruz::Type::kMaxRuntimeTypeCount; ++index)
        if (countsByTypeIndex[index] != 0)
            ReserveDroppingDeleted(s_TypeSets[index], countsByTypeIndex[index]);
}

// The mode decides about locking and registration. With a given ID, the default mode registers
// under the lock, the NoLock mode relies on the caller holding it, and any other mode leaves the
// object unregistered for a later step such as AwakeQueue::RegisterAll. With ID 0 the object gets
// a new runtime ID and is registered in every mode.
Object* Produce(const Vuruz::Type* expected, const Vuruz::Type* type, int32_t instanceID, MemLabelId label,
                ObjectCreationMode mode)
{
    if (type == nullptr || type->GetFactory() == nullptr)
        return nullptr;
    Object* object = type->GetFactory()(label, mode);
    if (object == nullptr)
        return nullptr;

    if (instanceID != 0)
    {
        object->SetInstanceID(instanceID);
        object->SetRuntimeTypeIndexFromType();
        if (mode == kCreateObjectDefault)
            RegisterObject(object);
        else if (mode == kCreateObjectDefaultNoLock)
            RegisterObjectInMaps(object);
    }
    else if (mode == kCreateObjectDefaultNoLock)
        Object::AssignNewInstanceIDNoLock(object);
    else
        Object::AssignNewInstanceID(object);

    // The type is checked after registration, so a refused object goes through DeleteObject, which
    // also removes its entries, instead of merely being freed. A null expected type accepts any
    // object.
    if (expected != nullptr && !object->IsDerivedFrom(expected))
    {
        object->ResetFields();
        DeleteObject(object);
        return nullptr;
    }
    return object;
}

uint32_t GetInstanceIDMapChangeCount()
{
    // The number is only meant for comparison: if it equals an earlier reading, no entry was
    // erased or given to another object in between. Additions under new IDs do not show in it.
    return s_MapEntryChanges.load(std::memory_order_relaxed);
}

Object* InstanceIDToObjectMap::find(int32_t instanceID)
{
    // Zero is what an object carries before it gets an ID and after it is unregistered, so it is
    // answered without a look-up.
    return instanceID != 0 && s_IDToObject != nullptr ? FindInMap(instanceID) : nullptr;
}

size_t InstanceIDToObjectMap::bucket_count()
{
    return s_IDToObject != nullptr ? s_IDToObject->bucket_count() : 0;
}

uint32_t InstanceIDToObjectMap::free_count()
{
    return s_IDToObject != nullptr ? s_IDToObject->free_count() : 0;
}

void InstanceIDToObjectMap::PrefetchRegistration(int32_t instanceID, RuntimeTypeIndex typeIndex, const Object* object)
{
    // RegisterObjectNoLock reads and writes the object, so its memory is requested too; the noted
    // variant skips this because its registration leaves the object unread.
    __builtin_prefetch(object);
    PrefetchNotedRegistration(instanceID, typeIndex, object);
}

void PrefetchNotedRegistration(int32_t instanceID, uint32_t typeIndex, const Object* object)
{
    s_IDToObject->Prefetch(instanceID);
    // The same range test as in registration: s_TypeSets has no element at or beyond the limit.
    // The object's address is needed only to find its bucket.
    if (typeIndex < Vuruz::Type::kMaxRuntimeTypeCount)
        s_TypeSets[typeIndex].Prefetch(const_cast<Object*>(object));
}

size_t InstanceIDToObjectMap::size()
{
    return s_IDToObject != nullptr ? s_IDToObject->size() : 0;
}

Object* LoadPersistentObject(int32_t instanceID)
{
    // Negative IDs belong to objects made at run time and zero to none, so there is nothing to
    // read for them.
    if (instanceID <= 0)
        return nullptr;
    const PersistentManagerHooks& hooks = GetPersistentManagerHooks();
    return hooks.readObject != nullptr ? hooks.readObject(instanceID, 0) : nullptr;
}

Object* InstanceIDToObjectThreaded(int32_t instanceID, bool threaded)
{
    if (!threaded)
        return InstanceIDToObject(instanceID);
    Object* object;
    {
        Mutex::AutoLock lock(ObjectCreationLock());
        object = FindInMap(instanceID);
    }
    if (object != nullptr)
        return object;
    // Reached after the creation lock has been released, so the hook can take locks of its own
    // without nesting them inside this one.
    const PersistentManagerHooks& hooks = GetPersistentManagerHooks();
    return hooks.findNotYetIntegrated != nullptr ? hooks.findNotYetIntegrated(instanceID) : nullptr;
}

Object* GetObjectFromInstanceID(int32_t instanceID, bool threaded)
{
    if (!threaded)
        return InstanceIDToObject(instanceID);
    const PersistentManagerHooks& hooks = GetPersistentManagerHooks();
    // When the hook is installed it gets every threaded request, including those for objects that
    // are already registered; the map is not tried first.
    if (hooks.readObjectThreaded != nullptr)
        return hooks.readObjectThreaded(instanceID, 0);
    // No persistent manager: only what is registered can be found.
    Mutex::AutoLock lock(ObjectCreationLock());
    return FindInMap(instanceID);
}

bool IsInstanceIDLoadedOrLoadable(int32_t instanceID)
{
    if (FindInMap(instanceID) != nullptr)
        return true;
    const PersistentManagerHooks& hooks = GetPersistentManagerHooks();
    return hooks.isInstanceIDLoadable != nullptr && hooks.isInstanceIDLoadable(instanceID);
}

void ClearLoadedInstanceIDs(int32_t* instanceIDs, size_t count)
{
    // Loaded IDs are zeroed in place and the array keeps its length: of 12, 14 and 16 with only 14
    // loaded, 12, 0 and 16 remain.
    for (size_t i = 0; i < count; ++i)
        if (s_IDToObject->contains(instanceIDs[i]))
            instanceIDs[i] = 0;
}

void InstanceIDToLocalIdentifier(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    // Cleared first, so that without a hook the caller gets zeros instead of its old values.
    identifier.localSerializedFileIndex = 0;
    identifier.localIdentifierInFile = 0;
    const PersistentManagerHooks& hooks = GetPersistentManagerHooks();
    if (hooks.instanceIDToLocalIdentifier != nullptr)
        hooks.instanceIDToLocalIdentifier(instanceID, identifier);
}

void LocalIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier, int32_t& instanceID)
{
    instanceID = 0;
    const PersistentManagerHooks& hooks = GetPersistentManagerHooks();
    if (hooks.localIdentifierToInstanceID != nullptr)
        hooks.localIdentifierToInstanceID(identifier, instanceID);
}

void FindInstanceIDsOfType(const Vuruz::Type* type, dynamic_array<int32_t>& result, bool sorted)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    // Sorting waits until the IDs are copied out, where comparing plain integers needs no access
    // to the objects.
    Object::FindObjectsOfType(type, objects, false);
    for (size_t i = 0; i < objects.size(); ++i)
        result.push_back(objects[i]->GetInstanceID());
    if (sorted)
        std::sort(result.begin(), result.end());
}

// --- Destruction ------------------------------------------------------------------------------------

void UnregisterObjectNoLock(Object* object)
{
    // Listeners are told first, while the object still has its ID and can be found in the map.
    // Clearing the list afterwards keeps the event from being sent twice.
    if (!object->m_EventList.IsEmpty())
    {
        object->m_EventList.Invoke(object, kObjectWillBeDestroyedEvent);
        object->m_EventList.Clear();
    }
    // An object that was never registered (Produce in mode 1 refusing a wrong type) may carry the
    // ID of another, registered object: only our own entry may go.
    InstanceIDMap::iterator it = s_IDToObject->Find(object->m_InstanceID);
    if (it != s_IDToObject->end() && it->value == object)
    {
        s_IDToObject->erase(it);
        // Makes AwakeQueue stop relying on its stored pointers and look the remaining objects up
        // by ID, so it skips this one.
        s_MapEntryChanges.fetch_add(1, std::memory_order_relaxed);
    }
    const RuntimeTypeIndex index = object->GetRuntimeTypeIndex();
    // The set is keyed by the object's address, so unlike the map entry this one cannot belong to
    // another object.
    if (index < Vuruz::Type::kMaxRuntimeTypeCount)
        s_TypeSets[index].Erase(object);
    // The clean-up can still read its own ID, which is cleared only afterwards, but the map no
    // longer finds the object.
    object->MainThreadCleanup();
    object->m_InstanceID = 0;

    const ScriptingRuntimeHooks& scripting = GetScriptingRuntimeHooks();
    // The wrapper is detached only while a scripting manager exists; otherwise the handle is left
    // as it is.
    if (scripting.isScriptingManagerPresent != nullptr && scripting.isScriptingManagerPresent() &&
        object->HasCachedScriptingObject())
        object->SetCachedScriptingObject(nullptr);
}

void DestroyObjectFromInstanceID(int32_t instanceID, bool makeUnpersistent)
{
    if (makeUnpersistent)
    {
        // The hook runs before the lock is taken and before the look-up, so the look-up sees
        // whatever state the hook leaves behind.
        const PersistentManagerHooks& hooks = GetPersistentManagerHooks();
        if (hooks.makeObjectUnpersistent != nullptr)
            hooks.makeObjectUnpersistent(instanceID, 0);
    }
    // Held across look-up and destruction, so that no other thread holding this lock can destroy
    // the object in between. DestroyObjectUnderLock locks again on the same thread, which requires
    // a Mutex that its owner may lock repeatedly.
    Mutex::AutoLock lock(ObjectCreationLock());
    Object* object = FindInMap(instanceID);
    if (object != nullptr)
        DestroyObjectUnderLock(object);
}

void DeleteObject(Object* object)
{
    if (object == nullptr)
        return;
    // Has to precede the destruction, because the hook needs the ID that unregistering sets to
    // zero.
    if (object->IsPersistent())
    {
        const PersistentManagerHooks& hooks = GetPersistentManagerHooks();
        if (hooks.makeObjectUnpersistent != nullptr)
            hooks.makeObjectUnpersistent(object->GetInstanceID(), 1);
    }
    DestroyObjectUnderLock(object);
}

void DestroyObjectUnderLock(Object* object)
{
    if (object == nullptr)
        return;
    Mutex::AutoLock lock(ObjectCreationLock());
    UnregisterObjectNoLock(object);
    DestroyAndFree(object);
}

void DestroySingleObject(Object* object)
{
    if (object == nullptr)
        return;
    // No lock is taken here: the caller must hold the creation lock or otherwise keep other
    // threads away from the tables.
    UnregisterObjectNoLock(object);
    DestroyAndFree(object);
}

void DeleteObjectMemoryOnly(Object* object)
{
    // Skips unregistration, so it suits only objects that are in neither table; a registered one
    // would leave entries pointing at freed memory.
    if (object != nullptr)
        DestroyAndFree(object);
}

// --- Start-up ---------------------------------------------------------------------------------------

void InitializeObjectUnit()
{
    // A repeated call changes nothing, so the unit may be started explicitly as well as by static
    // initialization.
    if (s_IDToObject != nullptr)
        return;
    TypeManager::SetInstance(VZ_NEW(TypeManager, kMemBaseObject)(kMemBaseObject));
    s_IDToObject = VZ_NEW(InstanceIDMap, kMemBaseObject)(kMemBaseObject);
    // Built at its working size: a large scene would otherwise rebuild it about ten times.
    s_IDToObject->InitializeBucketCount(kInstanceIDMapInitialBucketCount);
    // Raw memory, with each set constructed in place so that it receives its label; clean-up
    // therefore runs the destructors by hand before freeing the block.
    s_TypeSets = static_cast<TypeObjectSet*>(
        VZ_MALLOC(kMemBaseObject, sizeof(TypeObjectSet) * Vuruz::Type::kMaxRuntimeTypeCount));
    for (uint32_t i = 0; i < Vuruz::Type::kMaxRuntimeTypeCount; ++i)
        new (&s_TypeSets[i]) TypeObjectSet(kMemHashMap);
    // Runtime IDs start over at -12 after a restart of the unit, which is possible because the new
    // map is empty.
    s_RuntimeIDCounter.store(kFirstRuntimeIDCounter);

    TypeRegistrationDesc desc = {};
    desc.init.factory = &AbstractClassFactory;
    desc.init.className = "Object";
    desc.init.classNamespace = "";
    desc.init.module = "Core";
    desc.init.persistentTypeID = 0;
    desc.init.size = static_cast<int32_t>(sizeof(Object));
    desc.init.runtimeTypeIndex = Vuruz::Type::kUndefinedRuntimeTypeIndex;
    desc.init.isAbstract = true;
    desc.type = &TypeRecords::Object;
    // Needs the TypeManager installed at the top of this function, so the root type is registered
    // last.
    TypeManager::Get().RegisterType(desc);
}

void CleanupObjectUnit()
{
    if (s_IDToObject == nullptr)
        return;
    // Only the tables go: they hold plain pointers, and objects still registered are not destroyed
    // with them.
    VZ_DELETE(s_IDToObject, kMemBaseObject);
    s_IDToObject = nullptr;
    for (uint32_t i = 0; i < Vuruz::Type::kMaxRuntimeTypeCount; ++i)
        s_TypeSets[i].~TypeObjectSet();
    VZ_FREE(kMemBaseObject, s_TypeSets);
    s_TypeSets = nullptr;
    VZ_DELETE(TypeManager::GetIfCreated(), kMemBaseObject);
    TypeManager::SetInstance(nullptr);
    // The data tool takes the unit down between its commands: a later start-up must build it again.
    s_ObjectUnitRegistration.MarkCleanedUp();
}

bool IsObjectUnitInitialized()
{
    // The map pointer doubles as the initialized flag: start-up sets it and clean-up resets it to
    // null.
    return s_IDToObject != nullptr;
}
