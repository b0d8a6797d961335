#pragma once
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/IDecompressor.h"

// Decodes LZMA blocks stored as 5 property bytes followed by the raw stream (no size field).
// Streams decode a block part by part from its start; their state lives under the file label.
class LzmaDecompressor : public IDecompressor
{
public:
    int32_t GetCompressionType() const override;
    // sourceSize becomes the bytes consumed, the 5 property bytes included.
    bool Decompress(const void* source, size_t& sourceSize, void* destination, size_t& destinationSize) const override;

    bool BeginStream(void*& state) const override;
    void EndStream(void* state) const override;
    // The first call of a stream must bring at least the 5 property bytes.
    bool DecompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                          size_t& destinationSize, bool final) const override;
};
