/*
 * Maps keyword indices to bit positions so that merging, comparing and counting work on whole
 * words instead of on names. The indices come from the process-wide registry and follow
 * registration order, so the raw words carry meaning only within the running process; the text
 * functions at the end are the form that does not depend on that order.
 */
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Utilities/CoreString.h"

enum
{
    // Has to stay equal to the 4 * 64 bits of m_Bits.
    kMaxShaderKeywords = 256
};

// 256 keyword indices as four 64-bit words; a plain value that never allocates.
class ShaderKeywordSet
{
public:
    void Enable(int index) { m_Bits[Word(index)] |= Bit(index); }
    void Disable(int index) { m_Bits[Word(index)] &= ~Bit(index); }
    bool IsEnabled(int index) const { return (m_Bits[Word(index)] & Bit(index)) != 0; }
    void Clear() { m_Bits[0] = m_Bits[1] = m_Bits[2] = m_Bits[3] = 0; }
    bool IsEmpty() const { return (m_Bits[0] | m_Bits[1] | m_Bits[2] | m_Bits[3]) == 0; }
    void Union(const ShaderKeywordSet& other)
    {
        for (int i = 0; i < 4; ++i)
            m_Bits[i] |= other.m_Bits[i];
    }
    int Count() const
    {
        return __builtin_popcountll(m_Bits[0]) + __builtin_popcountll(m_Bits[1]) + __builtin_popcountll(m_Bits[2]) +
               __builtin_popcountll(m_Bits[3]);
    }
    bool operator==(const ShaderKeywordSet& other) const
    {
        return m_Bits[0] == other.m_Bits[0] && m_Bits[1] == other.m_Bits[1] && m_Bits[2] == other.m_Bits[2] &&
               m_Bits[3] == other.m_Bits[3];
    }
    bool operator!=(const ShaderKeywordSet& other) const { return !(*this == other); }

    // Calls visit(index) for every enabled index, ascending.
    template <typename Visitor>
    void ForEach(Visitor visit) const
    {
        // Each word is copied before the walk; bits & (bits - 1) drops the lowest set bit, so the
        // loop runs once per enabled keyword. Bit 6 of word 1 is visited as 70.
        for (int word = 0; word < 4; ++word)
            for (uint64_t bits = m_Bits[word]; bits != 0; bits &= bits - 1)
                visit(word * 64 + __builtin_ctzll(bits));
    }

    const uint64_t* GetWords() const { return m_Bits; }
    uint64_t* GetWordsForUpdate() { return m_Bits; }

private:
    // Index 70 lands in word 1 (70 >> 6), bit 6 (70 & 63). The mask keeps the word inside the
    // array.
    static int Word(int index) { return (index >> 6) & 3; }
    static uint64_t Bit(int index) { return uint64_t(1) << (index & 63); }

    uint64_t m_Bits[4] = {0, 0, 0, 0};
};
static_assert(sizeof(ShaderKeywordSet) == 32, "four words");

// Keyword text: names sorted by bytes, joined by single spaces.
void KeywordSetFromString(const core::string& text, ShaderKeywordSet& out);
void KeywordSetToNames(const ShaderKeywordSet& set, std::vector<core::string>& out);
void KeywordSetToString(const ShaderKeywordSet& set, core::string& out);
void KeywordNamesToString(const std::vector<core::string>& names, core::string& out);
