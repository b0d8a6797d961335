/*
 * Maps a compression type to a newly created codec, or to null when there is nothing to create.
 * Null has two meanings: for uncompressed data it is the normal answer, for an unsupported type an
 * error is logged as well. The caller owns the result and must delete it with the same memory
 * label.
 */
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionFactory.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/Lz4Compressor.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/Lz4Decompressor.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/LzmaDecompressor.h"

ICompressor* CreateCompressor(int32_t compressionType, MemLabelId label)
{
    switch (compressionType)
    {
    // Not an error: stored data needs no codec, so callers must check for null before use.
    case kCompressionNone:
        return nullptr;
    case kCompressionLz4:
        return VZ_NEW(Lz4Compressor, label)();
    default:
        // Only LZ4 is written on this platform; LZMA and LZ4HC archives come from elsewhere.
        DebugStringToFile(
            FormatString("Compressing this format (%d) is not supported on this platform.", compressionType).c_str(),
            "", 0, kLogModeError);
        return nullptr;
    }
}

// Accepts more types than CreateCompressor: LZMA and LZ4HC can be read here but not written.
IDecompressor* CreateDecompressor(int32_t compressionType, MemLabelId label)
{
    switch (compressionType)
    {
    case kCompressionNone:
        return nullptr;
    case kCompressionLzma:
        return VZ_NEW(LzmaDecompressor, label)();
    case kCompressionLz4:
    case kCompressionLz4HC:
        // LZ4HC differs only in how hard its encoder searched: the block format is LZ4's.
        return VZ_NEW(Lz4Decompressor, label)();
    default:
        DebugStringToFile(
            FormatString("Decompressing this format (%d) is not supported on this platform.", compressionType).c_str(),
            "", 0, kLogModeError);
        return nullptr;
    }
}
