#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// Typeset.KerningPairKey: first + (second << 16) in 32 bits. Unique only below U+10000: a first code
// of 65536 or more runs into the second's bits, so (65537, 0) and (1, 1) share a key. Assets keep
// that key, so the collision stays.
struct Typeset_KerningPairKey
{
    uint32_t first;
    uint32_t second;
    int32_t key;
};
VO2ROD_DECLARE_CLASS(Typeset_KerningPairKey);

Typeset_KerningPairKey KerningPairKey_Make(uint32_t first, uint32_t second);
