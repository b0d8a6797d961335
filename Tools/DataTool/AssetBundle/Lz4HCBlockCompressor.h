#pragma once
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ICompressor.h"

// LZ4 at the high-compression levels, which the engine only decodes. Blocks only: LZ4 has no
// stream form in archives.
class Lz4HCBlockCompressor : public ICompressor
{
public:
    int32_t GetCompressionType() const override;
    size_t GetMaxCompressedSize(size_t sourceSize) const override;
    bool Compress(const void* source, size_t sourceSize, void* destination, size_t& destinationSize,
                  uint32_t level) const override;

    bool BeginStream(void*& state, uint32_t level) const override;
    void EndStream(void* state) const override;
    bool CompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                        size_t& destinationSize, bool finish) const override;
};
