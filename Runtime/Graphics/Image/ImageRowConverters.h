#pragma once
#include "Runtime/Graphics/Image/ImageRowTypes.h"

// 24 convertible formats plus one empty index: the converter table is 25 x 25, entry [source * 25 + dest].
constexpr int kImageConverterTableSide = 25;
constexpr int kImageConverterTableSize = kImageConverterTableSide * kImageConverterTableSide;

// Fills the 129 entries (scalar function, vector function, granularity and slack) of the table; every other
// entry is left as it is. Needs the format index map (InitImageFormatIndices) to be filled.
void InitImageConverterTable(ImageConverterEntry* table);

// The scalar converter of a pair of the table, or null; the vector one, or null. For tests that hold the two
// against each other, and for the benchmarks.
ImageRowFunction GetScalarRowConverter(int sourceFormat, int destinationFormat);
ImageRowFunction GetVectorRowConverter(int sourceFormat, int destinationFormat);
