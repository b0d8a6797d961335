#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/Type.h"
#include "Runtime/Threads/ReadWriteLock.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/HashTable.h"

// The process-wide type registry. Classes register during start-up (RegisterType, in the order of
// the generated class list), then InitializeAllTypes numbers them once; afterwards the persistent-ID
// map, the name map and the runtime type array are read without locks from any thread. Only the
// placeholder map (records made up for class IDs met in data but absent from the build) changes
// later, under the reader/writer lock.
class TypeManager
{
public:
    explicit TypeManager(MemLabelId label = kMemBaseObject);
    ~TypeManager();
    TypeManager(const TypeManager&) = delete;
    TypeManager& operator=(const TypeManager&) = delete;

    // Created and destroyed by the object unit's start-up and shutdown (BaseObject.cpp).
    static TypeManager& Get() { return *s_Instance; }
    static TypeManager* GetIfCreated() { return s_Instance; }
    static void SetInstance(TypeManager* manager) { s_Instance = manager; }

    // A persistent ID already registered is reported; the later registration wins.
    void RegisterType(const TypeRegistrationDesc& desc);
    void RegisterPseudoType(PersistentTypeID id, Vuruz::Type& record, const char* name, const char* classNamespace);

    // Builds the class tree (children sorted by name) and assigns pre-order indices.
    void InitializeAllTypes();

    // Initialise and post-initialise run in ascending persistent-ID order, clean-up descending.
    void CallInitializeClass();
    void CallPostInitializeClass();
    void CallCleanupClass();

    const Vuruz::Type* FindTypeByPersistentTypeID(PersistentTypeID id);
    // Never null: makes up (once) an "[UNREGISTERED]" record for an ID the build lacks.
    const Vuruz::Type* FindTypeByPersistentTypeIDLocked(PersistentTypeID id);
    const Vuruz::Type* FindTypeByName(const char* name, bool caseInsensitive);
    // Appends the type itself, then its derived types in index order.
    void FindAllDerivedTypes(const Vuruz::Type* type, dynamic_array<const Vuruz::Type*>& result,
                             bool onlyConcrete) const;

    uint32_t GetRuntimeTypeCount() const { return m_RuntimeTypes->count; }
    const Vuruz::Type* GetTypeByRuntimeTypeIndex(RuntimeTypeIndex index) const
    {
        return index < Vuruz::Type::kMaxRuntimeTypeCount ? m_RuntimeTypes->types[index] : nullptr;
    }

private:
    struct RuntimeTypeArray
    {
        uint32_t count;
        Vuruz::Type* types[Vuruz::Type::kMaxRuntimeTypeCount];
    };
    struct ClassCallbacks
    {
        PersistentTypeID id;
        TypeCallbackFunction init;
        TypeCallbackFunction postInit;
        TypeCallbackFunction cleanup;
    };
    struct HierarchyNode
    {
        Vuruz::Type* type;
        int32_t firstChild;
        int32_t nextSibling;
    };
    // Filled once at start-up: grow only when a new key needs room. The placeholder map grows
    // before probing, like the instance-ID map.
    typedef core::hash_map<PersistentTypeID, Vuruz::Type*, DefaultHashTableHash<PersistentTypeID>,
                           DefaultHashTableEqual<PersistentTypeID>, kRebuildWhenAbsent>
        TypeIDMap;
    typedef core::hash_map<const char*, Vuruz::Type*, ConstCharPtrHash, ConstCharPtrEqualTo, kRebuildWhenAbsent>
        TypeNameMap;
    typedef core::hash_map<PersistentTypeID, Vuruz::Type*> PlaceholderMap;

    void AddToHierarchy(Vuruz::Type* type, dynamic_array<HierarchyNode>& nodes);
    uint32_t NumberSubtree(dynamic_array<HierarchyNode>& nodes, int32_t node, uint32_t start);

    static TypeManager* s_Instance;

    MemLabelId m_Label;
    RuntimeTypeArray* m_RuntimeTypes;
    dynamic_array<ClassCallbacks> m_ClassCallbacks; // sorted by persistent ID
    TypeNameMap m_NameMap;
    TypeIDMap m_PersistentIDMap;
    ReadWriteLock m_PlaceholderLock;
    PlaceholderMap m_PlaceholderMap;
};
