#pragma once
// The read-only description of one mixer: its group tree, the effects on each group, the numbered
// parameters with one value set per snapshot, the names scripts address and the name buffers. A block
// of inline records behind offset pointers; all of its memory comes from the owning mixer's allocator.
#include <cstdint>
#include <type_traits>
#include "Runtime/Animation/animcore/BlobArray.h"
#include "Runtime/Animation/animcore/OffsetPtr.h"
#include "Runtime/Utilities/CoreString.h"

class BinaryStreamReadTransfer;
class ConvertingReadTransfer;

// Identity of a group, effect or snapshot: four words as files store them.
struct GUID
{
    uint32_t data[4] = {0, 0, 0, 0};

    bool operator==(const GUID& other) const
    {
        return data[0] == other.data[0] && data[1] == other.data[1] && data[2] == other.data[2] &&
               data[3] == other.data[3];
    }
    bool operator!=(const GUID& other) const { return !(*this == other); }

    static const char* GetTypeString() { return "GUID"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data[0], "data[0]");
        transfer.Transfer(data[1], "data[1]");
        transfer.Transfer(data[2], "data[2]");
        transfer.Transfer(data[3], "data[3]");
    }
};
static_assert(sizeof(GUID) == 16, "GUID layout");

// GUID arrays read as one block of bytes.
template <> struct IsStreamMemoryImage<GUID> : std::true_type
{
};

namespace audio
{
namespace mixer
{
constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

enum EffectType : int32_t
{
    kEffectDuckVolume = -5,
    kEffectReceive = -4,
    kEffectSend = -3,
    kEffectEmbeddedFader = -2,
    kEffectPluginBase = 1000,
};

enum TransitionType : int32_t
{
    kTransitionLinear = 0,
    kTransitionSmoothStep = 1,
    kTransitionSquared = 2,
    kTransitionSquareRoot = 3,
    kTransitionJumpAtStart = 4,
    kTransitionJumpAtEnd = 5,
};

template <class TransferFunction> constexpr bool IsMixerReadTransfer()
{
    return std::is_same<TransferFunction, BinaryStreamReadTransfer>::value ||
           std::is_same<TransferFunction, ConvertingReadTransfer>::value;
}
} // namespace mixer
} // namespace audio

struct GroupConstant
{
    int32_t parentConstantIndex = -1;
    uint32_t volumeIndex = 0;
    uint32_t pitchIndex = 0;
    bool mute = false;
    bool solo = false;
    bool bypassEffects = false;

    static const char* GetTypeString() { return "GroupConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(parentConstantIndex, "parentConstantIndex");
        transfer.Transfer(volumeIndex, "volumeIndex");
        transfer.Transfer(pitchIndex, "pitchIndex");
        transfer.Transfer(mute, "mute");
        transfer.Transfer(solo, "solo");
        transfer.Transfer(bypassEffects, "bypassEffects");
        transfer.Align();
    }
};
static_assert(sizeof(GroupConstant) == 16 && alignof(GroupConstant) == 4, "group record layout");

struct EffectConstant
{
    int32_t type = -1;
    uint32_t groupConstantIndex = audio::mixer::kNoIndex;
    uint32_t sendTargetEffectIndex = audio::mixer::kNoIndex;
    uint32_t wetMixLevelIndex = audio::mixer::kNoIndex;
    uint32_t prevEffectIndex = audio::mixer::kNoIndex;
    bool bypass = false;
    uint32_t parameterCount = 0;
    animcore::OffsetPtr<uint32_t> parameterIndices;

    static const char* GetTypeString() { return "EffectConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(type, "type");
        transfer.Transfer(groupConstantIndex, "groupConstantIndex");
        transfer.Transfer(sendTargetEffectIndex, "sendTargetEffectIndex");
        transfer.Transfer(wetMixLevelIndex, "wetMixLevelIndex");
        transfer.Transfer(prevEffectIndex, "prevEffectIndex");
        transfer.Transfer(bypass, "bypass");
        transfer.Align();
        animcore::TransferBlobArray(transfer, parameterCount, parameterIndices, "parameterIndices");
    }
};
static_assert(alignof(EffectConstant) == 8, "effect record layout");

struct SnapshotConstant
{
    uint32_t nameHash = 0;
    uint32_t valueCount = 0;
    animcore::OffsetPtr<float> values;
    int32_t defaultTransitionType = audio::mixer::kTransitionLinear;  // never stored
    uint32_t transitionCount = 0;
    animcore::OffsetPtr<uint32_t> transitionTypes;
    animcore::OffsetPtr<uint32_t> transitionIndices;
    // In memory only: the stored counts of the transition pair differed (the shared count is the
    // smaller one, so nothing reads past either array).
    uint32_t storedCountsDiffer = 0;

    static const char* GetTypeString() { return "SnapshotConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};
static_assert(alignof(SnapshotConstant) == 8, "snapshot record layout");

struct AudioMixerConstant
{
    uint32_t groupCount = 0;
    animcore::OffsetPtr<GroupConstant> groups;
    animcore::OffsetPtr<GUID> groupGUIDs;
    uint32_t effectCount = 0;
    animcore::OffsetPtr<EffectConstant> effects;
    animcore::OffsetPtr<GUID> effectGUIDs;
    uint32_t numSideChainBuffers = 0;
    uint32_t snapshotCount = 0;
    animcore::OffsetPtr<SnapshotConstant> snapshots;
    animcore::OffsetPtr<GUID> snapshotGUIDs;
    uint32_t groupNameBufferSize = 0;
    animcore::OffsetPtr<char> groupNameBuffer;
    uint32_t snapshotNameBufferSize = 0;
    animcore::OffsetPtr<char> snapshotNameBuffer;
    uint32_t pluginEffectNameBufferSize = 0;
    animcore::OffsetPtr<char> pluginEffectNameBuffer;
    uint32_t exposedParameterCount = 0;
    animcore::OffsetPtr<uint32_t> exposedParameterNames;
    animcore::OffsetPtr<uint32_t> exposedParameterIndices;
    // In memory only: some pair of arrays was stored with two different counts.
    uint32_t storedCountsDiffer = 0;

    static const char* GetTypeString() { return "AudioMixerConstant"; }
    // Readers first give every array they replace back to the transfer's allocator.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // N: the value count of the first snapshot.
    uint32_t GetParameterCount() const;
};

namespace audio
{
namespace mixer
{
// A constant with every count zero and every pointer null, or null.
AudioMixerConstant* CreateConstant(animcore::memory::RuntimeBaseAllocator& allocator);
// Gives back every array and then the record; null is ignored.
void FreeConstant(AudioMixerConstant* constant, animcore::memory::RuntimeBaseAllocator& allocator);
// Gives back every array and leaves the record empty, as CreateConstant makes it.
void ReleaseConstantArrays(AudioMixerConstant& constant, animcore::memory::RuntimeBaseAllocator& allocator);

// Checks what the runtime and the look-ups rely on; on failure says which rule is broken.
bool ValidateConstant(const AudioMixerConstant& constant, core::string& reason);

// CRC-32 of the name's bytes (no terminator).
uint32_t HashName(const char* name);
int FindSnapshot(const AudioMixerConstant& constant, const char* name);
int FindExposedParameter(const AudioMixerConstant& constant, const char* name);
int FindGroup(const AudioMixerConstant& constant, const GUID& guid);
// The i-th NUL-terminated string of the buffer, or null past its end.
const char* GetGroupName(const AudioMixerConstant& constant, uint32_t index);
const char* GetPluginEffectName(const AudioMixerConstant& constant, int32_t type);
} // namespace mixer
} // namespace audio

template <class TransferFunction> void SnapshotConstant::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(nameHash, "nameHash");
    animcore::TransferBlobArray(transfer, valueCount, values, "values");
    if constexpr (audio::mixer::IsMixerReadTransfer<TransferFunction>())
    {
        uint32_t typeCount = 0;
        uint32_t indexCount = 0;
        animcore::TransferBlobArray(transfer, typeCount, transitionTypes, "transitionTypes");
        animcore::TransferBlobArray(transfer, indexCount, transitionIndices, "transitionIndices");
        transitionCount = typeCount < indexCount ? typeCount : indexCount;
        storedCountsDiffer = typeCount != indexCount ? 1u : 0u;
    }
    else
    {
        animcore::TransferBlobArray(transfer, transitionCount, transitionTypes, "transitionTypes");
        animcore::TransferBlobArray(transfer, transitionCount, transitionIndices, "transitionIndices");
    }
}

namespace audio
{
namespace mixer
{
// Arrays that the elements of a dropped tail own.
inline void ReleaseElementArrays(GroupConstant&, animcore::memory::RuntimeBaseAllocator&) {}
inline void ReleaseElementArrays(GUID&, animcore::memory::RuntimeBaseAllocator&) {}
inline void ReleaseElementArrays(uint32_t&, animcore::memory::RuntimeBaseAllocator&) {}
void ReleaseElementArrays(EffectConstant& effect, animcore::memory::RuntimeBaseAllocator& allocator);
void ReleaseElementArrays(SnapshotConstant& snapshot, animcore::memory::RuntimeBaseAllocator& allocator);

// Two arrays that share one count in memory. Readers keep the smaller stored count, so that a
// mismatch can be refused afterwards without anything having read past either array.
template <class A, class B, class TransferFunction>
void TransferArrayPair(TransferFunction& transfer, uint32_t& count, animcore::OffsetPtr<A>& first, const char* firstName,
                       animcore::OffsetPtr<B>& second, const char* secondName, uint32_t& countsDiffer)
{
    if constexpr (IsMixerReadTransfer<TransferFunction>())
    {
        uint32_t firstCount = 0;
        uint32_t secondCount = 0;
        animcore::TransferBlobArray(transfer, firstCount, first, firstName);
        animcore::TransferBlobArray(transfer, secondCount, second, secondName);
        count = firstCount < secondCount ? firstCount : secondCount;
        if (firstCount != secondCount)
        {
            countsDiffer = 1;
            if (animcore::memory::RuntimeBaseAllocator* allocator = animcore::GetTransferAllocator(transfer))
                for (uint32_t i = count; i < firstCount; ++i)
                    ReleaseElementArrays(first[i], *allocator);
        }
    }
    else
    {
        animcore::TransferBlobArray(transfer, count, first, firstName);
        animcore::TransferBlobArray(transfer, count, second, secondName);
    }
}
} // namespace mixer
} // namespace audio

template <class TransferFunction> void AudioMixerConstant::Transfer(TransferFunction& transfer)
{
    using namespace audio::mixer;
    if constexpr (IsMixerReadTransfer<TransferFunction>())
    {
        if (animcore::memory::RuntimeBaseAllocator* allocator = animcore::GetTransferAllocator(transfer))
            ReleaseConstantArrays(*this, *allocator);
        storedCountsDiffer = 0;
    }
    TransferArrayPair(transfer, groupCount, groups, "groups", groupGUIDs, "groupGUIDs", storedCountsDiffer);
    TransferArrayPair(transfer, effectCount, effects, "effects", effectGUIDs, "effectGUIDs", storedCountsDiffer);
    transfer.Transfer(numSideChainBuffers, "numSideChainBuffers");
    TransferArrayPair(transfer, snapshotCount, snapshots, "snapshots", snapshotGUIDs, "snapshotGUIDs",
                      storedCountsDiffer);
    animcore::TransferBlobArray(transfer, groupNameBufferSize, groupNameBuffer, "groupNameBuffer");
    transfer.Align();
    animcore::TransferBlobArray(transfer, snapshotNameBufferSize, snapshotNameBuffer, "snapshotNameBuffer");
    transfer.Align();
    animcore::TransferBlobArray(transfer, pluginEffectNameBufferSize, pluginEffectNameBuffer, "pluginEffectNameBuffer");
    transfer.Align();
    TransferArrayPair(transfer, exposedParameterCount, exposedParameterNames, "exposedParameterNames",
                      exposedParameterIndices, "exposedParameterIndices", storedCountsDiffer);
}
