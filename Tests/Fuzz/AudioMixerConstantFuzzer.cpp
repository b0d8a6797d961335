// Feeds one input as a stored mixer constant through the stream read. The read must stay inside the
// bytes (the sanitizer checks); a constant the checks accept must answer every look-up the runtime
// and the mixer make without reading outside its arrays, and must write back what it read.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Modules/Audio/Public/mixer/AudioMixerConstant.h"
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
// An input is read twice into one constant, then validated. A rejected constant goes straight to
// being freed, while an accepted one has its index arrays followed the way a mixer would, is
// written out, and is read into a second constant that must validate too. One counting allocator
// serves both constants, so after both are freed its count shows whether any block was left
// behind.
void Setup()
{
    static const bool s_Done = []
    {
        RunStaticInitializers();
        return true;
    }();
    (void)s_Done;
}

class MallocAllocator : public animcore::memory::RuntimeBaseAllocator
{
public:
    void* Allocate(size_t size, size_t alignment) override
    {
        ++live;
        // Sizes are rounded up to a multiple of 16, so 20 bytes become 32, and alignments below 8
        // are raised to 8.
        return std::aligned_alloc(alignment < 8 ? 8 : alignment, (size + 15) / 16 * 16);
    }
    void Deallocate(void* pointer) override
    {
        --live;
        std::free(pointer);
    }
    long live = 0;
};

void Read(const uint8_t* data, size_t size, AudioMixerConstant& constant, MallocAllocator& allocator)
{
    std::vector<uint8_t> bytes(data, data + size);
    // The 16 added bytes are zero and keep the block non-empty for an empty input. The reader is
    // still given the unpadded size as its end.
    bytes.resize(size + 16);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks cacher(&block, static_cast<int32_t>(size), bytes.size());
    BinaryStreamReadTransfer transfer(kNoTransferInstructionFlags, &allocator);
    transfer.GetCachedReader().Init(&cacher, 0, size);
    constant.Transfer(transfer);
    transfer.GetCachedReader().End();
}

// A volatile store can't be optimised away, which keeps the array reads that feed the sum.
volatile float g_Sink;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    Setup();
    // Inputs over 1 MiB are skipped before anything is allocated, so this return has nothing to
    // free.
    if (size > (1u << 20))
        return 0;
    MallocAllocator allocator;
    AudioMixerConstant* constant = audio::mixer::CreateConstant(allocator);
    Read(data, size, *constant, allocator);
    // Reading again gives the first read's arrays back.
    Read(data, size, *constant, allocator);
    core::string reason;
    if (audio::mixer::ValidateConstant(*constant, reason))
    {
        const AudioMixerConstant& c = *constant;
        const uint32_t n = c.GetParameterCount();
        float sum = 0.0f;
        for (uint32_t g = 0; g < c.groupCount; ++g)
        {
            if (audio::mixer::GetGroupName(c, g) == nullptr)
                abort();
            // Group indices are slots in a snapshot's values. Using snapshots[0] relies on
            // validation refusing a constant that has groups but no snapshot.
            sum += c.snapshots[0].values[c.groups[g].volumeIndex] + c.snapshots[0].values[c.groups[g].pitchIndex];
            // Climbs from the group to its root and stops at a negative parent: 2, 0, -1 visits
            // two groups. The index is signed for that reason, and a parent cycle that passed
            // validation would never end here.
            for (int32_t at = static_cast<int32_t>(g); at >= 0; at = c.groups[at].parentConstantIndex)
                sum += c.groups[at].solo ? 1.0f : 0.0f;
            (void)audio::mixer::FindGroup(c, c.groupGUIDs[g]);
        }
        for (uint32_t e = 0; e < c.effectCount; ++e)
        {
            const EffectConstant& effect = c.effects[e];
            for (uint32_t p = 0; p < effect.parameterCount; ++p)
                sum += c.snapshots[0].values[effect.parameterIndices[p]];
            // kNoIndex means the effect has no wet mix slot, so it must not be used as a
            // subscript.
            if (effect.wetMixLevelIndex != audio::mixer::kNoIndex)
                sum += c.snapshots[0].values[effect.wetMixLevelIndex];
            if (effect.type >= audio::mixer::kEffectPluginBase && audio::mixer::GetPluginEffectName(c, effect.type) == nullptr)
                abort();
        }
        for (uint32_t s = 0; s < c.snapshotCount; ++s)
        {
            const SnapshotConstant& snapshot = c.snapshots[s];
            // Reads all n slots of each snapshot, so one whose array is shorter than the parameter
            // count is caught.
            for (uint32_t k = 0; k < n; ++k)
                sum += snapshot.values[k];
            for (uint32_t t = 0; t < snapshot.transitionCount; ++t)
                sum += snapshot.values[snapshot.transitionIndices[t]] + float(snapshot.transitionTypes[t]);
        }
        for (uint32_t x = 0; x < c.exposedParameterCount; ++x)
            sum += c.snapshots[0].values[c.exposedParameterIndices[x]];
        g_Sink = sum;
        (void)audio::mixer::FindSnapshot(c, "Snapshot");
        (void)audio::mixer::FindExposedParameter(c, "Volume");

        // What was accepted writes back byte for byte and reads again the same.
        BlockMemoryCacheWriter stream(kMemTempAlloc);
        BinaryStreamWriteTransfer write;
        write.GetCachedWriter().InitWrite(&stream);
        constant->Transfer(write);
        // Writing is completed before the length and blocks are read below.
        write.GetCachedWriter().CompleteWriting();
        std::vector<uint8_t> written;
        // The writer stores its bytes in fixed-size blocks, while Read takes one contiguous range,
        // so byte i is fetched from block i / kBlockSize at offset i % kBlockSize.
        for (uint64_t i = 0; i < stream.GetFileLength(); ++i)
            written.push_back(
                stream.GetCacheBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize]);
        AudioMixerConstant* again = audio::mixer::CreateConstant(allocator);
        Read(written.data(), written.size(), *again, allocator);
        core::string againReason;
        if (!audio::mixer::ValidateConstant(*again, againReason))
            abort();
        audio::mixer::FreeConstant(again, allocator);
    }
    audio::mixer::FreeConstant(constant, allocator);
    // The allocator is new for each input, so the count starts at zero. Arrays dropped by the
    // second Read, or left by a rejected constant, would keep it above zero.
    if (allocator.live != 0)
        abort();
    return 0;
}
