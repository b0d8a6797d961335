#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"

// One bit per particle slot; bits above the bit count in the last word stay clear.
class ParticleSystemBitset
{
public:
    explicit ParticleSystemBitset(MemLabelId label) : m_Label(label), m_Words(nullptr), m_BitCount(0), m_WordCount(0) {}
    ~ParticleSystemBitset() { Free(); }
    ParticleSystemBitset(const ParticleSystemBitset&) = delete;
    ParticleSystemBitset& operator=(const ParticleSystemBitset&) = delete;

    // New bits take fill; 0 bits frees the words.
    void Resize(size_t bitCount, bool fill);
    void Free();
    void ClearAll();

    bool Get(size_t i) const { return (m_Words[i >> 5] >> (i & 31)) & 1u; }
    void Set(size_t i, bool value)
    {
        const uint32_t mask = 1u << (i & 31);
        if (value)
            m_Words[i >> 5] |= mask;
        else
            m_Words[i >> 5] &= ~mask;
    }

    size_t GetBitCount() const { return m_BitCount; }
    size_t GetWordCount() const { return m_WordCount; }
    const uint32_t* GetWords() const { return m_Words; }

private:
    MemLabelId m_Label;
    uint32_t* m_Words;
    size_t m_BitCount;
    size_t m_WordCount;
};
