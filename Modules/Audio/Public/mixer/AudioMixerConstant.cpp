/*
 * Builds, frees, checks and searches the constant data of an audio mixer: its groups, effects,
 * snapshots and exposed parameters. These refer to each other by index, and names lie either in
 * buffers of consecutive NUL-terminated strings or as CRC hashes. ValidateConstant checks those
 * indices and counts, so code that follows them without range checks depends on it having returned
 * true. Arrays must be released through the allocator that supplied them.
 */
#include "Modules/Audio/Public/mixer/AudioMixerConstant.h"
#include <cstring>
#include <vector>
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Format.h"

// The first snapshot stands for all of them, which holds once ValidateConstant has compared the
// others with it. Without snapshots the count is 0.
uint32_t AudioMixerConstant::GetParameterCount() const
{
    const SnapshotConstant* first = snapshots.Get();
    return snapshotCount != 0 && first != nullptr ? first->valueCount : 0;
}

namespace audio
{
namespace mixer
{
namespace
{
// The pointer is set to null after the memory is freed, so releasing the same array again does
// nothing.
template <class T> void Release(animcore::OffsetPtr<T>& array, animcore::memory::RuntimeBaseAllocator& allocator)
{
    allocator.DeallocateIfNotNull(array.Get());
    array.Set(nullptr);
}

// Counts the NUL-terminated strings of a buffer; a trailing piece without its NUL does not count.
uint32_t CountStrings(const char* buffer, uint32_t size)
{
    uint32_t strings = 0;
    for (uint32_t i = 0; i < size; ++i)
        strings += buffer[i] == '\0' ? 1 : 0;
    return strings;
}

// For "Master" and "Music" in 13 bytes, index 1 finds the first NUL at 6 and returns the text at
// 7. Index 2 moves on to 13, the end of the buffer, and gives null.
const char* NthString(const char* buffer, uint32_t size, uint32_t index)
{
    if (buffer == nullptr)
        return nullptr;
    uint32_t start = 0;
    for (uint32_t skipped = 0; skipped < index; ++skipped)
    {
        const void* end = std::memchr(buffer + start, '\0', size - start);
        if (end == nullptr)
            return nullptr;
        start = static_cast<uint32_t>(static_cast<const char*>(end) - buffer) + 1;
        if (start >= size)
            return nullptr;
    }
    // The string itself must end inside the buffer.
    return std::memchr(buffer + start, '\0', size - start) != nullptr ? buffer + start : nullptr;
}

// Lets a check store its reason and return false in a single statement.
bool Refuse(core::string& reason, const core::string& text)
{
    reason = text;
    return false;
}
} // namespace

// Frees what the effect holds but not the effect itself, which lies inside the array of effects.
// The count goes to zero with the array, so no loop runs over a null pointer.
void ReleaseElementArrays(EffectConstant& effect, animcore::memory::RuntimeBaseAllocator& allocator)
{
    Release(effect.parameterIndices, allocator);
    effect.parameterCount = 0;
}

void ReleaseElementArrays(SnapshotConstant& snapshot, animcore::memory::RuntimeBaseAllocator& allocator)
{
    Release(snapshot.values, allocator);
    Release(snapshot.transitionTypes, allocator);
    Release(snapshot.transitionIndices, allocator);
    snapshot.valueCount = 0;
    snapshot.transitionCount = 0;
}

AudioMixerConstant* CreateConstant(animcore::memory::RuntimeBaseAllocator& allocator)
{
    return allocator.Construct<AudioMixerConstant>();
}

void ReleaseConstantArrays(AudioMixerConstant& constant, animcore::memory::RuntimeBaseAllocator& allocator)
{
    Release(constant.groups, allocator);
    // The parameter lists are reachable only through the effects, so they go before the array that
    // holds them. The snapshots below follow the same order.
    if (EffectConstant* effects = constant.effects.Get())
        for (uint32_t i = 0; i < constant.effectCount; ++i)
            Release(effects[i].parameterIndices, allocator);
    Release(constant.effects, allocator);
    Release(constant.effectGUIDs, allocator);
    Release(constant.groupGUIDs, allocator);
    if (SnapshotConstant* snapshots = constant.snapshots.Get())
        for (uint32_t i = 0; i < constant.snapshotCount; ++i)
        {
            Release(snapshots[i].values, allocator);
            Release(snapshots[i].transitionTypes, allocator);
            Release(snapshots[i].transitionIndices, allocator);
        }
    Release(constant.snapshots, allocator);
    Release(constant.groupNameBuffer, allocator);
    Release(constant.pluginEffectNameBuffer, allocator);
    Release(constant.exposedParameterNames, allocator);
    Release(constant.exposedParameterIndices, allocator);
    Release(constant.snapshotNameBuffer, allocator);
    Release(constant.snapshotGUIDs, allocator);
    // With the counts at zero as well, the object is a consistent empty constant, and a second
    // release finds nothing to free.
    constant.groupCount = 0;
    constant.effectCount = 0;
    constant.numSideChainBuffers = 0;
    constant.snapshotCount = 0;
    constant.groupNameBufferSize = 0;
    constant.snapshotNameBufferSize = 0;
    constant.pluginEffectNameBufferSize = 0;
    constant.exposedParameterCount = 0;
    constant.storedCountsDiffer = 0;
}

// Accepts null. The arrays are released first because their pointers and counts are stored in the
// object being destroyed.
void FreeConstant(AudioMixerConstant* constant, animcore::memory::RuntimeBaseAllocator& allocator)
{
    if (constant == nullptr)
        return;
    ReleaseConstantArrays(*constant, allocator);
    allocator.Destroy(constant);
}

// The order of the checks matters: the early ones establish the arrays and ranges that later ones
// read without testing again. The first failure ends the check, and reason is written only then.
bool ValidateConstant(const AudioMixerConstant& c, core::string& reason)
{
    // Comes first because parallel arrays are walked with one shared count; if they differed in
    // length, that count could run past the shorter one.
    if (c.storedCountsDiffer != 0)
        return Refuse(reason, "arrays that share a count were stored with different counts");
    const GroupConstant* groups = c.groups.Get();
    if (c.groupCount == 0 || groups == nullptr || c.groupGUIDs.IsNull())
        return Refuse(reason, "there is no master group");
    if (c.snapshotCount == 0 || c.snapshots.IsNull() || c.snapshotGUIDs.IsNull())
        return Refuse(reason, "there is no snapshot");
    if ((c.effectCount != 0 && (c.effects.IsNull() || c.effectGUIDs.IsNull())) ||
        (c.exposedParameterCount != 0 && (c.exposedParameterNames.IsNull() || c.exposedParameterIndices.IsNull())))
        return Refuse(reason, "an array is missing its elements");

    const uint32_t groupCount = c.groupCount;
    // Group 0 is the master, and it alone has -1 for a parent.
    if (groups[0].parentConstantIndex != -1)
        return Refuse(reason, "the master group has a parent");
    for (uint32_t g = 1; g < groupCount; ++g)
    {
        // The sign is tested before the cast, so a second group with parent -1 is refused here
        // too. This loop must finish before the next one, which uses parents as indices unchecked.
        const int32_t parent = groups[g].parentConstantIndex;
        if (parent < 0 || static_cast<uint32_t>(parent) >= groupCount)
            return Refuse(reason, FormatString("group %u has parent index %d", g, parent));
    }
    // Every chain of parents must reach the master within group count steps.
    for (uint32_t g = 1; g < groupCount; ++g)
    {
        uint32_t at = g;
        uint32_t steps = 0;
        // A sound chain needs fewer steps than there are groups. If groups 1 and 2 of three name
        // each other, the walk stops after four steps without reaching 0 and the constant is
        // refused.
        while (at != 0 && steps <= groupCount)
        {
            at = static_cast<uint32_t>(groups[at].parentConstantIndex);
            ++steps;
        }
        if (at != 0)
            return Refuse(reason, FormatString("group %u is part of a parent cycle", g));
    }

    const SnapshotConstant* snapshots = c.snapshots.Get();
    // From here on, n is the limit for every parameter index, whether a transition, group, effect
    // or exposed parameter holds it.
    const uint32_t n = c.GetParameterCount();
    for (uint32_t s = 0; s < c.snapshotCount; ++s)
    {
        const SnapshotConstant& snapshot = snapshots[s];
        if (snapshot.storedCountsDiffer != 0)
            return Refuse(reason, FormatString("snapshot %u stores different transition counts", s));
        if (snapshot.valueCount != n || (n != 0 && snapshot.values.IsNull()))
            return Refuse(reason, FormatString("snapshot %u holds %u values instead of %u", s, snapshot.valueCount, n));
        if (snapshot.transitionCount != 0 && (snapshot.transitionTypes.IsNull() || snapshot.transitionIndices.IsNull()))
            return Refuse(reason, FormatString("snapshot %u is missing its transitions", s));
        for (uint32_t t = 0; t < snapshot.transitionCount; ++t)
            if (snapshot.transitionIndices[t] >= n)
                return Refuse(reason, FormatString("snapshot %u has a transition of parameter %u of %u", s,
                                             snapshot.transitionIndices[t], n));
    }
    // Volume and pitch are mandatory, with no exception for kNoIndex. As there is at least one
    // group, a constant with no parameters at all fails here.
    for (uint32_t g = 0; g < groupCount; ++g)
        if (groups[g].volumeIndex >= n || groups[g].pitchIndex >= n)
            return Refuse(reason, FormatString("group %u names a parameter beyond %u", g, n));

    const EffectConstant* effects = c.effects.Get();
    uint32_t sideChainTargets = 0;
    for (uint32_t e = 0; e < c.effectCount; ++e)
    {
        const EffectConstant& effect = effects[e];
        if (effect.groupConstantIndex >= groupCount)
            return Refuse(reason, FormatString("effect %u sits on group %u", e, effect.groupConstantIndex));
        // Unlike volume and pitch, a wet level is optional, and kNoIndex marks its absence.
        if (effect.wetMixLevelIndex != kNoIndex && effect.wetMixLevelIndex >= n)
            return Refuse(reason, FormatString("effect %u names a wet level parameter beyond %u", e, n));
        if (effect.parameterCount != 0 && effect.parameterIndices.IsNull())
            return Refuse(reason, FormatString("effect %u is missing its parameters", e));
        for (uint32_t p = 0; p < effect.parameterCount; ++p)
            if (effect.parameterIndices[p] >= n)
                return Refuse(reason, FormatString("effect %u names parameter %u of %u", e, effect.parameterIndices[p], n));
        // The target is checked for sends only. A send may have none, and it may name an effect
        // listed after itself.
        if (effect.type == kEffectSend && effect.sendTargetEffectIndex != kNoIndex &&
            effect.sendTargetEffectIndex >= c.effectCount)
            return Refuse(reason, FormatString("send %u targets effect %u", e, effect.sendTargetEffectIndex));
        // The previous effect is the last one listed before this one on the same group.
        uint32_t expectedPrevious = kNoIndex;
        // Counts down from e - 1 to 0 without the unsigned index wrapping, and does not run for
        // the first effect. With effects on groups 0, 1 and 0, the third must link to effect 0 and
        // the other two to kNoIndex.
        for (uint32_t earlier = e; earlier-- > 0;)
            if (effects[earlier].groupConstantIndex == effect.groupConstantIndex)
            {
                expectedPrevious = earlier;
                break;
            }
        if (effect.prevEffectIndex != expectedPrevious)
            return Refuse(reason, FormatString("effect %u is linked after effect %d", e, static_cast<int32_t>(effect.prevEffectIndex)));
        if (effect.type >= kEffectPluginBase && GetPluginEffectName(c, effect.type) == nullptr)
            return Refuse(reason, FormatString("effect %u names plug-in %d, which has no name", e, effect.type - kEffectPluginBase));
        // Duck volume and receive effects each count as one side-chain target, whether or not a
        // send names them.
        if (effect.type == kEffectDuckVolume || effect.type == kEffectReceive)
            ++sideChainTargets;
    }
    // Spare buffers are accepted; only too few are refused.
    if (sideChainTargets > c.numSideChainBuffers)
        return Refuse(reason, FormatString("%u side-chain targets share %u buffers", sideChainTargets, c.numSideChainBuffers));

    for (uint32_t x = 0; x < c.exposedParameterCount; ++x)
        if (c.exposedParameterIndices[x] >= n)
            return Refuse(reason, FormatString("exposed parameter %u controls parameter %u of %u", x, c.exposedParameterIndices[x], n));

    // Additional names are allowed, but each group index must find a string of its own in
    // GetGroupName.
    if (CountStrings(c.groupNameBuffer.Get(), c.groupNameBufferSize) < groupCount)
        return Refuse(reason, "the group names are fewer than the groups");
    // The size is tested first, since an empty buffer has no last byte to look at.
    if (c.snapshotNameBufferSize != 0 && c.snapshotNameBuffer[c.snapshotNameBufferSize - 1] != '\0')
        return Refuse(reason, "the snapshot names are not terminated");
    if (c.pluginEffectNameBufferSize != 0 && c.pluginEffectNameBuffer[c.pluginEffectNameBufferSize - 1] != '\0')
        return Refuse(reason, "the plug-in names are not terminated");
    return true;
}

// The terminating NUL is not part of the hash, and a null name adds no bytes to it.
uint32_t HashName(const char* name)
{
    uint32_t crc = Crc32Begin();
    if (name != nullptr)
        Crc32Update(crc, name, name + std::strlen(name));
    return Crc32End(crc);
}

// Only hashes are compared, so of two snapshots whose names hash alike the first is returned. The
// result is an index into the snapshots, or -1 when none matches.
int FindSnapshot(const AudioMixerConstant& constant, const char* name)
{
    const uint32_t hash = HashName(name);
    const SnapshotConstant* snapshots = constant.snapshots.Get();
    for (uint32_t i = 0; snapshots != nullptr && i < constant.snapshotCount; ++i)
        if (snapshots[i].nameHash == hash)
            return static_cast<int>(i);
    return -1;
}

int FindExposedParameter(const AudioMixerConstant& constant, const char* name)
{
    const uint32_t hash = HashName(name);
    // The stored names are hashes, not text. The index found here also selects the entry of
    // exposedParameterIndices that gives the controlled parameter.
    const uint32_t* names = constant.exposedParameterNames.Get();
    for (uint32_t i = 0; names != nullptr && i < constant.exposedParameterCount; ++i)
        if (names[i] == hash)
            return static_cast<int>(i);
    return -1;
}

// GUIDs are stored in the order of the groups, so the position found is the group's index.
int FindGroup(const AudioMixerConstant& constant, const GUID& guid)
{
    const GUID* guids = constant.groupGUIDs.Get();
    for (uint32_t i = 0; guids != nullptr && i < constant.groupCount; ++i)
        if (guids[i] == guid)
            return static_cast<int>(i);
    return -1;
}

// The names follow the order of the groups; null means that the buffer holds no complete string at
// that index.
const char* GetGroupName(const AudioMixerConstant& constant, uint32_t index)
{
    return NthString(constant.groupNameBuffer.Get(), constant.groupNameBufferSize, index);
}

const char* GetPluginEffectName(const AudioMixerConstant& constant, int32_t type)
{
    // Built-in types stop here, as the subtraction below would turn negative and become a huge
    // unsigned index. A type of kEffectPluginBase + 2 reads the third name.
    if (type < kEffectPluginBase)
        return nullptr;
    return NthString(constant.pluginEffectNameBuffer.Get(), constant.pluginEffectNameBufferSize,
                     static_cast<uint32_t>(type - kEffectPluginBase));
}
} // namespace mixer
} // namespace audio
