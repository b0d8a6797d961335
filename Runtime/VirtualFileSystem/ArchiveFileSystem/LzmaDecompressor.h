#pragma once
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/IDecompressor.h"

// Decodes LZMA blocks stored as 5 property bytes followed by the raw stream (no size field).
// Streams decode a block part by part from its start; their state lives under the file label.
// The properties name the dictionary the encoder used; a stream's dictionary is allocated no larger
// than the bytes the stream decodes to, and a claim above kMaximumDictionarySize is refused as
// corrupt, whichever way the block is decoded.
class LzmaDecompressor : public IDecompressor
{
public:
    // The largest dictionary the SDK's encoder writes.
    static constexpr uint32_t kMaximumDictionarySize = 1u << 30;
    static constexpr uint64_t kMaximumExpansion = 32768;

    int32_t GetCompressionType() const override;
    // sourceSize becomes the bytes consumed, the 5 property bytes included.
    bool Decompress(const void* source, size_t& sourceSize, void* destination, size_t& destinationSize) const override;
    // The best the SDK's encoder does is about 7100 bytes per stored byte (long runs of one byte);
    // a decoder's probabilities cannot do much better. The bound leaves room above that.
    uint64_t GetMaximumDecompressedSize(uint64_t sourceSize) const override;

    bool BeginStream(void*& state, uint64_t streamSize) const override;
    void EndStream(void* state) const override;
    // The first call of a stream must bring at least the 5 property bytes.
    bool DecompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                          size_t& destinationSize, bool final) const override;
};
