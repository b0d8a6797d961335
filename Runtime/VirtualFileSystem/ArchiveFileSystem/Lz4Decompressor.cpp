#include "Runtime/VirtualFileSystem/ArchiveFileSystem/Lz4Decompressor.h"
#include <lz4.h>
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"

namespace
{
constexpr size_t kLz4MaxSize = 2147483646;
constexpr uint64_t kLz4MaxExpansion = 255;
}

int32_t Lz4Decompressor::GetCompressionType() const
{
    return kCompressionLz4;
}

bool Lz4Decompressor::Decompress(const void* source, size_t& sourceSize, void* destination,
                                 size_t& destinationSize) const
{
    if (sourceSize > kLz4MaxSize || destinationSize > kLz4MaxSize)
    {
        destinationSize = 0;
        return false;
    }
    // The safe decoder never reads past the source nor writes past the capacity, whatever the bytes.
    const int produced = LZ4_decompress_safe(static_cast<const char*>(source), static_cast<char*>(destination),
                                             static_cast<int>(sourceSize), static_cast<int>(destinationSize));
    // A decoding error is negative: reporting it as a size would make a careless caller read past
    // its buffer, so the size says 0.
    destinationSize = produced > 0 ? static_cast<size_t>(produced) : 0;
    return produced > 0;
}

uint64_t Lz4Decompressor::GetMaximumDecompressedSize(uint64_t sourceSize) const
{
    return sourceSize * kLz4MaxExpansion;
}

bool Lz4Decompressor::BeginStream(void*&, uint64_t) const
{
    return false;
}

void Lz4Decompressor::EndStream(void*) const
{
}

bool Lz4Decompressor::DecompressStream(void*, const void*, size_t&, void*, size_t&, bool) const
{
    return false;
}
