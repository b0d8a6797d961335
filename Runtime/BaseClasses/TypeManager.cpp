/*
 * Collects the class records handed in at start-up, arranges them as a tree and numbers it so that
 * kinship becomes a range test. RegisterType fills the records, the ID and name maps and the
 * callback list. InitializeAllTypes then builds temporary nodes with AddToHierarchy, numbers them
 * with NumberSubtree and fills the runtime type array and the attribute bits. Look-ups by index
 * depend on that step, while those by ID or name work once a class is registered.
 */
#include "Runtime/BaseClasses/TypeManager.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/TypeAttributeRegistration.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/StringUtilities.h"

using Vuruz::Type;

TypeManager* TypeManager::s_Instance = nullptr;

TypeManager::TypeManager(MemLabelId label)
    : m_Label(label), m_RuntimeTypes(VZ_NEW(RuntimeTypeArray, label)()), m_ClassCallbacks(kMemHashMap),
      m_NameMap(kMemHashMap), m_PersistentIDMap(kMemHashMap), m_PlaceholderMap(kMemHashMap)
{
}

TypeManager::~TypeManager()
{
    // Only the placeholders were allocated here; registered records belong to their classes and
    // stay.
    for (PlaceholderMap::iterator it = m_PlaceholderMap.begin(); it != m_PlaceholderMap.end(); ++it)
        VZ_DELETE(it->value, m_Label);
    m_PlaceholderMap.clear();
    VZ_DELETE(m_RuntimeTypes, m_Label);
}

void TypeManager::RegisterType(const TypeRegistrationDesc& desc)
{
    const PersistentTypeID id = desc.init.persistentTypeID;
    // Look up before the insertion below, which replaces the old pointer whose name the message
    // needs.
    TypeIDMap::iterator existing = m_PersistentIDMap.Find(id);
    if (existing != m_PersistentIDMap.end())
    {
        const core::string message =
            FormatString("ClassID %d (%s) conflicts with that of another class (%s). Please resolve the conflict.", id,
                         desc.init.className, existing->value->GetName());
        ErrorString(message.c_str());
    }

    Type* type = desc.type;
    type->m_Data = desc.init;
    *m_PersistentIDMap.FindOrInsertValue(id) = type;

    if (desc.initCallback != nullptr || desc.postInitCallback != nullptr || desc.cleanupCallback != nullptr)
    {
        const ClassCallbacks callbacks = {id, desc.initCallback, desc.postInitCallback, desc.cleanupCallback};
        // With IDs 1, 4 and 114 present, 20 goes in at position 2, so the list stays sorted. An ID
        // already there has its callbacks replaced.
        size_t i = 0;
        while (i < m_ClassCallbacks.size() && m_ClassCallbacks[i].id < id)
            ++i;
        if (i < m_ClassCallbacks.size() && m_ClassCallbacks[i].id == id)
            m_ClassCallbacks[i] = callbacks;
        else
            m_ClassCallbacks.insert(m_ClassCallbacks.begin() + i, callbacks);
    }

    // A stripped class can be found by ID but not by name. The key is the className pointer, so
    // the string must outlive the map; of two classes with one name the later is found.
    if (!type->m_Data.isStripped)
        *m_NameMap.FindOrInsertValue(type->m_Data.className) = type;
}

void TypeManager::RegisterPseudoType(PersistentTypeID id, Type& record, const char* name, const char* classNamespace)
{
    TypeRegistrationDesc desc = {};
    desc.init.className = name;
    desc.init.classNamespace = classNamespace;
    desc.init.module = "undefined";
    desc.init.persistentTypeID = id;
    // Zero would count as a valid index, and InitializeAllTypes would then take the record as
    // already placed and leave it out of the tree.
    desc.init.runtimeTypeIndex = Type::kUndefinedRuntimeTypeIndex;
    desc.type = &record;
    RegisterType(desc);
}

// Bases get their nodes first, even stripped ones, so a base stands before its derived types in
// nodes.
void TypeManager::AddToHierarchy(Type* type, dynamic_array<HierarchyNode>& nodes)
{
    Type* base = const_cast<Type*>(type->m_Data.base);
    if (base != nullptr && !base->HasValidRuntimeTypeIndex())
        AddToHierarchy(base, nodes);

    const int32_t position = static_cast<int32_t>(nodes.size());
    const HierarchyNode node = {type, -1, -1};
    // Must come before link is taken: growing the array can move the nodes that link points into.
    nodes.push_back(node);
    // Until numbering, the index field holds the node's position.
    type->m_Data.runtimeTypeIndex = static_cast<RuntimeTypeIndex>(position);
    if (base == nullptr)
        return;

    // Children stay sorted by name, so the numbering does not depend on registration order.
    int32_t* link = &nodes[base->m_Data.runtimeTypeIndex].firstChild;
    // With children Behaviour and Transform, Renderer stops at Transform: its nextSibling becomes
    // Transform, and Behaviour's link is turned to it. Of equal names the newer goes first.
    while (*link != -1 && std::strcmp(nodes[*link].type->m_Data.className, type->m_Data.className) < 0)
        link = &nodes[*link].nextSibling;
    nodes[position].nextSibling = *link;
    *link = position;
}

// Returns the subtree's size with the node itself included, so IsDerivedFrom holds for a numbered
// type and itself. For A with children B and D, and C under B, start 5 gives A 5, B 6, C 7, D 8;
// B's count is 2, so D is not under B (8 - 6 is not below 2).
uint32_t TypeManager::NumberSubtree(dynamic_array<HierarchyNode>& nodes, int32_t node, uint32_t start)
{
    Type* type = nodes[node].type;
    type->m_Data.runtimeTypeIndex = start;
    uint32_t count = 1;
    for (int32_t child = nodes[node].firstChild; child != -1; child = nodes[child].nextSibling)
        count += NumberSubtree(nodes, child, start + count);
    type->m_Data.descendantCount = count;
    return count;
}

// Expects each registered record to come in with the undefined index, because a valid one means
// "already placed" while the tree is built.
void TypeManager::InitializeAllTypes()
{
    dynamic_array<HierarchyNode> nodes(kMemTempAlloc);

    // Object goes first so that it becomes index 0 and its subtree the range [0, count).
    TypeIDMap::iterator object = m_PersistentIDMap.Find(0);
    if (object != m_PersistentIDMap.end() && !object->value->HasValidRuntimeTypeIndex())
        AddToHierarchy(object->value, nodes);

    for (TypeIDMap::iterator it = m_PersistentIDMap.begin(); it != m_PersistentIDMap.end(); ++it)
        if (!it->value->m_Data.isStripped && !it->value->HasValidRuntimeTypeIndex())
            AddToHierarchy(it->value, nodes);

    // Positions left in place would pass for finished numbers in the loop below. Both passes are
    // needed: nodes can hold a base that is not in the map, and the map can hold stripped classes
    // that got no node.
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i].type->m_Data.runtimeTypeIndex = Type::kUndefinedRuntimeTypeIndex;
    for (TypeIDMap::iterator it = m_PersistentIDMap.begin(); it != m_PersistentIDMap.end(); ++it)
        it->value->m_Data.runtimeTypeIndex = Type::kUndefinedRuntimeTypeIndex;

    uint32_t total = 0;
    // Each unstripped node still without a number starts a new range. Below a stripped root, that
    // is the first unstripped class on each branch.
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const Type* type = nodes[i].type;
        if (!type->m_Data.isStripped && !type->HasValidRuntimeTypeIndex())
            total += NumberSubtree(nodes, static_cast<int32_t>(i), total);
    }

    // Slots never written must read as null: a stripped class inside a numbered subtree uses up an
    // index but gets no entry.
    std::memset(m_RuntimeTypes, 0, sizeof(*m_RuntimeTypes));
    AssertMsg(total <= Type::kMaxRuntimeTypeCount, "More types registered than the runtime type array holds");
    m_RuntimeTypes->count = total;
    for (TypeIDMap::iterator it = m_PersistentIDMap.begin(); it != m_PersistentIDMap.end(); ++it)
    {
        Type* type = it->value;
        if (!type->m_Data.isStripped && type->m_Data.runtimeTypeIndex < Type::kMaxRuntimeTypeCount)
            m_RuntimeTypes->types[type->m_Data.runtimeTypeIndex] = type;
    }

    TypeAttributeRegistration::ClearAllBits();
    for (TypeIDMap::iterator it = m_PersistentIDMap.begin(); it != m_PersistentIDMap.end(); ++it)
    {
        const Type* type = it->value;
        if (type->m_Data.isStripped)
            continue;
        // A class gets bits for its own list alone, nothing from its bases; kinds that are not
        // registered are skipped.
        for (uint64_t a = 0; a < type->m_Data.attributeCount; ++a)
            if (TypeAttributeRegistration* kind = TypeAttributeRegistration::Find(type->m_Data.attributes[a].identity))
                kind->SetBit(type->m_Data.runtimeTypeIndex);
    }
}

void TypeManager::CallInitializeClass()
{
    for (size_t i = 0; i < m_ClassCallbacks.size(); ++i)
        if (m_ClassCallbacks[i].init != nullptr)
            m_ClassCallbacks[i].init();
}

void TypeManager::CallPostInitializeClass()
{
    for (size_t i = 0; i < m_ClassCallbacks.size(); ++i)
        if (m_ClassCallbacks[i].postInit != nullptr)
            m_ClassCallbacks[i].postInit();
}

void TypeManager::CallCleanupClass()
{
    for (size_t i = m_ClassCallbacks.size(); i-- > 0;)
        if (m_ClassCallbacks[i].cleanup != nullptr)
            m_ClassCallbacks[i].cleanup();
}

const Type* TypeManager::FindTypeByPersistentTypeID(PersistentTypeID id)
{
    TypeIDMap::iterator it = m_PersistentIDMap.Find(id);
    return it != m_PersistentIDMap.end() ? it->value : nullptr;
}

const Type* TypeManager::FindTypeByPersistentTypeIDLocked(PersistentTypeID id)
{
    m_PlaceholderLock.ReadLock();
    PlaceholderMap::iterator it = m_PlaceholderMap.Find(id);
    Type* found = it != m_PlaceholderMap.end() ? it->value : nullptr;
    m_PlaceholderLock.ReadUnlock();
    if (found != nullptr)
        return found;

    m_PlaceholderLock.WriteLock();
    Type* placeholder = VZ_NEW(Type, m_Label)();
    // The index stays undefined and the descendant count 0, so the record derives from no numbered
    // type and FindAllDerivedTypes appends nothing for it.
    placeholder->m_Data.persistentTypeID = id;
    std::pair<PlaceholderMap::iterator, bool> inserted = m_PlaceholderMap.Insert(id, placeholder);
    // Another thread may have made one between our two locks: everybody must share one record.
    if (!inserted.second)
        VZ_DELETE(placeholder, m_Label);
    found = inserted.first->value;
    m_PlaceholderLock.WriteUnlock();
    return found;
}

const Type* TypeManager::FindTypeByName(const char* name, bool caseInsensitive)
{
    if (!caseInsensitive)
    {
        TypeNameMap::iterator it = m_NameMap.Find(name);
        return it != m_NameMap.end() ? it->value : nullptr;
    }
    for (TypeNameMap::iterator it = m_NameMap.begin(); it != m_NameMap.end(); ++it)
        if (StrICmp(it->key, name) == 0)
            return it->value;
    return nullptr;
}

void TypeManager::FindAllDerivedTypes(const Type* type, dynamic_array<const Type*>& result, bool onlyConcrete) const
{
    const RuntimeTypeIndex first = type->m_Data.runtimeTypeIndex;
    // Index 6 with count 2 covers slots 6 and 7. With onlyConcrete, an abstract starting type is
    // left out too.
    for (RuntimeTypeIndex i = first; i < first + type->m_Data.descendantCount && i < m_RuntimeTypes->count; ++i)
    {
        const Type* derived = m_RuntimeTypes->types[i];
        if (derived == nullptr || (onlyConcrete && derived->m_Data.isAbstract))
            continue;
        result.push_back(derived);
    }
}

namespace Vuruz
{
// The static look-ups go through Get(), so SetInstance must have supplied a manager first.
const Type* Type::FindTypeByPersistentTypeID(PersistentTypeID id)
{
    return TypeManager::Get().FindTypeByPersistentTypeID(id);
}

const Type* Type::FindTypeByName(const char* name, bool caseInsensitive)
{
    return TypeManager::Get().FindTypeByName(name, caseInsensitive);
}

const Type* Type::GetTypeByRuntimeTypeIndex(RuntimeTypeIndex index)
{
    return TypeManager::Get().GetTypeByRuntimeTypeIndex(index);
}

void Type::FindAllDerivedTypes(const Type* type, dynamic_array<const Type*>& result, bool onlyConcrete)
{
    TypeManager::Get().FindAllDerivedTypes(type, result, onlyConcrete);
}
} // namespace Vuruz
