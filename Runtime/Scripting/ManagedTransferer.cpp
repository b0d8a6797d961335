#include "Runtime/Scripting/ManagedTransferer.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
struct ManagedTransfererRegistry
{
    explicit ManagedTransfererRegistry(MemLabelId label) : tables(label) {}
    ~ManagedTransfererRegistry()
    {
        for (ManagedTransferer* table : tables)
            DestroyManagedTransferer(table);
    }

    dynamic_array<ManagedTransferer*> tables; // by the kind's low byte
};

LazyStatic<ManagedTransfererRegistry> s_Registry(kMemSerialization, "ManagedTransfererRegistry", "Scripting");
} // namespace

ManagedTransferer* CreateManagedTransferer()
{
    return VZ_NEW(ManagedTransferer, kMemSerialization)();
}

void DestroyManagedTransferer(ManagedTransferer* table)
{
    VZ_DELETE(table, kMemSerialization);
}

ManagedTransferer* RegisterManagedTransferer(uint16_t kind, ManagedTransferer* table)
{
    dynamic_array<ManagedTransferer*>& tables = s_Registry.Get().tables;
    const size_t index = GetManagedTransferIndex(kind);
    if (index >= tables.size())
        tables.resize_with_value(index + 1, nullptr);
    ManagedTransferer* previous = tables[index];
    tables[index] = table;
    return previous;
}

ManagedTransferer* GetManagedTransferer(uint16_t kind)
{
    const ManagedTransfererRegistry* registry = s_Registry.GetIfCreated();
    const size_t index = GetManagedTransferIndex(kind);
    return registry != nullptr && index < registry->tables.size() ? registry->tables[index] : nullptr;
}
