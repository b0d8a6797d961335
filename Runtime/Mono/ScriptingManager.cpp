/*
 * Links native types with their scripting classes and keeps the script caches and script instance
 * IDs. RebuildNativeTypeToScriptingClass fills a table indexed by runtime type and an array sorted
 * by class; until it has run, both lookups return null. Script caches sit in an array sorted by
 * key behind one mutex, and an entry stands for one reference that the release methods give back.
 * The sorted arrays are searched with lower_bound, so a change must leave their order intact.
 */
#include "Runtime/Mono/ScriptingManager.h"
#include <algorithm>
#include <cstring>
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingLookup.h"

namespace
{
// The managed namespaces of the engine's module classes, in search order.
const char* const kEngineNamespaces[] = {
    "VuruzEngine",           "VuruzEngine.Audio",
    "VuruzEngine.Playables", "VuruzEngine.Playables.Audio",
    "VuruzEngine.U2D",       "VuruzEngine.AI",
    "VuruzEngine.Profiling", "VuruzEngine.XR",
    "VuruzEngine.Rendering", "VuruzEngine.Animations",
    "VuruzEngine.Tilemaps",  "VuruzEngine.Experimental.U2D",
    "VuruzEngine.Video",     "VuruzEngine.Experimental.VFX",
};

} // namespace

// Compares the class alone, so a search key can carry a null type.
bool ScriptingManager::ClassLess(const ClassAndType& a, const ClassAndType& b)
{
    return std::less<ScriptingClassPtr>()(a.klass, b.klass);
}

// For module Physics the assembly is VuruzEngine.PhysicsModule.dll, searched under one namespace
// after another. The first hit wins, so the table's order decides between equal names, and a miss
// costs 14 look-ups.
ScriptingClassPtr FindEngineModuleScriptingClass(const char* className, const char* moduleName)
{
    const core::string assembly = Format("VuruzEngine.%sModule.dll", moduleName);
    for (const char* namespaze : kEngineNamespaces)
    {
        ScriptingClassPtr klass = GetScriptingClassByName(assembly.c_str(), namespaze, className);
        if (klass != nullptr)
            return klass;
    }
    return nullptr;
}

ScriptingManager::ScriptingManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Scripts(kMemScriptManager), m_CommonScriptingClasses(),
      m_ScriptingClassPerNativeType(kMemScriptManager), m_ClassToNativeType(kMemScriptManager),
      m_AssemblyNames(kMemScriptManager), m_AssemblyTypes(kMemScriptManager), m_AssemblyImages(kMemScriptManager),
      m_ScriptCaches(kMemScriptManager)
{
    SetManagerPtrInContext(ManagerContext::kMonoManager, this);
}

ScriptingManager::~ScriptingManager()
{
    ReleaseAllScriptCaches();
    // GameManager::MainThreadCleanup empties the slot of a manager destroyed the ordinary way; a
    // manager freed without it must not stay reachable either.
    if (GetManagerPtrFromContext(ManagerContext::kMonoManager) == this)
        SetManagerPtrInContext(ManagerContext::kMonoManager, nullptr);
}

ScriptingClassPtr ScriptingManager::GetScriptingClassForNativeType(const Vuruz::Type* type) const
{
    if (type == nullptr || !type->HasValidRuntimeTypeIndex())
        return nullptr;
    const RuntimeTypeIndex index = type->GetRuntimeTypeIndex();
    return index < m_ScriptingClassPerNativeType.size() ? m_ScriptingClassPerNativeType[index] : nullptr;
}

const Vuruz::Type* ScriptingManager::GetNativeTypeForClass(ScriptingClassPtr klass) const
{
    const ClassAndType key = {klass, nullptr};
    auto found = std::lower_bound(m_ClassToNativeType.begin(), m_ClassToNativeType.end(), key, &ClassLess);
    return found != m_ClassToNativeType.end() && found->klass == klass ? found->type : nullptr;
}

ScriptingObjectPtr ScriptingManager::NewObjectOfClass(ScriptingClassPtr klass) const
{
    return klass != nullptr ? scripting_object_new(klass) : nullptr;
}

void ScriptingManager::RebuildNativeTypeToScriptingClass()
{
    dynamic_array<const Vuruz::Type*> nativeTypes(kMemTempAlloc);
    Vuruz::Type::FindAllDerivedTypes(Object::GetStaticType(), nativeTypes, false);

    m_ScriptingClassPerNativeType.resize_initialized(TypeManager::Get().GetRuntimeTypeCount());
    // Overwritten one by one so that no class of an earlier rebuild survives for a type the loop
    // below does not reach.
    for (ScriptingClassPtr& entry : m_ScriptingClassPerNativeType)
        entry = nullptr;
    m_ClassToNativeType.clear();

    ScriptingClassPtr engineObject = GetScriptingClassByName("VuruzEngine.dll", "VuruzEngine", "Object");
    auto accepted = [engineObject](ScriptingClassPtr klass)
    {
        // A class that merely shares the name is turned away unless it is the engine's Object or
        // derives from it. Without engineObject nothing passes, and only the fixed pairs are
        // mapped.
        return klass != nullptr && engineObject != nullptr &&
               (klass == engineObject || scripting_class_is_subclass_of(klass, engineObject));
    };

    // Each type's own class is looked up once: the base walks below reuse it instead of asking again
    // for every derived type (a miss costs a look-up per engine namespace).
    dynamic_array<ScriptingClassPtr> ownClasses(kMemTempAlloc);
    ownClasses.resize_initialized(m_ScriptingClassPerNativeType.size());
    // A separate flag is needed because null is a valid result: it marks a type already searched
    // without success.
    dynamic_array<uint8_t> ownKnown(kMemTempAlloc);
    ownKnown.resize_initialized(m_ScriptingClassPerNativeType.size());
    auto ownClass = [&](const Vuruz::Type* type)
    {
        const bool indexed = type->HasValidRuntimeTypeIndex() && type->GetRuntimeTypeIndex() < ownClasses.size();
        if (indexed && ownKnown[type->GetRuntimeTypeIndex()] != 0)
            return ownClasses[type->GetRuntimeTypeIndex()];
        ScriptingClassPtr klass = FindEngineModuleScriptingClass(type->GetName(), type->GetModule());
        if (!accepted(klass))
            klass = nullptr;
        if (indexed)
        {
            ownClasses[type->GetRuntimeTypeIndex()] = klass;
            ownKnown[type->GetRuntimeTypeIndex()] = 1;
        }
        return klass;
    };

    for (const Vuruz::Type* type : nativeTypes)
    {
        // The two are kept apart because klass may be borrowed from a base and own may not. If B
        // derives from A and only A has a class, the table gives A's class for both, while the
        // reverse array receives just the pair with A, so the class leads back to A.
        ScriptingClassPtr own = ownClass(type);
        ScriptingClassPtr klass = own;
        // The walk ends at Object's own native type.
        for (const Vuruz::Type* base = type->GetBaseClass(); klass == nullptr && base != nullptr;
             base = base->GetBaseClass())
            klass = ownClass(base);
        if (type->HasValidRuntimeTypeIndex() && type->GetRuntimeTypeIndex() < m_ScriptingClassPerNativeType.size())
            m_ScriptingClassPerNativeType[type->GetRuntimeTypeIndex()] = klass;
        if (own != nullptr)
            m_ClassToNativeType.push_back(ClassAndType{own, type});
    }

    // These pairs skip the accepted test, which a value class such as int would fail. The common
    // classes must be filled in before the rebuild, because null ones are left out.
    const struct
    {
        ScriptingClassPtr klass;
        const char* typeName;
    } fixedPairs[] = {
        {FindEngineModuleScriptingClass("Collision", "Physics"), "Collision"},
        {FindEngineModuleScriptingClass("Collision2D", "Physics2D"), "Collision2D"},
        {m_CommonScriptingClasses.boolean, "bool"},
        {m_CommonScriptingClasses.int32, "int"},
        {m_CommonScriptingClasses.floatSingle, "float"},
    };
    for (const auto& pair : fixedPairs)
        if (pair.klass != nullptr)
            m_ClassToNativeType.push_back(ClassAndType{pair.klass, Vuruz::Type::FindTypeByName(pair.typeName)});

    // The first pair appended for a class wins.
    std::stable_sort(m_ClassToNativeType.begin(), m_ClassToNativeType.end(), &ClassLess);
    // The stable sort keeps equal classes in the order appended and unique retains the first:
    // (K2,a), (K1,b), (K2,c) sorts to (K1,b), (K2,a), (K2,c) and shrinks to (K1,b), (K2,a).
    auto last = std::unique(m_ClassToNativeType.begin(), m_ClassToNativeType.end(),
                            [](const ClassAndType& a, const ClassAndType& b) { return a.klass == b.klass; });
    m_ClassToNativeType.resize_uninitialized(static_cast<size_t>(last - m_ClassToNativeType.begin()));
}

namespace
{
// Orders a record against a bare key, so searches need no dummy record. A record's key must stay
// the same while it is registered, or the order breaks.
bool RecordKeyLess(const MonoScriptCache* record, uintptr_t key)
{
    return record->GetKey() < key;
}
} // namespace

// The pointer comes back without a reference of its own; FindAndRetainScriptCache serves callers
// that must keep the record.
MonoScriptCache* ScriptingManager::FindScriptCache(uintptr_t key)
{
    Mutex::AutoLock lock(m_ScriptCacheMutex);
    auto found = std::lower_bound(m_ScriptCaches.begin(), m_ScriptCaches.end(), key, &RecordKeyLess);
    return found != m_ScriptCaches.end() && (*found)->GetKey() == key ? *found : nullptr;
}

// Retains before the lock is dropped, so ReleaseScriptCache sees the new holder in the count and
// leaves the record in place.
MonoScriptCache* ScriptingManager::FindAndRetainScriptCache(uintptr_t key)
{
    Mutex::AutoLock lock(m_ScriptCacheMutex);
    auto found = std::lower_bound(m_ScriptCaches.begin(), m_ScriptCaches.end(), key, &RecordKeyLess);
    if (found == m_ScriptCaches.end() || (*found)->GetKey() != key)
        return nullptr;
    (*found)->RetainWithoutRegistering();
    return *found;
}

// Takes no reference itself, though both release methods drop one per entry, so the record must
// come with one for the registry. A record whose key is already present is not stored.
void ScriptingManager::RegisterScriptCache(MonoScriptCache* record)
{
    if (record == nullptr)
        return;
    Mutex::AutoLock lock(m_ScriptCacheMutex);
    auto found = std::lower_bound(m_ScriptCaches.begin(), m_ScriptCaches.end(), record->GetKey(), &RecordKeyLess);
    if (found != m_ScriptCaches.end() && (*found)->GetKey() == record->GetKey())
        return;
    m_ScriptCaches.insert(found, record);
}

// Drops the record once the registry is its last holder: at a count of 2 nothing happens, at 1 the
// entry is erased and released.
void ScriptingManager::ReleaseScriptCache(uintptr_t key)
{
    MonoScriptCache* erased = nullptr;
    {
        Mutex::AutoLock lock(m_ScriptCacheMutex);
        auto found = std::lower_bound(m_ScriptCaches.begin(), m_ScriptCaches.end(), key, &RecordKeyLess);
        if (found == m_ScriptCaches.end() || (*found)->GetKey() != key)
            return;
        // Checked under the lock that every finder takes, so no new holder can appear meanwhile.
        if ((*found)->GetReferenceCount() > 1)
            return;
        erased = *found;
        m_ScriptCaches.erase(found);
    }
    // Released after the lock is gone, so whatever the release sets off does not run while this
    // mutex is held.
    erased->Release();
}

size_t ScriptingManager::GetScriptCacheCount()
{
    Mutex::AutoLock lock(m_ScriptCacheMutex);
    return m_ScriptCaches.size();
}

void ScriptingManager::ReleaseAllScriptCaches()
{
    // Entries are moved out under the lock, so finders see an empty registry before the first
    // record goes. Counts are not checked: a record loses the registry's reference, and other
    // holders keep theirs.
    dynamic_array<MonoScriptCache*> records(kMemTempAlloc);
    {
        Mutex::AutoLock lock(m_ScriptCacheMutex);
        records.assign(m_ScriptCaches.begin(), m_ScriptCaches.end());
        m_ScriptCaches.clear();
    }
    for (MonoScriptCache* record : records)
        record->Release();
}

// Keeps the IDs sorted and unique: adding 5 to {3, 9} gives {3, 5, 9}, and adding 9 again changes
// nothing.
void ScriptingManager::AddScriptInstanceID(int32_t instanceID)
{
    int32_t* found = std::lower_bound(m_Scripts.begin(), m_Scripts.end(), instanceID);
    if (found != m_Scripts.end() && *found == instanceID)
        return;
    m_Scripts.insert(found, instanceID);
}
