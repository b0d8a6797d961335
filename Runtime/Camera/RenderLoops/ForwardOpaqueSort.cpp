#include "Runtime/Camera/RenderLoops/ForwardOpaqueSort.h"
#include <algorithm>
#include <cstring>
#include <type_traits>
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// What the opaque order reads of an item, its entry and its node.
struct OpaqueSortRecord
{
    uint32_t sortingKey;
    int16_t queue;
    bool first;
    uint8_t distanceByte;
    bool staticBatched;
    int32_t batchKey;
    uint16_t firstSubMesh;
    uint32_t materialKey;
    uint32_t lightmapWord;
    int32_t shaderID;
    int32_t passIndex;
    uint32_t instancingKey;
    float distance;
    uint16_t canvasOrder;
    uint32_t entryIndex;
};

OpaqueSortRecord MakeOpaqueSortRecord(const ForwardShaderRenderLoop& loop, const ForwardPassItem& item)
{
    const DrawListEntry& entry = loop.entries[item.entryIndex];
    const RenderNode& node = loop.context.nodeQueue->GetNode(entry.nodeIndex);
    OpaqueSortRecord record;
    record.sortingKey = static_cast<uint32_t>(entry.sortingValue);
    record.queue = entry.renderQueue;
    record.first = (item.flags & ForwardPassItem::kFirstPass) != 0;
    record.distanceByte = DistanceKeyTopByte(entry.distanceKey);
    record.staticBatched = node.staticBatchSubMeshCount != 0;
    record.batchKey = static_cast<int32_t>(node.batchKey);
    record.firstSubMesh = node.staticBatchFirstSubMesh;
    record.materialKey = entry.materialSortKey;
    record.lightmapWord = GetRenderNodeLightmapWord(node);
    record.shaderID = entry.shader != nullptr ? entry.shader->GetInstanceID() : 0;
    record.passIndex = item.GetPassIndex();
    record.instancingKey = entry.instancingKey;
    record.distance = entry.distanceKey;
    record.canvasOrder = node.canvasBatchOrder;
    record.entryIndex = item.entryIndex;
    return record;
}

bool OpaqueRecordLess(const OpaqueSortRecord& a, const OpaqueSortRecord& b, bool distanceSort)
{
    if (a.sortingKey != b.sortingKey)
        return a.sortingKey < b.sortingKey;
    if (a.queue != b.queue)
        return a.queue < b.queue;
    if (a.first != b.first)
        return a.first;
    if (distanceSort && a.distanceByte != b.distanceByte)
        return a.distanceByte < b.distanceByte;
    if (a.staticBatched && b.staticBatched)
    {
        if (a.materialKey != b.materialKey)
            return a.materialKey < b.materialKey;
        if (a.batchKey != b.batchKey)
            return a.batchKey < b.batchKey;
        if (a.firstSubMesh != b.firstSubMesh)
            return a.firstSubMesh < b.firstSubMesh;
    }
    else if (a.staticBatched != b.staticBatched)
        return a.staticBatched;
    else
    {
        if (a.lightmapWord != b.lightmapWord)
            return a.lightmapWord < b.lightmapWord;
        if (a.shaderID != b.shaderID)
            return a.shaderID < b.shaderID;
        if (a.materialKey != b.materialKey)
            return a.materialKey < b.materialKey;
    }
    if (a.passIndex != b.passIndex)
        return a.passIndex < b.passIndex;
    if (a.instancingKey != b.instancingKey)
        return a.instancingKey > b.instancingKey;
    if (a.distance != b.distance)
        return a.distance > b.distance;
    if (a.canvasOrder != b.canvasOrder)
        return a.canvasOrder > b.canvasOrder;
    return a.entryIndex < b.entryIndex;
}

// Below this many items std::sort of the keys is faster than the digit passes.
const size_t kRadixSortMinimum = 256;

// Lists up to this many keys are spread on one top digit of up to kTopDigitMaximumBits, about two
// buckets per key, when its buckets come out small.
const size_t kTopDigitMaximum = 4096;
const uint32_t kTopDigitMaximumBits = 13;
const uint32_t kTopDigitMinimumBits = 8;

// The digit width for keys with usedBits above the rank: a pass moves every key, so a wider digit
// pays when it saves a pass and its bucket sums stay small next to the keys it moves.
uint32_t ChooseDigitBits(size_t count, uint32_t usedBits)
{
    const uint32_t kWidths[] = {8, 9, 10, 11};
    uint32_t best = 8;
    size_t bestCost = ~size_t(0);
    for (uint32_t width : kWidths)
    {
        const size_t passes = (usedBits + width - 1) / width;
        // A key's move costs about four times a bucket's clearing and sum.
        const size_t cost = passes * (4 * count + (size_t(1) << width));
        if (cost < bestCost)
        {
            bestCost = cost;
            best = width;
        }
    }
    return best;
}

uint32_t BitLength(uint64_t value)
{
    return value == 0 ? 0u : 64u - static_cast<uint32_t>(__builtin_clzll(value));
}

// Where one field goes in the key: the span of its varying bits, less the low ones that did not fit.
struct KeyFieldPlace
{
    uint32_t mask;
    uint8_t drop;
    uint8_t shift;
};

// Orders keys that are unique through their low bits and already ascend in them: a stable sort by
// the bits above lowBits then gives the order of a full sort. Least significant digit first; a
// digit in which every key is equal takes no pass. scratch holds count keys.
template <uint32_t kDigitBits>
void SortKeysByHighBits(uint64_t* keys, uint64_t* scratch, size_t count, uint32_t lowBits)
{
    if (lowBits >= 64)
        return;
    const uint32_t digitCount = (64 - lowBits + kDigitBits - 1) / kDigitBits;
    const uint32_t kBuckets = 1u << kDigitBits;
    const uint64_t kMask = kBuckets - 1;
    // Two counts per bucket, of the even and of the odd keys: neighbours of one bucket then bump two
    // counters rather than waiting on one. The second half holds the bucket ends of a pass.
    dynamic_array<uint32_t> counts(kMemTempJobAlloc);
    counts.resize_initialized(2 * digitCount * kBuckets, 0);
    uint32_t* even = counts.data();
    uint32_t* odd = counts.data() + digitCount * kBuckets;
    size_t i = 0;
    for (; i + 1 < count; i += 2)
    {
        const uint64_t highEven = keys[i] >> lowBits;
        const uint64_t highOdd = keys[i + 1] >> lowBits;
        for (uint32_t d = 0; d < digitCount; ++d)
        {
            ++even[d * kBuckets + ((highEven >> (d * kDigitBits)) & kMask)];
            ++odd[d * kBuckets + ((highOdd >> (d * kDigitBits)) & kMask)];
        }
    }
    if (i < count)
    {
        const uint64_t high = keys[i] >> lowBits;
        for (uint32_t d = 0; d < digitCount; ++d)
            ++even[d * kBuckets + ((high >> (d * kDigitBits)) & kMask)];
    }
    uint64_t* from = keys;
    uint64_t* to = scratch;
    const size_t half = count / 2;
    for (uint32_t d = 0; d < digitCount; ++d)
    {
        uint32_t* starts = even + d * kBuckets;
        uint32_t* ends = odd + d * kBuckets;
        const uint32_t shift = lowBits + d * kDigitBits;
        const uint64_t firstDigit = (from[0] >> shift) & kMask;
        if (starts[firstDigit] + ends[firstDigit] == count)
            continue;
        uint32_t start = 0;
        for (uint32_t b = 0; b < kBuckets; ++b)
        {
            const uint32_t n = starts[b] + ends[b];
            starts[b] = start;
            start += n;
            ends[b] = start;
        }
        // The front half fills each bucket upwards from its start, the back half downwards from
        // its end, walking backwards: both keep their order, and the two never share a counter.
        for (size_t f = 0, b = count - 1; f < half; ++f, --b)
        {
            const uint64_t front = from[f];
            const uint64_t back = from[b];
            to[starts[(front >> shift) & kMask]++] = front;
            to[--ends[(back >> shift) & kMask]] = back;
        }
        if ((count & 1) != 0)
            to[starts[(from[half] >> shift) & kMask]] = from[half];
        std::swap(from, to);
    }
    if (from != keys)
        std::memcpy(keys, from, count * sizeof(uint64_t));
}

// Bucket counts of the top digit: 16 bits hold any count of the lists it spreads.
typedef uint16_t TopDigitCount;
static_assert(kTopDigitMaximum <= 0xFFFF, "top digit counts fit their words");
typedef uint16_t TopDigitCounts8 __attribute__((vector_size(16)));
const size_t kCountsPerWord = sizeof(uint64_t) / sizeof(TopDigitCount);

// Each bucket's start from the bucket counts, in place; bucketCount is a multiple of eight. Eight
// buckets a vector: their running sums in three shifted adds, then the sum of all buckets before them.
void CountsToStarts(TopDigitCount* counts, size_t bucketCount)
{
    const TopDigitCounts8 zero = {0, 0, 0, 0, 0, 0, 0, 0};
    TopDigitCounts8 before = zero;
    for (size_t b = 0; b < bucketCount; b += 8)
    {
        TopDigitCounts8 n;
        std::memcpy(&n, counts + b, sizeof(n));
        TopDigitCounts8 sums = n + __builtin_shufflevector(n, zero, 8, 0, 1, 2, 3, 4, 5, 6);
        sums += __builtin_shufflevector(sums, zero, 8, 9, 0, 1, 2, 3, 4, 5);
        sums += __builtin_shufflevector(sums, zero, 8, 9, 10, 11, 0, 1, 2, 3);
        const TopDigitCounts8 starts = before + sums - n;
        std::memcpy(counts + b, &starts, sizeof(starts));
        before += __builtin_shufflevector(sums, sums, 7, 7, 7, 7, 7, 7, 7, 7);
    }
}

// Orders unique keys by spreading them on their top digitBits into scratch, then by one insertion
// pass over scratch, in which a key only moves past keys of its own bucket. Buckets so uneven that
// the insertion moves keys more often than a few times the count are finished by std::sort.
// counts holds 1 << digitBits words.
void SortKeysByTopDigit(const uint64_t* keys, uint64_t* scratch, TopDigitCount* counts, size_t count,
                        uint32_t digitBits)
{
    const uint32_t shift = 64 - digitBits;
    const size_t bucketCount = size_t(1) << digitBits;
    std::memset(counts, 0, bucketCount * sizeof(TopDigitCount));
    for (size_t i = 0; i < count; ++i)
        ++counts[keys[i] >> shift];
    static_assert(kTopDigitMinimumBits >= 3, "whole groups of eight buckets");
    CountsToStarts(counts, bucketCount);
    for (size_t i = 0; i < count; ++i)
        scratch[counts[keys[i] >> shift]++] = keys[i];
    // Most keys already follow the one before them: the loop keeps that one in a register, and only
    // a key below it moves.
    size_t movesLeft = 4 * count;
    uint64_t previous = scratch[0];
    for (size_t i = 1; i < count; ++i)
    {
        const uint64_t key = scratch[i];
        if (key > previous)
        {
            previous = key;
            continue;
        }
        size_t j = i;
        do
        {
            scratch[j] = scratch[j - 1];
            --j;
        } while (j > 0 && scratch[j - 1] > key);
        scratch[j] = key;
        const size_t moved = i - j;
        if (moved > movesLeft)
        {
            std::sort(scratch, scratch + count);
            return;
        }
        movesLeft -= moved;
    }
}

// Each item into the slot of its entry and pass index, then the slots read in order. False (ranked
// left unwritten) when two items claim one slot.
bool RankItemsBySlot(const dynamic_array<ForwardPassItem>& items, ForwardPassItem* slots, size_t slotCount,
                     uint32_t passBits, ForwardPassItem* ranked)
{
    const uint32_t kEmpty = ~0u;
    for (size_t i = 0; i < slotCount; ++i)
        slots[i].entryIndex = kEmpty;
    for (const ForwardPassItem& item : items)
    {
        ForwardPassItem& slot = slots[(static_cast<size_t>(item.entryIndex) << passBits) |
                                      static_cast<uint32_t>(item.GetPassIndex())];
        if (slot.entryIndex != kEmpty)
            return false;
        slot = item;
    }
    size_t rank = 0;
    for (size_t i = 0; i < slotCount; ++i)
    {
        if (slots[i].entryIndex != kEmpty)
            ranked[rank++] = slots[i];
    }
    return true;
}

// The same through a counting sort by entry and an insertion sort by pass index within each entry.
void RankItemsByCounting(const dynamic_array<ForwardPassItem>& items, size_t entryCount, ForwardPassItem* ranked)
{
    dynamic_array<uint32_t> ends(kMemTempJobAlloc);
    ends.resize_initialized(entryCount + 1, 0);
    for (const ForwardPassItem& item : items)
        ++ends[item.entryIndex + 1];
    for (size_t e = 1; e <= entryCount; ++e)
        ends[e] += ends[e - 1];
    for (const ForwardPassItem& item : items)
        ranked[ends[item.entryIndex]++] = item;
    for (size_t e = 0, begin = 0; e < entryCount; begin = ends[e++])
    {
        for (size_t i = begin + 1; i < ends[e]; ++i)
            for (size_t j = i; j > begin && ranked[j].GetPassIndex() < ranked[j - 1].GetPassIndex(); --j)
                std::swap(ranked[j], ranked[j - 1]);
    }
}

void SortRunByComparison(ForwardShaderRenderLoop& loop, ForwardPassItem* items, size_t count, bool distanceSort)
{
    struct Sorted
    {
        OpaqueSortRecord record;
        ForwardPassItem item;
    };
    dynamic_array<Sorted> run(kMemTempJobAlloc);
    run.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
        run[i] = Sorted{MakeOpaqueSortRecord(loop, items[i]), items[i]};
    std::sort(run.begin(), run.end(), [distanceSort](const Sorted& a, const Sorted& b) {
        return OpaqueRecordLess(a.record, b.record, distanceSort);
    });
    for (size_t i = 0; i < count; ++i)
        items[i] = run[i].item;
}

// The copies of every entry's node fields and last fields that the gathering below makes.
struct OpaqueSortCopies
{
    const OpaqueSortNodeFields* nodes;
    const OpaqueSortEntryTail* tails;
};

// Where PackEntryWord puts its word: ORed into the share, or as the share's first word beside the
// entry's index times rankStep (1 when the shares are the keys, 0 otherwise).
struct EntryShareWrite
{
    bool first;
    uint64_t rankStep;
};

// A word of every entry (wordOf(e)), in its place, into the entry's share of the key.
template <typename WordOf>
void PackEntryWords(size_t entryCount, const KeyFieldPlace& place, EntryShareWrite write, uint64_t* entryKeys,
                    WordOf wordOf)
{
    const uint32_t mask = place.mask;
    const uint32_t drop = place.drop;
    const uint32_t shift = place.shift;
    const auto packed = [&](size_t e) { return static_cast<uint64_t>((wordOf(e) & mask) >> drop) << shift; };
    if (write.first)
    {
        // A mask rather than a product: the vector loop then has no 64-bit multiply to build.
        const uint64_t rankMask = write.rankStep != 0 ? ~uint64_t(0) : 0u;
        for (size_t e = 0; e < entryCount; ++e)
            entryKeys[e] = (e & rankMask) | packed(e);
    }
    else
    {
        for (size_t e = 0; e < entryCount; ++e)
            entryKeys[e] |= packed(e);
    }
}

// One row word of every entry into the entry's share of the key. The node and last fields come from
// the copies: only the words of the entry's first fields read it again.
template <int32_t kWord>
void PackEntryWord(const ForwardShaderRenderLoop& loop, const OpaqueSortCopies& copies, const KeyFieldPlace& place,
                   bool distanceSort, EntryShareWrite write, uint64_t* entryKeys)
{
    PackEntryWords(loop.entries.size(), place, write, entryKeys, [&](size_t e) {
        return OpaqueSortRowValue<kWord>(loop.entries[e], copies.nodes[e], copies.tails[e], distanceSort);
    });
}

// PackEntryWord for a word chosen at run time.
void PackEntryField(const ForwardShaderRenderLoop& loop, const OpaqueSortCopies& copies, int32_t word,
                    const KeyFieldPlace& place, bool distanceSort, EntryShareWrite write, uint64_t* entryKeys)
{
    switch (word)
    {
    case kOpaqueRowSortingKey:
        return PackEntryWord<kOpaqueRowSortingKey>(loop, copies, place, distanceSort, write, entryKeys);
    case kOpaqueRowQueue:
        return PackEntryWord<kOpaqueRowQueue>(loop, copies, place, distanceSort, write, entryKeys);
    case kOpaqueRowDistanceByte:
        return PackEntryWord<kOpaqueRowDistanceByte>(loop, copies, place, distanceSort, write, entryKeys);
    case kOpaqueRowNotStatic:
        return PackEntryWord<kOpaqueRowNotStatic>(loop, copies, place, distanceSort, write, entryKeys);
    case kOpaqueRowGroup0:
        return PackEntryWord<kOpaqueRowGroup0>(loop, copies, place, distanceSort, write, entryKeys);
    case kOpaqueRowGroup1:
        return PackEntryWord<kOpaqueRowGroup1>(loop, copies, place, distanceSort, write, entryKeys);
    case kOpaqueRowGroup2:
        return PackEntryWord<kOpaqueRowGroup2>(loop, copies, place, distanceSort, write, entryKeys);
    case kOpaqueRowInstancing:
        return PackEntryWord<kOpaqueRowInstancing>(loop, copies, place, distanceSort, write, entryKeys);
    case kOpaqueRowDistance:
        return PackEntryWord<kOpaqueRowDistance>(loop, copies, place, distanceSort, write, entryKeys);
    case kOpaqueRowCanvasOrder:
        return PackEntryWord<kOpaqueRowCanvasOrder>(loop, copies, place, distanceSort, write, entryKeys);
    default:
        return;
    }
}

// The entry's first 16 bytes, as the raw gathering reads them.
struct OpaqueSortEntryHead
{
    uintptr_t shader;
    uint32_t materialSortKey;
    uint32_t nodeIndex;
};
static_assert(sizeof(OpaqueSortEntryHead) == 16 && offsetof(DrawListEntry, materialSortKey) == 8 &&
                  offsetof(DrawListEntry, nodeIndex) == 12 && sizeof(Shader*) == sizeof(uintptr_t),
              "the head mirrors the entry's first 16 bytes");

// The bits of a value as another type of its size (a vector of fields as the fields, a float's word).
template <typename To, typename From>
To BitsAs(const From& from)
{
    static_assert(sizeof(To) == sizeof(From), "one size");
    To to;
    std::memcpy(&to, &from, sizeof(to));
    return to;
}

// The distance words of distances all of one sign, without a negative zero among negative ones, from
// their bits alone: a negative distance's word is its bits, a positive one's their complement but for
// the sign bit, which does not vary (flip: ~0 for positive distances, 0 for negative ones).
void PackEntryDistances(const OpaqueSortCopies& copies, size_t entryCount, const KeyFieldPlace& place, uint32_t flip,
                        EntryShareWrite write, uint64_t* entryKeys)
{
    PackEntryWords(entryCount, place, write, entryKeys,
                   [&](size_t e) { return BitsAs<uint32_t>(copies.tails[e].distanceKey) ^ flip; });
}

// The row's varying words from the raw bits, when they tell them: every node statically batched or
// none (the group words then each come from one field), and one sign for all distances, without a
// negative zero among negative ones (that one reads as a positive zero). The row words are the raw
// fields with fixed bits flipped, so they vary where the raw fields do; the shader IDs need a look of
// their own unless every entry has the same shader. False without them.
bool GetVaryingWordsFromRawBits(const ForwardShaderRenderLoop& loop, const OpaqueSortRawBits& raw, bool distanceSort,
                                uint32_t* varying)
{
    const uint32_t kSignBit = 0x80000000u;
    const size_t entryCount = loop.entries.size();
    const OpaqueSortEntryTail tailAny = BitsAs<OpaqueSortEntryTail>(raw.tailAny);
    const OpaqueSortEntryTail tailAll = BitsAs<OpaqueSortEntryTail>(raw.tailAll);
    const uint32_t distanceAny = BitsAs<uint32_t>(tailAny.distanceKey);
    const uint32_t distanceAll = BitsAs<uint32_t>(tailAll.distanceKey);
    const bool allNegative = (distanceAll & kSignBit) != 0;
    if ((raw.staticCount != 0 && raw.staticCount != entryCount) || ((distanceAny ^ distanceAll) & kSignBit) != 0 ||
        (allNegative && (distanceAll & ~kSignBit) == 0))
        return false;
    const OpaqueSortEntryHead headAny = BitsAs<OpaqueSortEntryHead>(raw.headAny);
    const OpaqueSortEntryHead headAll = BitsAs<OpaqueSortEntryHead>(raw.headAll);
    const OpaqueSortNodeFields nodeAny = BitsAs<OpaqueSortNodeFields>(raw.nodeAny);
    const OpaqueSortNodeFields nodeAll = BitsAs<OpaqueSortNodeFields>(raw.nodeAll);
    const uint32_t distance = distanceAny ^ distanceAll;
    const uint32_t material = headAny.materialSortKey ^ headAll.materialSortKey;
    for (int32_t f = 0; f < kOpaqueSortRowWords; ++f)
        varying[f] = 0;
    varying[kOpaqueRowSortingKey] = static_cast<uint32_t>(tailAny.sortingValue ^ tailAll.sortingValue);
    varying[kOpaqueRowQueue] = raw.queueAny ^ raw.queueAll;
    varying[kOpaqueRowDistanceByte] = distanceSort ? distance >> 24 : 0u;
    if (raw.staticCount != 0)
    {
        varying[kOpaqueRowGroup0] = material;
        varying[kOpaqueRowGroup1] = nodeAny.batchKey ^ nodeAll.batchKey;
        varying[kOpaqueRowGroup2] =
            static_cast<uint32_t>(nodeAny.staticBatchFirstSubMesh ^ nodeAll.staticBatchFirstSubMesh);
    }
    else
    {
        varying[kOpaqueRowGroup0] =
            static_cast<uint32_t>(nodeAny.lightmapIndex ^ nodeAll.lightmapIndex) |
            static_cast<uint32_t>(nodeAny.realtimeLightmapIndex ^ nodeAll.realtimeLightmapIndex) << 16;
        if (headAny.shader != headAll.shader)
        {
            uint32_t idAny = 0;
            uint32_t idAll = ~0u;
            for (size_t e = 0; e < entryCount; ++e)
            {
                const Shader* shader = loop.entries[e].shader;
                const uint32_t id = static_cast<uint32_t>(shader != nullptr ? shader->GetInstanceID() : 0);
                idAny |= id;
                idAll &= id;
            }
            varying[kOpaqueRowGroup1] = idAny ^ idAll;
        }
        varying[kOpaqueRowGroup2] = material;
    }
    varying[kOpaqueRowInstancing] = tailAny.instancingKey ^ tailAll.instancingKey;
    varying[kOpaqueRowDistance] = distance;
    varying[kOpaqueRowCanvasOrder] = static_cast<uint32_t>(nodeAny.canvasBatchOrder ^ nodeAll.canvasBatchOrder);
    return true;
}
} // namespace

void OpaqueSortRowBits::GetVaryingWords(uint32_t* varying) const
{
    const OpaqueSortLanes differ0 = any[0] ^ all[0];
    const OpaqueSortLanes differ1 = any[1] ^ all[1];
    const auto low = [](uint64_t lane) { return static_cast<uint32_t>(lane); };
    const auto high = [](uint64_t lane) { return static_cast<uint32_t>(lane >> 32); };
    for (int32_t f = 0; f < kOpaqueSortRowWords; ++f)
        varying[f] = 0;
    varying[kOpaqueRowSortingKey] = low(differ0[0]);
    varying[kOpaqueRowQueue] = high(differ0[0]) & 0xFFFFu;
    varying[kOpaqueRowDistanceByte] = (high(differ0[0]) >> 16) & 0xFFu;
    varying[kOpaqueRowNotStatic] = high(differ0[0]) >> 24;
    varying[kOpaqueRowGroup0] = low(differ0[1]);
    varying[kOpaqueRowGroup1] = high(differ0[1]);
    varying[kOpaqueRowGroup2] = low(differ1[0]);
    varying[kOpaqueRowInstancing] = high(differ1[0]);
    varying[kOpaqueRowDistance] = low(differ1[1]);
    varying[kOpaqueRowCanvasOrder] = high(differ1[1]);
}

bool OpaqueItemLess(const ForwardShaderRenderLoop& loop, const ForwardPassItem& a, const ForwardPassItem& b,
                    bool distanceSort)
{
    return OpaqueRecordLess(MakeOpaqueSortRecord(loop, a), MakeOpaqueSortRecord(loop, b), distanceSort);
}

void StartOpaqueSortGathering(ForwardShaderRenderLoop& loop, OpaqueSortGathering& gathering)
{
    const size_t entryCount = loop.entries.size();
    StartOpaqueSortRawBits(gathering.raw);
    loop.sortWords.resize_uninitialized(entryCount * kOpaqueSortGatheredWordsPerEntry);
    if (loop.sortWords.size() != entryCount * kOpaqueSortGatheredWordsPerEntry)
    {
        gathering.nodeFields = nullptr;
        gathering.tails = nullptr;
        return;
    }
    gathering.nodeFields = reinterpret_cast<OpaqueSortNodeFields*>(loop.sortWords.data());
    gathering.tails = reinterpret_cast<OpaqueSortEntryTail*>(gathering.nodeFields + entryCount);
}

void SortOpaqueItemsByKey(ForwardShaderRenderLoop& loop, bool distanceSort, const OpaqueSortRawBits* gathered)
{
    const size_t count = loop.items.size();
    if (count < 2)
        return;
    const size_t entryCount = loop.entries.size();
    uint32_t varying[kOpaqueSortRowWords] = {};

    // The copies of the entries' node and last fields (where StartOpaqueSortGathering put them), the
    // keys, the digit passes' second buffer, the ranked items, the entries' shares of the keys, the
    // top digit's counts, a byte per entry and the slots (unless they would be sparse, and known only
    // after the first look at the items), in one block of the loop's sort memory, which outlives the
    // loop.
    const size_t kWordsPerItem = (sizeof(ForwardPassItem) + sizeof(uint64_t) - 1) / sizeof(uint64_t);
    // As many items as entries may be one per entry: each then goes to its entry's place at once.
    const bool itemPerEntry = count == entryCount;
    enum Piece
    {
        kPieceNodeFields,
        kPieceTails,
        kPieceKeys,
        kPieceScratch,
        kPieceRanked,
        kPieceEntryKeys,
        kPieceCounts,
        kPieceEntryMarks,
        kPieceSlots,
        kPieceCount
    };
    static_assert(sizeof(OpaqueSortNodeFields) + sizeof(OpaqueSortEntryTail) ==
                      kOpaqueSortGatheredWordsPerEntry * sizeof(uint64_t),
                  "the gathered copies lead the sort memory");
    size_t words[kPieceCount] = {entryCount * sizeof(OpaqueSortNodeFields) / sizeof(uint64_t),
                                 entryCount * sizeof(OpaqueSortEntryTail) / sizeof(uint64_t),
                                 count,
                                 count >= kRadixSortMinimum ? count : 0,
                                 count * kWordsPerItem,
                                 entryCount,
                                 count <= kTopDigitMaximum ? (size_t(1) << kTopDigitMaximumBits) / kCountsPerWord : 0,
                                 itemPerEntry ? (entryCount + sizeof(uint64_t) - 1) / sizeof(uint64_t) : 0,
                                 0};
    uint64_t* pieces[kPieceCount];
    // Growing the block keeps what it holds: copies gathered by the preparation stay in place.
    const auto placePieces = [&loop, &words, &pieces]() {
        size_t totalWords = 0;
        for (size_t p = 0; p < kPieceCount; ++p)
            totalWords += words[p];
        loop.sortWords.resize_uninitialized(totalWords);
        for (size_t p = 0, at = 0; p < kPieceCount; at += words[p++])
            pieces[p] = loop.sortWords.data() + at;
    };
    placePieces();

    // Gathered in locals: in the array, each item would wait on the last item's store.
    const ForwardPassItem firstItem = loop.items[0];
    // The flag bits set in any item and in every item: those that change are set in one, not the other.
    uint32_t flagsAny = firstItem.flags;
    uint32_t flagsAll = firstItem.flags;
    // The loop makes its items by entry and pass: then they are ranked already. The look at the
    // items goes on without comparing slots once one is out of rank order; with one item per entry
    // it then also marks each item's entry (the items before the first out of order are marked
    // then), for the count of entries with items below.
    bool inRankOrder = true;
    // Items in rank order may still share an entry (its later passes) where another entry has none.
    bool entryRepeats = false;
    // A byte per entry rather than a bit: marking a bit would wait on the last mark of its word.
    uint8_t* const marks = reinterpret_cast<uint8_t*>(pieces[kPieceEntryMarks]);
    const auto slotOf = [](const ForwardPassItem& item) {
        return static_cast<uint64_t>(item.entryIndex) << 8 | (item.flags & ForwardPassItem::kPassIndexMask);
    };
    const auto scanItems = [&](auto toEntryPlace) {
        ForwardPassItem* const byEntry = reinterpret_cast<ForwardPassItem*>(pieces[kPieceRanked]);
        if (toEntryPlace)
            byEntry[firstItem.entryIndex] = firstItem;
        uint64_t previousSlot = slotOf(firstItem);
        size_t i = 1;
        for (; i < count; ++i)
        {
            const ForwardPassItem& item = loop.items[i];
            const uint64_t slot = slotOf(item);
            if (slot <= previousSlot)
                break;
            entryRepeats |= ((slot ^ previousSlot) >> 8) == 0;
            previousSlot = slot;
            flagsAny |= item.flags;
            flagsAll &= item.flags;
            if (toEntryPlace)
                byEntry[item.entryIndex] = item;
        }
        if (i == count)
            return;
        inRankOrder = false;
        if (toEntryPlace)
        {
            std::memset(marks, 0, entryCount);
            for (size_t j = 0; j < i; ++j)
                marks[loop.items[j].entryIndex] = 1;
        }
        for (; i < count; ++i)
        {
            const ForwardPassItem& item = loop.items[i];
            flagsAny |= item.flags;
            flagsAll &= item.flags;
            if (toEntryPlace)
            {
                byEntry[item.entryIndex] = item;
                marks[item.entryIndex] = 1;
            }
        }
    };
    // Mostly the items are one per entry, all of one pass and flags: then each item is its entry's,
    // its entry index its rank, and the sorted items are made again from their ranks alone. In entry
    // order (as the loop makes them) item i is entry i's; otherwise each entry must come once.
    bool uniform = false;
    if (itemPerEntry)
    {
        // Each item against the first one's pass and flags with its own index, a whole item at a time:
        // the next expected item is the last one's with its index one up.
        static_assert(sizeof(ForwardPassItem) == sizeof(OpaqueSortLanes), "an item is two lanes");
        const ForwardPassItem firstExpected = {firstItem.pass, 0u, firstItem.flags};
        const ForwardPassItem nextIndex = {nullptr, 1u, 0u};
        OpaqueSortLanes expected, step;
        std::memcpy(&expected, &firstExpected, sizeof(expected));
        std::memcpy(&step, &nextIndex, sizeof(step));
        OpaqueSortLanes differ = {0u, 0u};
        const ForwardPassItem* const items = loop.items.data();
        for (size_t i = 0; i < count; ++i)
        {
            OpaqueSortLanes item;
            std::memcpy(&item, &items[i], sizeof(item));
            differ |= item ^ expected;
            expected += step;
            // Shuffled items show it at once: the rest is not read.
            if ((i & 15) == 15 && (differ[0] | differ[1]) != 0)
                break;
        }
        uniform = (differ[0] | differ[1]) == 0;
        if (!uniform)
        {
            // Each item against the first one with the entry index masked out, sixteen at a time, and a
            // byte per entry marks it: as many items as entries mark every entry when none repeats. The
            // marks' last word is filled up with marks, so that every word is checked whole.
            const OpaqueSortLanes notIndex = {~uint64_t(0), ~uint64_t(0) << 32};
            OpaqueSortLanes first;
            std::memcpy(&first, &firstExpected, sizeof(first));
            const size_t markWords = words[kPieceEntryMarks];
            std::memset(marks, 0, entryCount);
            std::memset(marks + entryCount, 1, markWords * sizeof(uint64_t) - entryCount);
            differ = OpaqueSortLanes{0u, 0u};
            for (size_t begin = 0; begin < count && (differ[0] | differ[1]) == 0; begin += 16)
            {
                const size_t end = std::min(count, begin + 16);
                OpaqueSortLanes blockDiffer = {0u, 0u};
                for (size_t i = begin; i < end; ++i)
                {
                    OpaqueSortLanes item;
                    std::memcpy(&item, &items[i], sizeof(item));
                    blockDiffer |= item ^ first;
                    marks[items[i].entryIndex] = 1;
                }
                differ |= blockDiffer & notIndex;
            }
            const uint64_t kAllMarked = 0x0101010101010101u;
            uint64_t marked = kAllMarked;
            for (size_t w = 0; w < markWords; ++w)
            {
                uint64_t eight;
                std::memcpy(&eight, marks + w * sizeof(uint64_t), sizeof(eight));
                marked &= eight;
            }
            uniform = (differ[0] | differ[1]) == 0 && marked == kAllMarked;
        }
    }
    if (!uniform)
    {
        if (itemPerEntry)
            scanItems(std::true_type());
        else
            scanItems(std::false_type());
    }
    const uint32_t flagChanges = flagsAny ^ flagsAll;
    const uint32_t passIndices = flagsAny & ForwardPassItem::kPassIndexMask;
    varying[kOpaqueRowLaterPass] = flagChanges & ForwardPassItem::kFirstPass;
    varying[kOpaqueRowPassIndex] = flagChanges & ForwardPassItem::kPassIndexMask;
    const uint32_t passBits = BitLength(passIndices);
    varying[kOpaqueRowLaterPass] = varying[kOpaqueRowLaterPass] != 0 ? 1u : 0u;
    // Items in rank order are distinct, and one per entry unless one repeats an entry; otherwise one
    // item per entry needs every entry to have one.
    bool onePerEntry = itemPerEntry && inRankOrder && !entryRepeats;
    if (itemPerEntry && !inRankOrder)
    {
        size_t entriesWithItems = 0;
        for (size_t e = 0; e < entryCount; ++e)
            entriesWithItems += marks[e];
        onePerEntry = entriesWithItems == count;
    }
    const size_t slotCount = entryCount << passBits;
    const bool bySlot = !onePerEntry && !inRankOrder && slotCount <= 4 * count + 64;
    if (bySlot)
    {
        words[kPieceSlots] = slotCount * kWordsPerItem;
        placePieces();
    }
    uint64_t* const keys = pieces[kPieceKeys];
    uint64_t* const scratch = pieces[kPieceScratch];
    ForwardPassItem* const ranked = reinterpret_cast<ForwardPassItem*>(pieces[kPieceRanked]);
    ForwardPassItem* const slots = reinterpret_cast<ForwardPassItem*>(pieces[kPieceSlots]);
    uint64_t* const entryKeys = pieces[kPieceEntryKeys];
    TopDigitCount* const counts = reinterpret_cast<TopDigitCount*>(pieces[kPieceCounts]);
    OpaqueSortNodeFields* const nodeFields = reinterpret_cast<OpaqueSortNodeFields*>(pieces[kPieceNodeFields]);
    OpaqueSortEntryTail* const tails = reinterpret_cast<OpaqueSortEntryTail*>(pieces[kPieceTails]);

    // Entries (and so nodes) are read once each, in their own order, which is mostly memory order:
    // the bits of their raw sort fields, and copies of the node's fields and the entry's last ones for
    // the packing. Ask for a node's sort fields (its first line) a few entries ahead: past a few
    // hundred nodes they come from the L2 or memory. On the shortest lists the extra loads only cost.
    const size_t kPrefetchDistance = 8;
    const size_t prefetchEnd = entryCount > 256 ? entryCount - kPrefetchDistance : 0;
    const RenderNodeQueue& nodes = *loop.context.nodeQueue;
    const OpaqueSortCopies copies = {nodeFields, tails};
    OpaqueSortRawBits raw;
    if (gathered != nullptr)
        raw = *gathered;
    else
    {
        StartOpaqueSortRawBits(raw);
        // The arrays in locals: the copies' stores could otherwise have changed them, and every entry
        // would load them again.
        const DrawListEntry* const entries = loop.entries.data();
        const RenderNode* const nodeArray = nodes.GetNodes();
        for (size_t e = 0; e < entryCount; ++e)
        {
            if (e < prefetchEnd)
                __builtin_prefetch(&nodeArray[entries[e + kPrefetchDistance].nodeIndex]);
            const DrawListEntry& entry = entries[e];
            GatherOpaqueSortEntry(entry, nodeArray[entry.nodeIndex], e, raw, nodeFields, tails);
        }
    }
    uint32_t rowVarying[kOpaqueSortRowWords];
    const bool toldByRawBits = GetVaryingWordsFromRawBits(loop, raw, distanceSort, rowVarying);
    if (!toldByRawBits)
    {
        // Mixed static batching or distance signs: the row words themselves.
        OpaqueSortRowBits bits;
        for (size_t e = 0; e < entryCount; ++e)
            GatherOpaqueSortRowBits(loop.entries[e], nodeFields[e], tails[e], distanceSort, bits);
        bits.GetVaryingWords(rowVarying);
    }
    for (int32_t f = 0; f < kOpaqueSortRowWords; ++f)
        varying[f] |= rowVarying[f];
    // Negative distance keys (the perspective sort's) make the distance byte the top of the distance
    // word, which ascends with it: ordered by the distance, such items are ordered by the byte too. With
    // no field between the two varying, the byte then takes no room in the key.
    const OpaqueSortEntryTail tailsAll = BitsAs<OpaqueSortEntryTail>(raw.tailAll);
    const bool negativeDistances = distanceSort && (BitsAs<uint32_t>(tailsAll.distanceKey) & 0x80000000u) != 0;
    uint32_t between = 0;
    for (int32_t f = kOpaqueRowDistanceByte + 1; f < kOpaqueRowDistance; ++f)
        between |= varying[f];
    if (negativeDistances && between == 0)
        varying[kOpaqueRowDistanceByte] = 0;
    // Bits that every item shares do not order anything: only the span of varying ones takes room.
    const uint32_t placeBits = BitLength(count - 1);
    uint32_t room = 64 - placeBits;
    bool exact = true;
    KeyFieldPlace places[kOpaqueSortRowWords] = {};
    int32_t entryFields[kOpaqueSortRowWords];
    int32_t entryFieldCount = 0;
    for (int32_t f = 0; f < kOpaqueSortRowWords; ++f)
    {
        if (varying[f] == 0)
            continue;
        if (room == 0)
        {
            exact = false;
            break;
        }
        const uint32_t top = BitLength(varying[f]);
        const uint32_t low = static_cast<uint32_t>(__builtin_ctz(varying[f]));
        const uint32_t width = top - low;
        const uint32_t taken = std::min(width, room);
        room -= taken;
        exact = exact && taken == width;
        places[f] = KeyFieldPlace{top == 32 ? ~0u : (1u << top) - 1u, static_cast<uint8_t>(low + width - taken),
                                  static_cast<uint8_t>(room + placeBits)};
        if (f != kOpaqueRowLaterPass && f != kOpaqueRowPassIndex)
            entryFields[entryFieldCount++] = f;
    }
    const auto pack = [&places](int32_t field, uint32_t value) {
        const KeyFieldPlace& place = places[field];
        return static_cast<uint64_t>((value & place.mask) >> place.drop) << place.shift;
    };

    // The items ranked by entry, and by pass within an entry: equal keys then keep the comparator's
    // last order, the entry index, through the rank in their low bits. With one item per entry the
    // look at the items has put each in its entry's place, and its rank is its entry's index.
    const bool rankIsEntry = onePerEntry;
    if (!onePerEntry && inRankOrder)
        std::memcpy(static_cast<void*>(ranked), loop.items.data(), count * sizeof(ForwardPassItem));
    else if (!onePerEntry && (!bySlot || !RankItemsBySlot(loop.items, slots, slotCount, passBits, ranked)))
        RankItemsByCounting(loop.items, entryCount, ranked);
    // Each entry's share of the key, a field at a time so that the field's place stays in registers;
    // most lists vary in one or two fields, which are all that is read again. When no item field
    // varies and ranks are entries, the shares with the rank are the keys.
    const bool itemFieldsVary = varying[kOpaqueRowLaterPass] != 0 || varying[kOpaqueRowPassIndex] != 0;
    const bool sharesAreKeys = rankIsEntry && !itemFieldsVary;
    uint64_t* const shares = sharesAreKeys ? keys : entryKeys;
    const uint64_t rankStep = sharesAreKeys ? 1u : 0u;
    if (entryFieldCount == 0)
    {
        for (size_t e = 0; e < entryCount; ++e)
            shares[e] = e * rankStep;
    }
    // The raw bits tell varying words only of distances of one sign: those pack from their bits.
    const uint32_t distanceFlip = (BitsAs<uint32_t>(tailsAll.distanceKey) & 0x80000000u) != 0 ? 0u : ~0u;
    for (int32_t p = 0; p < entryFieldCount; ++p)
    {
        const EntryShareWrite write = {p == 0, rankStep};
        if (entryFields[p] == kOpaqueRowDistance && toldByRawBits)
            PackEntryDistances(copies, entryCount, places[kOpaqueRowDistance], distanceFlip, write, shares);
        else
            PackEntryField(loop, copies, entryFields[p], places[entryFields[p]], distanceSort, write, shares);
    }
    if (!sharesAreKeys && !itemFieldsVary)
    {
        for (size_t rank = 0; rank < count; ++rank)
            keys[rank] = entryKeys[ranked[rank].entryIndex] | rank;
    }
    else if (itemFieldsVary)
    {
        for (size_t rank = 0; rank < count; ++rank)
        {
            const ForwardPassItem& item = ranked[rank];
            keys[rank] = entryKeys[item.entryIndex] |
                         pack(kOpaqueRowLaterPass, (item.flags & ForwardPassItem::kFirstPass) == 0) |
                         pack(kOpaqueRowPassIndex, static_cast<uint32_t>(item.GetPassIndex())) | rank;
        }
    }
    // Keys were made in rank order: a stable sort by the fields above the rank is the full sort.
    const uint64_t* sorted = keys;
    if (count >= kRadixSortMinimum && count <= kTopDigitMaximum && placeBits + room < 64)
    {
        SortKeysByTopDigit(keys, scratch, counts, count,
                           std::max(kTopDigitMinimumBits, std::min(kTopDigitMaximumBits, placeBits + 1)));
        sorted = scratch;
    }
    else if (count >= kRadixSortMinimum)
    {
        switch (ChooseDigitBits(count, 64 - (placeBits + room)))
        {
        case 11:
            SortKeysByHighBits<11>(keys, scratch, count, placeBits + room);
            break;
        case 10:
            SortKeysByHighBits<10>(keys, scratch, count, placeBits + room);
            break;
        case 9:
            SortKeysByHighBits<9>(keys, scratch, count, placeBits + room);
            break;
        default:
            SortKeysByHighBits<8>(keys, scratch, count, placeBits + room);
            break;
        }
    }
    else
        std::sort(keys, keys + count);

    const uint64_t placeMask = (uint64_t(1) << placeBits) - 1;
    ForwardPassItem* const items = loop.items.data();
    if (uniform)
    {
        // Each item whole in one store: the shared pass and flags with the rank in the index's place,
        // two keys' ranks at a time.
        const ForwardPassItem shared = {firstItem.pass, 0u, firstItem.flags};
        const OpaqueSortLanes base = BitsAs<OpaqueSortLanes>(shared);
        const OpaqueSortLanes passes = {base[0], base[0]};
        const OpaqueSortLanes flags = {base[1], base[1]};
        const OpaqueSortLanes ranks = {placeMask, placeMask};
        size_t i = 0;
        for (; i + 2 <= count; i += 2)
        {
            OpaqueSortLanes two;
            std::memcpy(&two, sorted + i, sizeof(two));
            const OpaqueSortLanes seconds = (two & ranks) | flags;
            const OpaqueSortLanes first = __builtin_shufflevector(passes, seconds, 0, 2);
            const OpaqueSortLanes second = __builtin_shufflevector(passes, seconds, 1, 3);
            std::memcpy(static_cast<void*>(&items[i]), &first, sizeof(first));
            std::memcpy(static_cast<void*>(&items[i + 1]), &second, sizeof(second));
        }
        if (i < count)
        {
            const OpaqueSortLanes item = {base[0], base[1] | (sorted[i] & placeMask)};
            std::memcpy(static_cast<void*>(&items[i]), &item, sizeof(item));
        }
    }
    else
    {
        for (size_t i = 0; i < count; ++i)
            items[i] = ranked[sorted[i] & placeMask];
    }
    if (exact)
        return;
    // Items whose packed fields tie differ only in bits the key had no room for.
    for (size_t begin = 0; begin < count;)
    {
        size_t end = begin + 1;
        while (end < count && (sorted[end] >> placeBits) == (sorted[begin] >> placeBits))
            ++end;
        if (end - begin > 1)
            SortRunByComparison(loop, loop.items.data() + begin, end - begin, distanceSort);
        begin = end;
    }
}
