#include "Runtime/VirtualFileSystem/ArchiveFileSystem/Lz4Compressor.h"
#include <lz4.h>
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"

namespace
{
// LZ4 takes int sizes; its own input limit is lower still.
constexpr size_t kLz4MaxSize = 2147483646;
constexpr size_t kLz4MaxBoundInput = 2113929216;
} // namespace

int32_t Lz4Compressor::GetCompressionType() const
{
    return kCompressionLz4;
}

size_t Lz4Compressor::GetMaxCompressedSize(size_t sourceSize) const
{
    if (sourceSize > kLz4MaxBoundInput)
        return 0;
    return sourceSize + sourceSize / 255 + 16;
}

bool Lz4Compressor::Compress(const void* source, size_t sourceSize, void* destination, size_t& destinationSize,
                             uint32_t) const
{
    if (sourceSize > kLz4MaxSize || destinationSize > kLz4MaxSize)
    {
        destinationSize = 0;
        return false;
    }
    // A result of 0 means the output did not fit the capacity: nothing is written past it.
    const int produced = LZ4_compress_default(static_cast<const char*>(source), static_cast<char*>(destination),
                                              static_cast<int>(sourceSize), static_cast<int>(destinationSize));
    destinationSize = produced > 0 ? static_cast<size_t>(produced) : 0;
    return produced > 0;
}

bool Lz4Compressor::BeginStream(void*&, uint32_t) const
{
    return false;
}

void Lz4Compressor::EndStream(void*) const
{
}

bool Lz4Compressor::CompressStream(void*, const void*, size_t&, void*, size_t&, bool) const
{
    return false;
}
