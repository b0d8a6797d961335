#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// A large value that can only belong to one generation, so a file that mixes two saves shows.
inline core::string PlayerPrefsPayload(int32_t generation)
{
    const core::string unit = Format("<%010d>", generation);
    core::string payload;
    for (int i = 0; i < 16384; ++i)
        payload += unit;
    return payload;
}
