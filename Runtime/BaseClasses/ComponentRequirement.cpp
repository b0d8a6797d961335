/*
 * Answers which classes a component class requires or conflicts with, and whether it may be
 * repeated. The first query for requirements or conflicts builds both maps: requirements from the
 * modules' dependency tables, conflicts from the fixed pairs here. MapBuilder spreads each pair
 * over derived classes, then packs the lists. Later queries index the maps by runtime type index,
 * so the maps hold only for the numbering they were built under.
 */
#include "Runtime/BaseClasses/ComponentRequirement.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Utilities/ModuleRegistration.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
using namespace TypeRecords;

struct TypePair
{
    const Vuruz::Type* first;
    const Vuruz::Type* second;
};

// 3D and 2D physics components never share a game object; a sprite renderer draws without a mesh.
const TypePair kConflictPairs[] = {
    {&MeshFilter, &SpriteRenderer}, {&MeshRenderer, &SpriteRenderer}, {&Rigidbody, &Rigidbody2D},
    {&Rigidbody, &Collider2D},      {&Rigidbody, &Joint2D},
};

const Vuruz::Type* const kMultipleAllowed[] = {
    &MonoBehaviour,     &AudioSource,       &BoxCollider2D, &CircleCollider2D,
    &PolygonCollider2D, &CapsuleCollider2D, &HingeJoint2D,
};

// One class-to-classes map: the lists of all classes in runtime-index order, back to back.
struct TypeMap
{
    TypeMap() : types(kMemBaseObject), start(kMemBaseObject) {}
    dynamic_array<const Vuruz::Type*> types;
    // Class i owns types[start[i]] up to, but not including, types[start[i + 1]]. The extra last
    // entry closes the last class's list.
    dynamic_array<uint32_t> start; // runtime type count + 1 entries

    ComponentTypeList Find(const Vuruz::Type* type) const
    {
        ComponentTypeList list = {nullptr, 0};
        if (type == nullptr || !type->HasValidRuntimeTypeIndex())
            return list;
        const uint32_t index = type->GetRuntimeTypeIndex();
        // With 3 classes start has 4 entries: index 2 passes, as 3 < 4, while index 3 gets the
        // empty list.
        if (index + 1 >= start.size())
            return list;
        // The list points into the map and owns nothing, so it must not be kept across
        // CleanupComponentRequirementTables.
        list.types = types.data() + start[index];
        list.count = start[index + 1] - start[index];
        return list;
    }
};

struct Entry
{
    uint32_t classIndex;
    const Vuruz::Type* type;
};

class MapBuilder
{
public:
    MapBuilder() : m_Entries(kMemTempAlloc), m_Derived(kMemTempAlloc) {}

    // Adds value to the lists of type and of every class derived from it, each value once.
    void Add(const Vuruz::Type* type, const Vuruz::Type* value)
    {
        // A class without a valid index has no slot in start, so the pair is dropped before Build
        // could count it at a meaningless position.
        if (!type->HasValidRuntimeTypeIndex() || !value->HasValidRuntimeTypeIndex())
            return;
        m_Derived.clear();
        TypeManager::Get().FindAllDerivedTypes(type, m_Derived, false);
        for (size_t i = 0; i < m_Derived.size(); ++i)
        {
            const uint32_t classIndex = m_Derived[i]->GetRuntimeTypeIndex();
            // A class and its base may both declare the same value; without this test the derived
            // class would list it twice.
            if (!Contains(classIndex, value))
                m_Entries.push_back(Entry{classIndex, value});
        }
    }

    // Bucket fill by class index: keeps each class's values in the order they were added.
    void Build(uint32_t typeCount, TypeMap& map) const
    {
        map.start.resize_with_value(typeCount + 1, 0u);
        // Counts go one slot late so that the running sum gives the number of entries before each
        // class. For lists of 2, 0 and 1 entries start holds 0, 2, 0, 1 here and 0, 2, 2, 3 after
        // the sum.
        for (size_t i = 0; i < m_Entries.size(); ++i)
            ++map.start[m_Entries[i].classIndex + 1];
        for (uint32_t i = 0; i < typeCount; ++i)
            map.start[i + 1] += map.start[i];
        // Filling advances a copy of the starts, because start itself must keep the list
        // boundaries for Find.
        dynamic_array<uint32_t> cursor(kMemTempAlloc);
        cursor.assign(map.start.begin(), map.start.end());
        map.types.resize_with_value(m_Entries.size(), nullptr);
        for (size_t i = 0; i < m_Entries.size(); ++i)
            map.types[cursor[m_Entries[i].classIndex]++] = m_Entries[i].type;
    }

private:
    bool Contains(uint32_t classIndex, const Vuruz::Type* value) const
    {
        for (size_t i = 0; i < m_Entries.size(); ++i)
            if (m_Entries[i].classIndex == classIndex && m_Entries[i].type == value)
                return true;
        return false;
    }

    dynamic_array<Entry> m_Entries;
    dynamic_array<const Vuruz::Type*> m_Derived;
};

struct ComponentRules
{
    TypeMap required;
    TypeMap conflicting;
};

ComponentRules* s_Rules = nullptr;

const ComponentRules& GetRules()
{
    if (s_Rules != nullptr)
        return *s_Rules;
    s_Rules = VZ_NEW(ComponentRules, kMemBaseObject)();
    const uint32_t typeCount = TypeManager::Get().GetRuntimeTypeCount();

    MapBuilder required;
    const ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    for (size_t t = 0; t < registry.moduleTables.size(); ++t)
    {
        const ModuleTypeDependencyTable* table = registry.moduleTables[t];
        // A module's table pointer may be null; the test comes before table->count is read and
        // skips that module.
        for (size_t i = 0; table != nullptr && i < table->count; ++i)
            required.Add(table->pairs[i].type, table->pairs[i].requiredType);
    }
    required.Build(typeCount, s_Rules->required);

    MapBuilder conflicting;
    for (const TypePair& pair : kConflictPairs)
    {
        // Add spreads only its first argument over derived classes, so each pair is entered both
        // ways. For Rigidbody and Collider2D, BoxCollider2D gets Rigidbody in its list, but
        // Rigidbody gets Collider2D alone: that entry stands for the derived colliders too.
        conflicting.Add(pair.first, pair.second);
        conflicting.Add(pair.second, pair.first);
    }
    conflicting.Build(typeCount, s_Rules->conflicting);
    return *s_Rules;
}

void CleanupRules(void*)
{
    CleanupComponentRequirementTables();
}

// No initialise function is given, since the first query builds the tables.
StaticInitRegistration s_RulesCleanup(nullptr, &CleanupRules);
} // namespace

ComponentTypeList FindRequiredComponents(const Vuruz::Type* type)
{
    return GetRules().required.Find(type);
}

ComponentTypeList FindConflictingComponents(const Vuruz::Type* type)
{
    return GetRules().conflicting.Find(type);
}

// Compares record addresses, so it needs neither the maps nor a numbered type registry. A null
// type gives false.
bool AllowsMultipleComponents(const Vuruz::Type* type)
{
    for (const Vuruz::Type* allowed : kMultipleAllowed)
        if (allowed == type)
            return true;
    return false;
}

void CleanupComponentRequirementTables()
{
    if (s_Rules == nullptr)
        return;
    VZ_DELETE(s_Rules, kMemBaseObject);
    // Null makes the next query rebuild and a second clean-up do nothing.
    s_Rules = nullptr;
}
