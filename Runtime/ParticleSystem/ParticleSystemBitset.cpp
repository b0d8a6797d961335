/*
 * Manages the word storage behind a growable bit array with one bit per particle slot. Resizing
 * builds a new block, carries over the bits that survive, gives added bits the fill value and then
 * releases the old block. It ends by clearing the bits past the count in the last word, so whole
 * words can be read without masking.
 */
#include "Runtime/ParticleSystem/ParticleSystemBitset.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

void ParticleSystemBitset::Free()
{
    if (m_Words != nullptr)
        VZ_FREE(m_Label, m_Words);
    m_Words = nullptr;
    m_BitCount = 0;
    m_WordCount = 0;
}

void ParticleSystemBitset::ClearAll()
{
    if (m_Words != nullptr)
        std::memset(m_Words, 0, m_WordCount * sizeof(uint32_t));
}

void ParticleSystemBitset::Resize(size_t bitCount, bool fill)
{
    if (bitCount == m_BitCount)
        return;
    if (bitCount == 0)
    {
        Free();
        return;
    }
    // Rounds up to whole words: 40 bits need 2 words, 70 need 3.
    const size_t wordCount = (bitCount + 31) / 32;
    uint32_t* words = static_cast<uint32_t*>(VZ_MALLOC_ALIGNED(m_Label, wordCount * sizeof(uint32_t), 4));
    const uint32_t fillWord = fill ? ~0u : 0u;
    if (bitCount < m_BitCount)
    {
        std::memcpy(words, m_Words, wordCount * sizeof(uint32_t));
    }
    else
    {
        if (m_WordCount != 0)
            std::memcpy(words, m_Words, m_WordCount * sizeof(uint32_t));
        std::fill(words + m_WordCount, words + wordCount, fillWord);
        const size_t used = m_BitCount & 31;
        // The old last word may be partly used, and its spare bits are clear, so they need the
        // fill as well. Growing 40 bits to 70 with fill keeps the low 8 bits of word 1, sets its
        // upper 24 and fills word 2; the tail mask then leaves 6 bits there.
        if (m_WordCount != 0 && used != 0)
        {
            const uint32_t oldBits = (1u << used) - 1u;
            uint32_t& last = words[m_WordCount - 1];
            last = (last & oldBits) | (fillWord & ~oldBits);
        }
    }
    if (m_Words != nullptr)
        VZ_FREE(m_Label, m_Words);
    m_Words = words;
    m_BitCount = bitCount;
    m_WordCount = wordCount;
    const size_t tail = bitCount & 31;
    if (tail != 0)
        m_Words[wordCount - 1] &= (1u << tail) - 1u;
}
