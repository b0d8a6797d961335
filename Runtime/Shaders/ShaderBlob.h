#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Utilities/DynamicArray.h"

class IDecompressor;

// Shader compiler platform of a renderer kind (21: none).
uint32_t GetShaderCompilerPlatform(int32_t rendererKind);
// The blob entry to decompress for the renderer: 0 for renderer 4 (no device) and, after logging,
// when no entry has the renderer's platform.
uint32_t FindShaderBlobPlatformIndex(const std::vector<uint32_t>& platforms, int32_t rendererKind);

// One entry of "compressedBlob" into target. The entry counts as missing (target left empty, false)
// unless offset + compressed length lies inside the blob and exactly the decompressed length comes out.
bool DecompressShaderBlobEntry(const IDecompressor& decompressor, const std::vector<uint8_t>& compressedBlob,
                               dynamic_array<uint8_t>& target, uint32_t decompressedLength,
                               uint32_t compressedLength, uint32_t offset);

// Entry `index` of a decompressed blob: {count, (offset, length) x count, data}. False unless the
// table and the entry lie inside the blob.
bool GetSubProgramBlob(const uint8_t* blob, size_t blobSize, uint32_t index, const uint8_t*& data, uint32_t& length);
