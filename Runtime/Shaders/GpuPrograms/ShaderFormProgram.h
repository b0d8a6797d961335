#pragma once
#include <atomic>
#include <cstdint>
#include <vector>
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"

class ShaderFormSubProgram;

// The variants of one stage of one pass, the keyword sets whose variant failed, and a cache from a
// requested keyword set to the chosen variant. Render jobs apply passes concurrently, so the cache
// has a lock of its own next to the one guarding the variants.
class ShaderFormProgram : public ThreadSharedObject
{
public:
    enum
    {
        kStatusFound = 0,
        kStatusFailed = 2,
    };

    // Made under the label with 64-byte alignment; release with Release().
    static ShaderFormProgram* Create(MemLabelId label, int reserve, int stage, int32_t programID = -1);

    // Takes ownership; a variant whose GPU program reports itself unsupported goes to the failed list.
    void AddSubProgram(ShaderFormSubProgram* subProgram);
    // The variant for the requested keywords, or null. status: kStatusFailed when the variant just
    // chosen could not make its GPU program (it is returned this once, not cached).
    ShaderFormSubProgram* GetMatchingSubProgram(const ShaderKeywordSet& requested, ShaderKeywordSet* chosen,
                                                int& status);
    void AddFailedKeywords(const ShaderKeywordSet& keywords);
    void RemoveSubProgramsWithKeywords(const std::vector<ShaderKeywordSet>& keywordSets);

    bool IsValid() const { return m_HasVariants && !m_SubPrograms.empty(); }
    bool UsesShadowKeywords() const { return m_UsesShadowKeywords; }
    int GetSubProgramCount() const { return static_cast<int>(m_SubPrograms.size()); }
    ShaderFormSubProgram* GetSubProgram(int index) const { return m_SubPrograms[index]; }
    int GetStage() const { return m_Stage; }
    // A copy, taken under the lock.
    std::vector<ShaderKeywordSet> GetFailedKeywords() const;
    int32_t GetProgramID() const { return m_ProgramID; }

private:
    ShaderFormProgram(MemLabelId label, int reserve, int stage, int32_t programID);
    ~ShaderFormProgram() override;

    struct CacheEntry
    {
        ShaderKeywordSet key;
        uint32_t hash;
        ShaderFormSubProgram* value;
    };
    bool CacheFind(const ShaderKeywordSet& key, uint32_t hash, ShaderFormSubProgram*& value) const;
    void CacheInsert(const ShaderKeywordSet& key, uint32_t hash, ShaderFormSubProgram* value);
    void CacheClear();
    bool IsFailed(const ShaderKeywordSet& keywords) const;
    ShaderFormSubProgram* FindBest(const ShaderKeywordSet& requested) const;

    std::vector<ShaderFormSubProgram*> m_SubPrograms;
    std::vector<ShaderKeywordSet> m_SubProgramKeywords;
    std::vector<ShaderKeywordSet> m_FailedKeywords;
    mutable ReadWriteSpinLock m_Lock;
    std::vector<CacheEntry> m_Cache;
    size_t m_CacheCount = 0;
    mutable ReadWriteSpinLock m_CacheLock;
    int32_t m_ProgramID;
    int m_Stage;
    bool m_HasVariants = false;
    bool m_UsesShadowKeywords = false;
};

uint32_t HashKeywordSet(const ShaderKeywordSet& keywords);

// Advances after anything that can change which variant a program or pass answers for a keyword
// set (cache changes, added or removed variants, failed keywords, programs attached or destroyed),
// or which pass a shader answers by index (a shader destroyed, parsed or given another form, its
// subshaders dropped), once the change is visible, so an answer remembered under an older value is
// not used again.
// Read per draw, so inline.
extern std::atomic<uint64_t> g_VariantChoiceEpoch;
inline uint64_t GetVariantChoiceEpoch()
{
    return g_VariantChoiceEpoch.load(std::memory_order_acquire);
}
void AdvanceVariantChoiceEpoch();
