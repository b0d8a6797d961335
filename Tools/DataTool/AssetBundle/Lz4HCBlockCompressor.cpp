/*
 * Compresses one archive block per call with LZ4HC. GetMaxCompressedSize gives the room a block
 * may need; Compress then fills the buffer and narrows destinationSize from the room offered to
 * the bytes used. The stream methods just refuse.
 */
#include "Tools/DataTool/AssetBundle/Lz4HCBlockCompressor.h"
#include <lz4.h>
#include <lz4hc.h>
#include <climits>
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"

int32_t Lz4HCBlockCompressor::GetCompressionType() const
{
    return kCompressionLz4HC;
}

size_t Lz4HCBlockCompressor::GetMaxCompressedSize(size_t sourceSize) const
{
    // Zero reports a source past LZ4's input limit. The test comes first because the cast to int
    // is valid only below that limit.
    return sourceSize > size_t(LZ4_MAX_INPUT_SIZE) ? 0 : size_t(LZ4_compressBound(static_cast<int>(sourceSize)));
}

bool Lz4HCBlockCompressor::Compress(const void* source, size_t sourceSize, void* destination, size_t& destinationSize,
                                    uint32_t level) const
{
    if (sourceSize > size_t(LZ4_MAX_INPUT_SIZE) || destinationSize > size_t(INT_MAX))
        return false;
    // Archive levels run 0-9; LZ4HC's own scale starts being "high" at 3.
    const int hcLevel = level < 3 ? LZ4HC_CLEVEL_DEFAULT : static_cast<int>(level > 12 ? 12 : level);
    const int produced = LZ4_compress_HC(static_cast<const char*>(source), static_cast<char*>(destination),
                                         static_cast<int>(sourceSize), static_cast<int>(destinationSize), hcLevel);
    // LZ4 returns 0 when the result does not fit; destinationSize then keeps the caller's value.
    if (produced <= 0)
        return false;
    destinationSize = static_cast<size_t>(produced);
    return true;
}

bool Lz4HCBlockCompressor::BeginStream(void*&, uint32_t) const
{
    return false;
}

void Lz4HCBlockCompressor::EndStream(void*) const {}

bool Lz4HCBlockCompressor::CompressStream(void*, const void*, size_t&, void*, size_t&, bool) const
{
    return false;
}
