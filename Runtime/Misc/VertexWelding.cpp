/*
 * Merges duplicate vertices in one pass with a chained hash table over the positions. Each vertex
 * is compared with the kept ones in its bucket and either takes the index of a match or is moved
 * down to the next free place. The old-to-new table built on the way then rewrites the indices and
 * fills remap. For vertices A B A C the table is 0 1 0 2 and three vertices remain.
 */
#include "Runtime/Misc/VertexWelding.h"
#include <cmath>
#include <cstring>
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Marks both an empty bucket and the end of a chain.
constexpr uint32_t kNoVertex = 0xFFFFFFFFu;
constexpr float kAttributeTolerance = 1e-6f;

uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// From the bit patterns, so equal positions always share a bucket.
uint32_t PositionBucket(const Vector3f& position, uint32_t mask)
{
    const uint32_t h =
        (FloatBits(position.x) + 11u * FloatBits(position.y) - 17u * FloatBits(position.z)) & 0x7FFFFFFFu;
    return (h ^ (h >> 12) ^ (h >> 22)) & mask;
}

bool SameAttributes(const WeldVertexAttributes& a, const WeldVertexAttributes& b)
{
    for (int i = 0; i < 4; ++i)
        if (std::fabs(a.values[i] - b.values[i]) > kAttributeTolerance)
            return false;
    // A bitwise comparison, so 0.0 and -0.0 count as different here.
    return std::memcmp(a.values + 4, b.values + 4, 4 * sizeof(float)) == 0;
}
} // namespace

bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<WeldVertexAttributes>* attributes,
                  dynamic_array<uint32_t>& indices, dynamic_array<uint32_t>* remap)
{
    const size_t count = positions.size();
    // Refused before anything is changed, so the caller's arrays stay as they were.
    if (attributes != nullptr && attributes->size() != count)
    {
        AssertString("WeldVertices: one attribute entry per position is needed");
        return false;
    }
    // A power of two lets the mask pick the bucket: five vertices get eight buckets and mask 7;
    // none get one bucket and mask 0.
    uint32_t tableSize = 1;
    while (tableSize < count)
        tableSize <<= 1;
    const uint32_t mask = tableSize - 1;
    dynamic_array<uint32_t> firstInBucket(tableSize, kNoVertex, kMemTempAlloc);
    dynamic_array<uint32_t> nextInBucket(count, kMemTempAlloc);
    dynamic_array<uint32_t> newIndex(count, kMemTempAlloc);

    // Kept vertices move down into [0, kept); vertex i is read before anything is written at i.
    uint32_t kept = 0;
    bool merged = false;
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f position = positions[i];
        const uint32_t bucket = PositionBucket(position, mask);
        uint32_t match = kNoVertex;
        // Chains hold places in the compacted arrays, not old vertex numbers, so j can index
        // positions directly and serve as the new index.
        for (uint32_t j = firstInBucket[bucket]; j != kNoVertex; j = nextInBucket[j])
        {
            const Vector3f& other = positions[j];
            if (other.x == position.x && other.y == position.y && other.z == position.z &&
                (attributes == nullptr || SameAttributes((*attributes)[j], (*attributes)[i])))
            {
                match = j;
                break;
            }
        }
        if (match != kNoVertex)
        {
            newIndex[i] = match;
            merged = true;
            continue;
        }
        positions[kept] = position;
        if (attributes != nullptr)
            (*attributes)[kept] = (*attributes)[i];
        // New entries go to the head of the chain, so if several kept vertices match within the
        // tolerance, the latest one is taken.
        nextInBucket[kept] = firstInBucket[bucket];
        firstInBucket[bucket] = kept;
        newIndex[i] = kept++;
    }
    positions.resize_uninitialized(kept);
    if (attributes != nullptr)
        attributes->resize_uninitialized(kept);
    // An index that names no vertex is left as it is rather than read past the table.
    for (uint32_t& index : indices)
        if (index < count)
            index = newIndex[index];
    // Filled even when nothing merged; it then maps each vertex to itself.
    if (remap != nullptr)
        remap->assign(newIndex.begin(), newIndex.end());
    return merged;
}
