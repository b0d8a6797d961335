#pragma once
#include <cstdint>
#include "Runtime/Utilities/Hash128.h"

// The lighting data the renderer registry reads: per key (a scene's lighting data hash) the run of
// renderer entries it covers.
struct LightingDataEntry
{
    uint32_t startIndex;
    uint32_t count;
    Hash128 key;
};

struct LightingDataTable
{
    const LightingDataEntry* entries;
    uint32_t entryCount;
};

// The first entry whose key equals the key, word by word; null when none does.
const LightingDataEntry* FindLightingDataEntry(const LightingDataTable& table, const Hash128& key);
uint32_t SumLightingDataCounts(const LightingDataTable& table);
