#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

// Orders instance IDs for reading: script assets first, then the rest by serialized file and by
// local file ID within it, so files are read front to back. With onlyScripts the IDs that are not
// script assets are dropped.
void SortInstanceIDsByStorage(dynamic_array<int32_t>& instanceIDs, bool onlyScripts);
