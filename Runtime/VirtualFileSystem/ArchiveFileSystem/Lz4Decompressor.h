#pragma once
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/IDecompressor.h"

// Decodes raw LZ4 blocks, whichever LZ4 encoder made them (kinds 2 and 3). No streams.
class Lz4Decompressor : public IDecompressor
{
public:
    int32_t GetCompressionType() const override;
    // sourceSize is left as given: LZ4 consumes the whole block or fails.
    bool Decompress(const void* source, size_t& sourceSize, void* destination, size_t& destinationSize) const override;
    // No stored byte yields more than 255 bytes.
    uint64_t GetMaximumDecompressedSize(uint64_t sourceSize) const override;

    bool BeginStream(void*& state, uint64_t streamSize) const override;
    void EndStream(void* state) const override;
    bool DecompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                          size_t& destinationSize, bool final) const override;
};
