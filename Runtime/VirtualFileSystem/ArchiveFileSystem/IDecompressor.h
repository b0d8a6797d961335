#pragma once
#include <cstddef>
#include <cstdint>

// Decodes archive blocks and other compressed engine data. Implementations keep no data of their
// own, so one object may serve several threads; a stream state belongs to one thread at a time.
class IDecompressor
{
public:
    virtual ~IDecompressor() {}

    virtual int32_t GetCompressionType() const = 0;
    // One whole block. sourceSize: in, the stored bytes; out, the bytes consumed where the kind
    // reports it. destinationSize: in, the capacity; out, the bytes produced (0 after a failure).
    virtual bool Decompress(const void* source, size_t& sourceSize, void* destination,
                            size_t& destinationSize) const = 0;
    // The most bytes that many stored bytes can decode to: a block claiming more is corrupt, and is
    // refused before room is made for it.
    virtual uint64_t GetMaximumDecompressedSize(uint64_t sourceSize) const = 0;

    // Creates the stream state, or resets the one passed in. streamSize: the most bytes the stream
    // decodes to (a block's uncompressed size); a decoder keeps no more history than that.
    virtual bool BeginStream(void*& state, uint64_t streamSize) const = 0;
    // Frees the state.
    virtual void EndStream(void* state) const = 0;
    // Decodes the next part of a block from its start onwards, consuming what input it can.
    // final: this is the block's last input. Sizes as for Decompress.
    virtual bool DecompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                                  size_t& destinationSize, bool final) const = 0;
};
