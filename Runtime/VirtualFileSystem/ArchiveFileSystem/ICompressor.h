#pragma once
#include <cstddef>
#include <cstdint>

// Encodes archive blocks and other compressed engine data. Implementations keep no data of their
// own, so one object may serve several threads; a stream state belongs to one thread at a time.
class ICompressor
{
public:
    virtual ~ICompressor() {}

    virtual int32_t GetCompressionType() const = 0;
    // The largest output that compressing sourceSize bytes can produce; 0 when that is too large.
    virtual size_t GetMaxCompressedSize(size_t sourceSize) const = 0;
    // destinationSize: in, the destination's capacity; out, the bytes produced.
    virtual bool Compress(const void* source, size_t sourceSize, void* destination, size_t& destinationSize,
                          uint32_t level) const = 0;

    virtual bool BeginStream(void*& state, uint32_t level) const = 0;
    virtual void EndStream(void* state) const = 0;
    // sourceSize and destinationSize: in, bytes available and capacity; out, consumed and produced.
    virtual bool CompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                                size_t& destinationSize, bool finish) const = 0;
};
