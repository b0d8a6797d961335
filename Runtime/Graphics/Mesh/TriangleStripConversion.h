#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

// Triangle strips to lists: degenerate triangles (the stitches between runs) are dropped, odd
// positions swap their first two indices so every triangle keeps the first one's winding.
uint32_t CountTrianglesInStrip16(const uint16_t* strip, uint32_t count);
uint32_t CountTrianglesInStrip32(const uint32_t* strip, uint32_t count);
void ConvertStripToTriangles16(const uint16_t* strip, uint32_t count, uint32_t* out);
void ConvertStripToTriangles32(const uint32_t* strip, uint32_t count, uint32_t* out);
void AppendStripAsTriangles16(const uint16_t* strip, uint32_t count, dynamic_array<uint32_t>& out);
void AppendStripAsTriangles32(const uint32_t* strip, uint32_t count, dynamic_array<uint32_t>& out);
