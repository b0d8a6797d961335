#pragma once
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ICompressor.h"

// One raw LZ4 block per call (no frame). LZ4 has no level here and cannot stream.
class Lz4Compressor : public ICompressor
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
