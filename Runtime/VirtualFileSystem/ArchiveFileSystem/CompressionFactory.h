#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"

class ICompressor;
class IDecompressor;

// By compression kind (CompressionType). Kind 0 gives none silently; a kind that cannot be written
// (or read) here logs and gives none. The object is allocated under label: free it with
// VZ_DELETE(object, label).
ICompressor* CreateCompressor(int32_t compressionType, MemLabelId label);
IDecompressor* CreateDecompressor(int32_t compressionType, MemLabelId label);
