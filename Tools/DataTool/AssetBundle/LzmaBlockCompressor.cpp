/*
 * Compresses archive data with the LZMA encoder, as whole blocks or as streams, both through
 * Encode. Stream calls share a heap StreamState: BeginStream creates it, CompressStream fills it
 * and later drains it, and EndStream frees it, so a stream needs those calls in that order.
 */
#include "Tools/DataTool/AssetBundle/LzmaBlockCompressor.h"
#include <lzma/LzmaEnc.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"

namespace
{
void* Allocate(void*, size_t size)
{
    return std::malloc(size);
}
void Free(void*, void* address)
{
    std::free(address);
}
// The encoder takes its memory through these callbacks. Their first parameter is unused, as malloc
// and free need no state.
ISzAlloc s_Allocator = {&Allocate, &Free};

struct StreamState
{
    uint32_t level = 5;
    std::vector<uint8_t> input;
    std::vector<uint8_t> output;
    // Bytes of output already handed to the caller; the rest is still owed.
    size_t delivered = 0;
    bool encoded = false;
};

bool Encode(const uint8_t* source, size_t sourceSize, uint8_t* destination, size_t& destinationSize, uint32_t level)
{
    // Without this test the subtraction that computes outSize would wrap round to a huge size.
    if (destinationSize < LZMA_PROPS_SIZE)
        return false;
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = static_cast<int>(level > 9 ? 9 : level);
    // Blocks are small: a dictionary past the data only costs memory.
    props.dictSize = 1u << 16;
    props.reduceSize = sourceSize;
    SizeT propsSize = LZMA_PROPS_SIZE;
    SizeT outSize = destinationSize - LZMA_PROPS_SIZE;
    // The encoder writes the property bytes to the front of destination and the data right behind
    // them.
    const SRes result = LzmaEncode(destination + LZMA_PROPS_SIZE, &outSize, source, sourceSize, &props, destination,
                                   &propsSize, 0, nullptr, &s_Allocator, &s_Allocator);
    if (result != SZ_OK)
        return false;
    destinationSize = LZMA_PROPS_SIZE + outSize;
    return true;
}
} // namespace

int32_t LzmaBlockCompressor::GetCompressionType() const
{
    return kCompressionLzma;
}

size_t LzmaBlockCompressor::GetMaxCompressedSize(size_t sourceSize) const
{
    // Data that does not compress can grow, so the bound exceeds the source: 300 bytes give 5 +
    // 300 + 100 + 128 = 533.
    return LZMA_PROPS_SIZE + sourceSize + sourceSize / 3 + 128;
}

bool LzmaBlockCompressor::Compress(const void* source, size_t sourceSize, void* destination, size_t& destinationSize,
                                   uint32_t level) const
{
    return Encode(static_cast<const uint8_t*>(source), sourceSize, static_cast<uint8_t*>(destination), destinationSize,
                  level);
}

bool LzmaBlockCompressor::BeginStream(void*& state, uint32_t level) const
{
    StreamState* stream = new StreamState;
    stream->level = level;
    state = stream;
    return true;
}

void LzmaBlockCompressor::EndStream(void* state) const
{
    delete static_cast<StreamState*>(state);
}

bool LzmaBlockCompressor::CompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                                         size_t& destinationSize, bool finish) const
{
    StreamState& stream = *static_cast<StreamState*>(state);
    // Once encoded, the input is closed: further calls may collect output but bring no new bytes.
    if (stream.encoded && sourceSize != 0)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    stream.input.insert(stream.input.end(), bytes, bytes + sourceSize);
    if (!finish)
    {
        // All the input was taken, so sourceSize stays as passed, and zero says that no output
        // came yet.
        destinationSize = 0;
        return true;
    }
    if (!stream.encoded)
    {
        stream.output.resize(GetMaxCompressedSize(stream.input.size()));
        size_t size = stream.output.size();
        if (!Encode(stream.input.data(), stream.input.size(), stream.output.data(), size, stream.level))
            return false;
        stream.output.resize(size);
        stream.encoded = true;
    }
    // The caller repeats the finishing call to drain the output: 100 encoded bytes and a buffer of
    // 40 give 40, 40, 20, then 0.
    const size_t part = std::min(destinationSize, stream.output.size() - stream.delivered);
    std::memcpy(destination, stream.output.data() + stream.delivered, part);
    stream.delivered += part;
    destinationSize = part;
    return true;
}
