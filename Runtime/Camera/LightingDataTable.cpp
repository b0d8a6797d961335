/*
 * Finds lighting data by hash with a linear scan and totals the entry counts; an empty table gives
 * null and 0.
 */
#include "Runtime/Camera/LightingDataTable.h"

const LightingDataEntry* FindLightingDataEntry(const LightingDataTable& table, const Hash128& key)
{
    for (uint32_t i = 0; i < table.entryCount; ++i)
        if (table.entries[i].key == key)
            return &table.entries[i];
    return nullptr;
}

uint32_t SumLightingDataCounts(const LightingDataTable& table)
{
    uint32_t total = 0;
    for (uint32_t i = 0; i < table.entryCount; ++i)
        total += table.entries[i].count;
    return total;
}
