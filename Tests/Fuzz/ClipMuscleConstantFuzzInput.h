#pragma once
// A fuzz input of ClipMuscleConstantFuzzer is the stream bytes of one muscle clip ("m_MuscleClip")
// in this build's layout; the size field before it is the input's length, so a hostile size never
// asks for a reservation the input could not have come from.
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/Animation/animcore/ClipSampling.h"
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"

// The clip-side fields, as an animation clip holds them.
struct FuzzMuscleClip
{
    animcore::ClipMuscleConstant* constant = nullptr;
    uint32_t size = 0;
    animcore::memory::ChainedAllocator allocator;

    static const char* GetTypeString() { return "AnimationClip"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        animcore::TransferMuscleClip(transfer, constant, size, allocator);
    }
};

// Reads the input; true when the reader stayed inside it.
inline bool ReadFuzzMuscleClip(const uint8_t* data, size_t size, FuzzMuscleClip& clip)
{
    std::vector<uint8_t> bytes(4 + size);
    const uint32_t length = static_cast<uint32_t>(size);
    std::memcpy(bytes.data(), &length, 4);
    if (size != 0)
        std::memcpy(bytes.data() + 4, data, size);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks cacher(&block, static_cast<int32_t>(bytes.size()), bytes.size());
    BinaryStreamReadTransfer transfer;
    transfer.GetCachedReader().Init(&cacher, 0, bytes.size());
    transfer.Transfer(clip, "Base");
    const bool inside = !transfer.GetCachedReader().IsOutOfBounds();
    transfer.GetCachedReader().End();
    return inside;
}

// The stream bytes of a clip's muscle clip, without the size field: the seed form.
inline std::vector<uint8_t> WriteFuzzMuscleClip(FuzzMuscleClip& clip)
{
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    BinaryStreamWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(&stream);
    transfer.Transfer(clip, "Base");
    transfer.GetCachedWriter().CompleteWriting();
    std::vector<uint8_t> bytes;
    for (uint64_t i = 4; i < stream.GetFileLength(); ++i)
        bytes.push_back(stream.GetCacheBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize]);
    return bytes;
}
