#pragma once
#include <cstdint>
#include "Runtime/Utilities/Hash128.h"

// The first byte picks which of the eight GI file kinds the rest is read as (modulo eight); every
// input is written as that kind's file of one fixed hash.
inline Hash128 GIFuzzHash()
{
    return Hash128(0x1122334455667788ull, 0x99aabbccddeeff00ull);
}
