#include "Runtime/VirtualFileSystem/ArchiveFileSystem/LzmaDecompressor.h"
#include <lzma/LzmaDec.h>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"

namespace
{
void* AllocateForLzma(void*, size_t size)
{
    return MallocWithLabelAndOptions(size, 16, kMemFile, kAllocateOptionNone, __FILE__, __LINE__);
}

void FreeForLzma(void*, void* address)
{
    FreeWithLabel(address, kMemFile);
}

ISzAlloc s_LzmaAllocator = {&AllocateForLzma, &FreeForLzma};

struct LzmaStreamState
{
    CLzmaDec decoder;
    bool initialised;
    uint64_t streamSize;
};

// The dictionary size the properties claim; false for properties the decoder cannot use or a
// dictionary above the maximum.
bool ReadDictionarySize(const Byte* properties, uint32_t& dictionarySize)
{
    CLzmaProps decoded;
    if (LzmaProps_Decode(&decoded, properties, LZMA_PROPS_SIZE) != SZ_OK)
        return false;
    dictionarySize = decoded.dicSize;
    return dictionarySize <= LzmaDecompressor::kMaximumDictionarySize;
}
} // namespace

int32_t LzmaDecompressor::GetCompressionType() const
{
    return kCompressionLzma;
}

bool LzmaDecompressor::Decompress(const void* source, size_t& sourceSize, void* destination,
                                  size_t& destinationSize) const
{
    // Without the properties there is nothing to decode, and the stream length would wrap below zero.
    if (sourceSize < LZMA_PROPS_SIZE)
    {
        destinationSize = 0;
        return false;
    }
    const Byte* bytes = static_cast<const Byte*>(source);
    // One call decodes into the destination and allocates no dictionary, but a claim no encoder
    // makes marks the block corrupt here as it does for a stream.
    uint32_t dictionarySize = 0;
    if (!ReadDictionarySize(bytes, dictionarySize))
    {
        destinationSize = 0;
        return false;
    }
    SizeT produced = destinationSize;
    SizeT consumed = sourceSize - LZMA_PROPS_SIZE;
    ELzmaStatus status;
    const SRes result = LzmaDecode(static_cast<Byte*>(destination), &produced, bytes + LZMA_PROPS_SIZE, &consumed,
                                   bytes, LZMA_PROPS_SIZE, LZMA_FINISH_ANY, &status, &s_LzmaAllocator);
    if (result != SZ_OK)
    {
        destinationSize = 0;
        return false;
    }
    sourceSize = consumed + LZMA_PROPS_SIZE;
    destinationSize = produced;
    return true;
}

uint64_t LzmaDecompressor::GetMaximumDecompressedSize(uint64_t sourceSize) const
{
    return sourceSize * kMaximumExpansion;
}

bool LzmaDecompressor::BeginStream(void*& state, uint64_t streamSize) const
{
    LzmaStreamState* stream = static_cast<LzmaStreamState*>(state);
    if (stream == nullptr)
    {
        stream = VZ_NEW(LzmaStreamState, kMemFile)();
        LzmaDec_Construct(&stream->decoder);
        state = stream;
    }
    else if (stream->initialised)
    {
        LzmaDec_Free(&stream->decoder, &s_LzmaAllocator);
    }
    stream->initialised = false;
    stream->streamSize = streamSize;
    return true;
}

void LzmaDecompressor::EndStream(void* state) const
{
    LzmaStreamState* stream = static_cast<LzmaStreamState*>(state);
    if (stream == nullptr)
        return;
    if (stream->initialised)
        LzmaDec_Free(&stream->decoder, &s_LzmaAllocator);
    VZ_DELETE(stream, kMemFile);
}

bool LzmaDecompressor::DecompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                                        size_t& destinationSize, bool final) const
{
    LzmaStreamState* stream = static_cast<LzmaStreamState*>(state);
    const Byte* input = static_cast<const Byte*>(source);
    Byte* output = static_cast<Byte*>(destination);
    const size_t available = sourceSize;
    const size_t capacity = destinationSize;
    sourceSize = 0;
    destinationSize = 0;
    if (stream == nullptr)
        return false;

    size_t consumed = 0;
    if (!stream->initialised)
    {
        if (available < LZMA_PROPS_SIZE)
            return false;
        uint32_t dictionarySize = 0;
        if (!ReadDictionarySize(input, dictionarySize))
            return false;
        // No match reaches further back than the stream's own start: a dictionary beyond the
        // stream's size would never be used, only allocated.
        if (dictionarySize > stream->streamSize)
            dictionarySize = uint32_t(stream->streamSize);
        Byte properties[LZMA_PROPS_SIZE];
        properties[0] = input[0];
        for (int i = 0; i < 4; ++i)
            properties[1 + i] = Byte(dictionarySize >> (8 * i));
        if (LzmaDec_Allocate(&stream->decoder, properties, LZMA_PROPS_SIZE, &s_LzmaAllocator) != SZ_OK)
            return false;
        LzmaDec_Init(&stream->decoder);
        stream->initialised = true;
        consumed = LZMA_PROPS_SIZE;
    }

    size_t produced = 0;
    while (produced < capacity)
    {
        SizeT stepOut = capacity - produced;
        SizeT stepIn = available - consumed;
        ELzmaStatus status;
        const SRes result = LzmaDec_DecodeToBuf(&stream->decoder, output + produced, &stepOut, input + consumed,
                                                &stepIn, final ? LZMA_FINISH_END : LZMA_FINISH_ANY, &status);
        consumed += stepIn;
        produced += stepOut;
        if (result != SZ_OK)
        {
            sourceSize = consumed;
            destinationSize = produced;
            return false;
        }
        if (status == LZMA_STATUS_FINISHED_WITH_MARK || status == LZMA_STATUS_NEEDS_MORE_INPUT)
            break;
        // A stream that may have ended without a mark neither consumes nor produces again: without
        // this the loop would spin on it for ever.
        if (stepIn == 0 && stepOut == 0)
            break;
    }
    sourceSize = consumed;
    destinationSize = produced;
    return true;
}
