#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

// One sorting layer. Renderers store only the unique ID, so reordering the list never touches them.
struct SortingLayerEntry
{
    core::string name;
    uint32_t uniqueID = 0; // 0 is the "Default" layer
    uint8_t flags = 0;     // not serialized
};

template <> struct IsBitwiseRelocatable<SortingLayerEntry> : std::true_type
{
};
