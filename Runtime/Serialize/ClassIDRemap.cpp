/*
 * Keeps a process-wide map that turns the ids of replaced classes into the ids of the classes that
 * took their place. Building walks the registered types, reads both kinds of former-id attribute
 * and passes each pair to one insert helper; lookups then read the finished table. The static
 * pointer is shared without a lock, so building and clearing must not overlap with lookups.
 */
#include "Runtime/Serialize/ClassIDRemap.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Utilities/HashTable.h"

namespace
{
typedef core::hash_map<PersistentTypeID, PersistentTypeID> ClassIDRemapTable;
ClassIDRemapTable* s_Table = nullptr;

void AddFormerID(PersistentTypeID former, PersistentTypeID current)
{
    // A former id claimed twice keeps the class visited last: if types 20 and then 30 both list
    // 10, the entry for 10 ends as 30.
    std::pair<ClassIDRemapTable::iterator, bool> inserted = s_Table->insert(former, current);
    if (!inserted.second)
        inserted.first->value = current;
}
} // namespace

void BuildClassIDRemapTable()
{
    ClearClassIDRemapTable();
    s_Table = VZ_NEW(ClassIDRemapTable, kMemSerialization)(kMemSerialization);
    TypeManager* manager = TypeManager::GetIfCreated();
    if (manager == nullptr)
        return;
    for (uint32_t i = 0; i < manager->GetRuntimeTypeCount(); ++i)
    {
        const Vuruz::Type* type = manager->GetTypeByRuntimeTypeIndex(i);
        if (type == nullptr)
            continue;
        const TypeAttribute* attributes = type->GetAttributes();
        for (uint64_t a = 0; a < type->GetAttributeCount(); ++a)
        {
            if (attributes[a].identity == &kFormerClassIDListAttribute && attributes[a].value != nullptr)
            {
                const FormerClassIDList* list = static_cast<const FormerClassIDList*>(attributes[a].value);
                for (int32_t k = 0; k < list->count; ++k)
                    AddFormerID(list->ids[k], type->GetPersistentTypeID());
            }
            else if (attributes[a].identity == &kFormerClassIDAttribute && attributes[a].value != nullptr)
                AddFormerID(*static_cast<const PersistentTypeID*>(attributes[a].value), type->GetPersistentTypeID());
        }
    }
}

void ClearClassIDRemapTable()
{
    VZ_DELETE(s_Table, kMemSerialization);
    s_Table = nullptr;
}

PersistentTypeID RemapClassID(PersistentTypeID classID)
{
    if (classID < 0)
        return -1;
    if (s_Table == nullptr)
        return classID;
    ClassIDRemapTable::iterator it = s_Table->find(classID);
    // Follows one step only: with 10 to 20 and 20 to 30 in the table, 10 gives 20.
    return it != s_Table->end() ? it->value : classID;
}
