#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// Each of the four words as 8 lower-case hex digits, most significant first, words in order.
// Writes exactly 32 characters and no terminator.
void GUIDToString(const uint32_t data[4], char out[32]);
core::string GUIDToCoreString(const uint32_t data[4]);
