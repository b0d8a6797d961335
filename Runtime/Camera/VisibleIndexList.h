#pragma once
#include <cstdint>

// Visible indices into one renderer source, allocated once at full candidate capacity under
// TempJobAlloc before the culling job writes it; never grows. Filters keep the order of what they keep.
struct VisibleIndexList
{
    int32_t* indices;
    int32_t size;
    int32_t capacity;
};
