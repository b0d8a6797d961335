/*
 * Picks the best variant of a program for a requested keyword set and remembers the choice.
 * GetMatchingSubProgram asks the cache first; on a miss FindBest scores the variants, the winner
 * gets its GPU program made, and the answer is cached unless that failed. Variants whose keyword
 * sets are on the failed list are passed over by later searches. One lock guards the variants and
 * the failed list, another the cache, and the two are never held together. Changes to either end
 * by advancing a global epoch, which tells holders of older answers to ask again.
 */
#include "Runtime/Shaders/GpuPrograms/ShaderFormProgram.h"
#include <atomic>
#include <new>
#include <xxhash.h>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormSubProgram.h"
#include "Runtime/Shaders/PluginShaderHooks.h"

namespace
{
const uint32_t kShaderHashSeed = 0x8F37154Bu;
const size_t kMinimumCacheBuckets = 32;

// All 256 bits set marks a free cache bucket, so a request with that very set cannot be stored and
// is searched for anew each time.
ShaderKeywordSet EmptyCacheKey()
{
    ShaderKeywordSet all;
    uint64_t* words = all.GetWordsForUpdate();
    words[0] = words[1] = words[2] = words[3] = ~uint64_t(0);
    return all;
}

// No device at all counts as the null device. There an unsupported program is no failure, so
// variants are kept and chosen all the same.
bool IsNullDevice()
{
    GfxDevice* device = GetUncheckedRealGfxDevice();
    return device == nullptr || device->GetRenderer() == kGfxRendererNone;
}

// Each shared keyword earns 1 and each keyword the request lacks costs 16. For a request of A, B
// and C, variant {A, B} scores 2 and variant {A, B, D} scores 2 - 16 = -14. A requested keyword
// missing from the variant merely earns nothing.
int Score(const ShaderKeywordSet& variant, const ShaderKeywordSet& requested)
{
    int score = 0;
    for (int i = 0; i < 4; ++i)
    {
        const uint64_t have = variant.GetWords()[i];
        const uint64_t want = requested.GetWords()[i];
        score += __builtin_popcountll(have & want) - 16 * __builtin_popcountll(have & ~want);
    }
    return score;
}

// Unlocks on scope exit, so the early returns in the searches need no unlock of their own.
struct ReadLocked
{
    explicit ReadLocked(ReadWriteSpinLock& lock) : m_Lock(lock) { m_Lock.ReadLock(); }
    ~ReadLocked() { m_Lock.ReadUnlock(); }
    ReadWriteSpinLock& m_Lock;
};
struct WriteLocked
{
    explicit WriteLocked(ReadWriteSpinLock& lock) : m_Lock(lock) { m_Lock.WriteLock(); }
    ~WriteLocked() { m_Lock.WriteUnlock(); }
    ReadWriteSpinLock& m_Lock;
};
} // namespace

std::atomic<uint64_t> g_VariantChoiceEpoch{1};

void AdvanceVariantChoiceEpoch()
{
    g_VariantChoiceEpoch.fetch_add(1, std::memory_order_acq_rel);
}

// Reads sizeof(ShaderKeywordSet) bytes from the words on, which relies on the set holding nothing
// besides its words.
uint32_t HashKeywordSet(const ShaderKeywordSet& keywords)
{
    return XXH32(keywords.GetWords(), sizeof(ShaderKeywordSet), kShaderHashSeed);
}

ShaderFormProgram* ShaderFormProgram::Create(MemLabelId label, int reserve, int stage, int32_t programID)
{
    return new (MallocWithLabel(sizeof(ShaderFormProgram), label, 64, __FILE__, __LINE__))
        ShaderFormProgram(label, reserve, stage, programID);
}

ShaderFormProgram::ShaderFormProgram(MemLabelId label, int reserve, int stage, int32_t programID)
    : ThreadSharedObject(label), m_ProgramID(programID), m_Stage(stage)
{
    // A negative reserve would turn into a huge size_t, so it is treated as 0.
    m_SubPrograms.reserve(static_cast<size_t>(reserve > 0 ? reserve : 0));
    m_SubProgramKeywords.reserve(static_cast<size_t>(reserve > 0 ? reserve : 0));
}

ShaderFormProgram::~ShaderFormProgram()
{
    for (ShaderFormSubProgram* subProgram : m_SubPrograms)
        delete subProgram;
    AdvanceVariantChoiceEpoch();
}

void ShaderFormProgram::AddSubProgram(ShaderFormSubProgram* subProgram)
{
    m_HasVariants = true;
    if (subProgram == nullptr)
        return;
    GpuProgram* program = subProgram->GetGpuProgram();
    if (program != nullptr && !program->IsSupported() && !IsNullDevice())
    {
        // The keywords are recorded before the variant is deleted, since they are read from it.
        // AddFailedKeywords takes m_Lock itself, so this runs before the lock below.
        AddFailedKeywords(subProgram->GetKeywords());
        delete subProgram;
        return;
    }
    const ShaderKeywordSet& keywords = subProgram->GetKeywords();
    if (keywords.IsEnabled(5) || keywords.IsEnabled(6) || keywords.IsEnabled(7))
        m_UsesShadowKeywords = true;
    WriteLocked lock(m_Lock);
    // The two vectors run in parallel: entry i of one describes entry i of the other, so they must
    // change together under the lock.
    m_SubPrograms.push_back(subProgram);
    m_SubProgramKeywords.push_back(keywords);
    AdvanceVariantChoiceEpoch();
}

// Takes no lock; the caller must already hold m_Lock for reading or writing.
bool ShaderFormProgram::IsFailed(const ShaderKeywordSet& keywords) const
{
    for (const ShaderKeywordSet& failed : m_FailedKeywords)
        if (failed == keywords)
            return true;
    return false;
}

ShaderFormSubProgram* ShaderFormProgram::FindBest(const ShaderKeywordSet& requested) const
{
    ReadLocked lock(m_Lock);
    ShaderFormSubProgram* best = nullptr;
    int bestScore = 0;
    for (size_t i = 0; i < m_SubPrograms.size(); ++i)
    {
        if (IsFailed(m_SubProgramKeywords[i]))
            continue;
        const int score = Score(m_SubProgramKeywords[i], requested);
        // The null test lets the first usable variant win even with a negative score. On equal
        // scores the earlier variant stays.
        if (best == nullptr || score > bestScore)
        {
            best = m_SubPrograms[i];
            bestScore = score;
        }
    }
    return best;
}

ShaderFormSubProgram* ShaderFormProgram::GetMatchingSubProgram(const ShaderKeywordSet& requested,
                                                               ShaderKeywordSet* chosen, int& status)
{
    status = kStatusFound;
    if (m_ProgramID == -1 && m_SubPrograms.empty())
        return nullptr;
    // A plug-in that reserves keywords wants a variant that carries them; a cached answer without
    // one (chosen before such a variant was known) does not do.
    const bool needsPluginKeyword =
        PluginShaderHooks::AnyPluginWantsSelection(m_Stage) && PluginShaderHooks::ContainsReservedKeyword(requested);
    const uint32_t hash = HashKeywordSet(requested);
    ShaderFormSubProgram* found = nullptr;
    // A hit is told by the return value, not by the pointer: null is cached too, as the answer
    // when no variant is usable.
    if (CacheFind(requested, hash, found) &&
        (!needsPluginKeyword || (found != nullptr && PluginShaderHooks::ContainsReservedKeyword(found->GetKeywords()))))
    {
        if (chosen != nullptr && found != nullptr)
            *chosen = found->GetKeywords();
        return found;
    }
    found = FindBest(requested);
    if (found != nullptr)
    {
        // Variants get their GPU program only when first chosen, so lack of support may show up
        // here rather than in AddSubProgram.
        found->EnsureGpuProgram();
        GpuProgram* program = found->GetGpuProgram();
        if ((program == nullptr || !program->IsSupported()) && !IsNullDevice())
        {
            AddFailedKeywords(requested);
            if (chosen != nullptr)
            {
                AddFailedKeywords(found->GetKeywords());
                *chosen = found->GetKeywords();
            }
            status = kStatusFailed;
            return found;
        }
        if (chosen != nullptr)
            *chosen = found->GetKeywords();
    }
    CacheInsert(requested, hash, found);
    return found;
}

std::vector<ShaderKeywordSet> ShaderFormProgram::GetFailedKeywords() const
{
    ReadLocked lock(m_Lock);
    return m_FailedKeywords;
}

void ShaderFormProgram::AddFailedKeywords(const ShaderKeywordSet& keywords)
{
    WriteLocked lock(m_Lock);
    if (!IsFailed(keywords))
        m_FailedKeywords.push_back(keywords);
    AdvanceVariantChoiceEpoch();
}

void ShaderFormProgram::RemoveSubProgramsWithKeywords(const std::vector<ShaderKeywordSet>& keywordSets)
{
    // The cache holds plain pointers to variants, so it is emptied before any of them is deleted.
    CacheClear();
    WriteLocked lock(m_Lock);
    for (size_t i = 0; i < m_SubPrograms.size();)
    {
        bool remove = false;
        for (const ShaderKeywordSet& keywords : keywordSets)
            remove = remove || keywords == m_SubProgramKeywords[i];
        if (!remove)
        {
            ++i;
            continue;
        }
        // The last variant fills the gap and i stays put so that it is tested too: removing A from
        // [A, B, C] gives [C, B], and C is looked at next. The changed order can decide later ties
        // in FindBest.
        delete m_SubPrograms[i];
        m_SubPrograms[i] = m_SubPrograms.back();
        m_SubProgramKeywords[i] = m_SubProgramKeywords.back();
        m_SubPrograms.pop_back();
        m_SubProgramKeywords.pop_back();
    }
    AdvanceVariantChoiceEpoch();
}

bool ShaderFormProgram::CacheFind(const ShaderKeywordSet& key, uint32_t hash, ShaderFormSubProgram*& value) const
{
    ReadLocked lock(m_CacheLock);
    // Without buckets the mask below would wrap around.
    if (m_Cache.empty())
        return false;
    const size_t mask = m_Cache.size() - 1;
    size_t index = hash & mask;
    const ShaderKeywordSet empty = EmptyCacheKey();
    for (size_t step = 1; step <= m_Cache.size(); ++step)
    {
        const CacheEntry& entry = m_Cache[index];
        if (entry.hash == hash && entry.key == key)
        {
            value = entry.value;
            return true;
        }
        if (entry.key == empty)
            return false;
        // Steps grow by one, so a start at bucket 5 goes on to 6, 8, 11 and 15. With a
        // power-of-two size this reaches every bucket; CacheInsert must use the same sequence or
        // stored entries are missed.
        index = (index + step) & mask;
    }
    return false;
}

void ShaderFormProgram::CacheInsert(const ShaderKeywordSet& key, uint32_t hash, ShaderFormSubProgram* value)
{
    WriteLocked lock(m_CacheLock);
    const ShaderKeywordSet empty = EmptyCacheKey();
    if (key == empty)
        return;
    // Keeps the table at most half full, so the probe loops meet a free bucket: 32 buckets take 16
    // entries, and the next insert (17 * 2 > 32) doubles them to 64.
    if (m_Cache.empty() || (m_CacheCount + 1) * 2 > m_Cache.size())
    {
        std::vector<CacheEntry> old;
        old.swap(m_Cache);
        const size_t buckets = old.empty() ? kMinimumCacheBuckets : old.size() * 2;
        m_Cache.assign(buckets, CacheEntry{empty, 0, nullptr});
        m_CacheCount = 0;
        for (const CacheEntry& entry : old)
        {
            if (entry.key == empty)
                continue;
            // Buckets depend on the size, so entries are placed anew from their stored hash. Old
            // keys are distinct, so only a free bucket is looked for.
            size_t index = entry.hash & (buckets - 1);
            for (size_t step = 1; !(m_Cache[index].key == empty); ++step)
                index = (index + step) & (buckets - 1);
            m_Cache[index] = entry;
            ++m_CacheCount;
        }
    }
    const size_t mask = m_Cache.size() - 1;
    size_t index = hash & mask;
    for (size_t step = 1;; ++step)
    {
        CacheEntry& entry = m_Cache[index];
        if (entry.key == empty)
        {
            entry = CacheEntry{key, hash, value};
            ++m_CacheCount;
            AdvanceVariantChoiceEpoch();
            return;
        }
        // Two threads can miss on the same key and both insert; the later one replaces the value
        // instead of adding a duplicate.
        if (entry.hash == hash && entry.key == key)
        {
            entry.value = value;
            AdvanceVariantChoiceEpoch();
            return;
        }
        index = (index + step) & mask;
    }
}

void ShaderFormProgram::CacheClear()
{
    WriteLocked lock(m_CacheLock);
    m_Cache.clear();
    m_Cache.shrink_to_fit();
    m_CacheCount = 0;
    AdvanceVariantChoiceEpoch();
}
