#pragma once
#include <cstdint>

// For tables filled in runs of neighbouring keys (the local ids of a file, the IDs given out one
// after another): neighbours share a block of 32 buckets, and only the block is scattered, so a bulk
// load, or a walk in key order, touches one page per block instead of one per entry. The table keeps
// the low two bits of the word for itself: the run offset sits above them.
struct RunBlockHash
{
    static constexpr uint32_t kRunBits = 5;
    static uint32_t Combine(uint64_t key)
    {
        uint64_t h = (key >> kRunBits) * 0x9E3779B97F4A7C15ull;
        h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
        const uint32_t block = static_cast<uint32_t>(h >> 32) << (kRunBits + 2);
        return block | (static_cast<uint32_t>(key & ((1u << kRunBits) - 1)) << 2);
    }
};

// Instance IDs step by 2: the step is folded away so that neighbours fill neighbouring buckets.
struct InstanceIDHash
{
    uint32_t operator()(int32_t instanceID) const
    {
        const uint32_t id = static_cast<uint32_t>(instanceID);
        return RunBlockHash::Combine((id >> 1) | (static_cast<uint64_t>(id & 1u) << 32));
    }
};
