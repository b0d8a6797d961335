#pragma once
#include <cstdint>
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/ParticleSystem/IParticleSystemModulePropertyBindings.h"
#include "Runtime/Utilities/DynamicArray.h"

class ParticleModulePropertyBindings;

// Lets animation clips drive particle settings named by text ("ColorModule.enabled",
// "InitialModule.startSize.scalar"): a curve's attribute is the text's CRC-32, looked up in a table
// sorted by hash. Built once at the particle class's start-up, read-only afterwards; main thread.
class ParticleSystemPropertyBinding : public IAnimationBinding
{
public:
    static constexpr int32_t kBindingKind = 27;

    ParticleSystemPropertyBinding();
    ~ParticleSystemPropertyBinding() override;
    ParticleSystemPropertyBinding(const ParticleSystemPropertyBinding&) = delete;
    ParticleSystemPropertyBinding& operator=(const ParticleSystemPropertyBinding&) = delete;

    float GetFloatValue(const BoundCurve& bound) const override;
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    void SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const override;
    int32_t GetPPtrValue(const BoundCurve& bound) const override;
    // Stores the hash whether or not a setting has it; true when one does.
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, animcore::GenericBinding& out) const override;
    const Vuruz::Type* BindValue(Object& target, const animcore::GenericBinding& binding,
                                 BoundCurve& bound) const override;

    // The first entry of that hash after sorting, or null: the lower bound of the hash, found among
    // the few entries of its bucket (the high bits of the hash in signed order), then an equality test.
    const ParticlePropertyEntry* Find(int32_t hash) const
    {
        const uint32_t bucket = BucketOf(hash);
        const uint32_t first = m_BucketStart[bucket];
        const uint32_t end = m_BucketStart[bucket + 1];
        const int32_t* hashes = m_Hashes.data();
        // A fixed number of steps, each adding one when the entry is in the bucket and below the
        // hash: no branch depends on the key. The hash array is padded for the reads past the end.
        uint32_t index = first;
        for (uint32_t step = 0; step < m_BucketScan; ++step)
            index += static_cast<uint32_t>(first + step < end) & static_cast<uint32_t>(hashes[first + step] < hash);
        return index < end && hashes[index] == hash ? &m_Entries[index] : nullptr;
    }
    size_t GetEntryCount() const { return m_Entries.size(); }
    const ParticlePropertyEntry& GetEntry(size_t i) const { return m_Entries[i]; }
    static int32_t HashText(const char* text, size_t length);

private:
    static constexpr int kBucketBits = 12;
    static uint32_t BucketOf(int32_t hash)
    {
        // Flipping the sign bit turns signed order into unsigned order.
        return (static_cast<uint32_t>(hash) ^ 0x80000000u) >> (32 - kBucketBits);
    }

    dynamic_array<ParticlePropertyEntry> m_Entries;
    // The entries' hashes alone, so the search reads one small contiguous array; padded past the end.
    dynamic_array<int32_t> m_Hashes;
    // Bucket b holds entries m_BucketStart[b] to m_BucketStart[b + 1] - 1.
    uint16_t m_BucketStart[(1 << kBucketBits) + 1];
    // The most entries one bucket holds.
    uint32_t m_BucketScan;
    dynamic_array<ParticleModulePropertyBindings*> m_Modules;
};

// Made and registered with animation for the particle system class when the animation module is
// present; null otherwise and after the class's clean-up.
void CreateParticleSystemPropertyBinding();
void DestroyParticleSystemPropertyBinding();
ParticleSystemPropertyBinding* GetParticleSystemPropertyBinding();
