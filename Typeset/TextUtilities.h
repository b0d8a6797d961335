#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"

// The name hash that keys fonts, sprite assets, materials and styles: h = (h * 33) ^ unit over the
// UTF-16 units, wrapping at 32 bits. A null name hashes to 0.
int32_t TYP_TextUtilities_ComputeHashCode(ScriptingStringPtr name);
int32_t TYP_TextUtilities_ComputeHashCode(const uint16_t* units, size_t count);
// For names the engine writes itself (ASCII).
int32_t TYP_TextUtilities_ComputeHashCode(const char* ascii);
