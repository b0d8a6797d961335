/*
 * Maps a text to its copy in the common string block through a fixed number of hash buckets.
 * Static initialisation creates the shared table, whose constructor walks the block and enters
 * each text. Find hashes its argument with the same function and searches one bucket. Entries
 * point into the static block, so the table owns no text.
 */
#include "Runtime/BaseClasses/ConstantStringTable.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/CommonTypeTreeStrings.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
constexpr uint32_t kFnvOffsetBasis = 0x811c9dc5u;
constexpr uint32_t kFnvPrime = 16777619u;

ConstantStringTable* s_ConstantStringTable = nullptr;

void CreateConstantStringTable(void*)
{
    s_ConstantStringTable = VZ_NEW(ConstantStringTable, kMemString)(kMemString);
}

void DestroyConstantStringTable(void*)
{
    VZ_DELETE(s_ConstantStringTable, kMemString);
    s_ConstantStringTable = nullptr;
}

// Order -1: objects named in order-0 initialisers already assign constant strings.
StaticInitRegistration s_ConstantStringTableRegistration(&CreateConstantStringTable, &DestroyConstantStringTable, -1);
} // namespace

ConstantStringTable::ConstantStringTable(MemLabelId label) : m_Label(label)
{
    // The label must be in place before reserve makes a bucket allocate.
    for (dynamic_array<Entry>& bucket : m_Buckets)
        bucket.set_memory_label(m_Label);

    // Count first so that every bucket is reserved at its exact final size: nothing is ever added.
    size_t counts[kBucketCount] = {};
    const char* const end = CommonTypeTreeStrings + kCommonTypeTreeStringsSize;
    // Each step passes a text and its NUL. At the final empty text the length is 0, so the + 1
    // lands exactly on end and the walk stops.
    for (const char* text = CommonTypeTreeStrings; text < end; text += std::strlen(text) + 1)
        ++counts[Hash(text, std::strlen(text)) % kBucketCount];
    for (size_t i = 0; i < kBucketCount; ++i)
        m_Buckets[i].reserve(counts[i]);

    for (const char* text = CommonTypeTreeStrings; text < end; text += std::strlen(text) + 1)
    {
        const uint32_t hash = Hash(text, std::strlen(text));
        m_Buckets[hash % kBucketCount].push_back(Entry{hash, text});
    }
}

const char* ConstantStringTable::Find(const char* text) const
{
    if (text == nullptr)
        return nullptr;
    return Find(text, std::strlen(text));
}

const char* ConstantStringTable::Find(const char* text, size_t length) const
{
    if (text == nullptr)
        return nullptr;
    // A pointer to the "Name" inside "m_Name" with length 4 is returned as it is, although no
    // bucket holds it. The first four bytes of "m_Name" fail the NUL test at text[length] and go
    // on to the search.
    if (IsCommonTypeTreeString(text) && std::memchr(text, 0, length) == nullptr && text[length] == '\0')
        return text;

    const uint32_t hash = Hash(text, length);
    for (const Entry& entry : m_Buckets[hash % kBucketCount])
    {
        // Equal lengths rule out a match on a mere prefix and keep memcmp within the entry's text.
        if (entry.hash == hash && std::strlen(entry.text) == length && std::memcmp(entry.text, text, length) == 0)
            return entry.text;
    }
    return nullptr;
}

uint32_t ConstantStringTable::Hash(const char* text, size_t length)
{
    uint32_t hash = kFnvOffsetBasis;
    for (size_t i = 0; i < length; ++i)
    {
        // The cast keeps bytes above 127 from being sign-extended into the upper bits of the hash
        // where char is signed.
        hash ^= static_cast<uint8_t>(text[i]);
        hash *= kFnvPrime;
    }
    return hash;
}

ConstantStringTable* GetConstantStringTable()
{
    return s_ConstantStringTable;
}
