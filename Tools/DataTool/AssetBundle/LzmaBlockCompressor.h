#pragma once
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ICompressor.h"

// LZMA for archive blocks, which the engine only decodes: the five property bytes, then the data.
// A stream gathers its input and encodes it whole when it finishes.
class LzmaBlockCompressor : public ICompressor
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
