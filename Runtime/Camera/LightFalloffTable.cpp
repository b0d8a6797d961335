/*
 * Shares one reference-counted falloff table between the registered GI owner and the lights. The
 * owner builds it lazily, and RefreshLightFalloffTable hands each light its own reference.
 * Registration stores only a bare pointer, so the owner must be unregistered before it goes away.
 */
#include "Runtime/Camera/LightFalloffTable.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/LightFalloff.h"
#include "Runtime/Camera/VuruzInputLightFalloffTable.h"

namespace
{
GIFalloffTableOwner* s_Owner = nullptr;
} // namespace

void SetGIFalloffTableOwner(GIFalloffTableOwner* owner)
{
    s_Owner = owner;
}

GIFalloffTableOwner* GetGIFalloffTableOwner()
{
    return s_Owner;
}

VuruzInputLightFalloffTable* GetGIFalloffTable(GIFalloffTableOwner& manager)
{
    if (manager.table == nullptr)
    {
        float values[kGIFalloffTableSize];
        BuildGIFalloffTable(values);
        manager.table = VZ_NEW(VuruzInputLightFalloffTable, kMemGI)(values);
    }
    return manager.table;
}

// Drops only the owner's reference. A later GetGIFalloffTable builds a new table, which lights
// pick up at their next refresh.
void ReleaseGIFalloffTable(GIFalloffTableOwner& manager)
{
    if (manager.table != nullptr)
        manager.table->Release();
    manager.table = nullptr;
}

void RefreshLightFalloffTable(GILightData& data)
{
    if (s_Owner == nullptr)
        return;
    VuruzInputLightFalloffTable* table = GetGIFalloffTable(*s_Owner);
    // Repeated refreshes stop here, so a light never holds more than one reference to the same
    // table.
    if (table == data.falloffTable)
        return;
    table->AddRef();
    ReleaseLightFalloffTable(data);
    data.falloffTable = table;
}

void ReleaseLightFalloffTable(GILightData& data)
{
    if (data.falloffTable != nullptr)
        data.falloffTable->Release();
    data.falloffTable = nullptr;
}

const float* GetLightFalloffTableData(const GILightData& data)
{
    return data.falloffTable != nullptr ? data.falloffTable->GetData() : nullptr;
}
