#pragma once
#include <algorithm>
#include <cstddef>
#include <limits>
#include <type_traits>
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/ParticleSystemEmissionData.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

namespace emission_transfer
{
// The burst slots as the list the stored form holds, borrowing the slots themselves. A stored list
// longer than the slots reads its extra elements one by one into a scratch burst, so the stream
// stays in step and nothing is kept of them.
class BurstSlotList
{
public:
    typedef ParticleSystemEmissionBurst value_type;

    class iterator
    {
    public:
        iterator(BurstSlotList* list, size_t index) : m_List(list), m_Index(index) {}
        ParticleSystemEmissionBurst& operator*() const { return m_List->At(m_Index); }
        ParticleSystemEmissionBurst* operator->() const { return &m_List->At(m_Index); }
        iterator& operator++()
        {
            ++m_Index;
            return *this;
        }
        bool operator==(const iterator& other) const { return m_Index == other.m_Index; }
        bool operator!=(const iterator& other) const { return m_Index != other.m_Index; }

    private:
        BurstSlotList* m_List;
        size_t m_Index;
    };

    BurstSlotList(ParticleSystemEmissionBurst* slots, size_t size, MemLabelId label)
        : m_Slots(slots), m_Size(size), m_Scratch(label)
    {
    }

    size_t size() const { return m_Size; }
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, m_Size); }
    // Slots past the stored length are cleared.
    void resize(size_t count, bool = false)
    {
        for (size_t i = count; i < size_t(ParticleSystemEmissionData::kMaxBurstCount); ++i)
            m_Slots[i].MakeBlank();
        m_Size = count;
    }
    ParticleSystemEmissionBurst& At(size_t index)
    {
        return index < size_t(ParticleSystemEmissionData::kMaxBurstCount) ? m_Slots[index] : m_Scratch;
    }

private:
    ParticleSystemEmissionBurst* m_Slots;
    size_t m_Size;
    ParticleSystemEmissionBurst m_Scratch;
};

inline void ResizeForRead(BurstSlotList& list, size_t count)
{
    list.resize(count);
}

// The rates and, before version 3, the first four bursts of old data.
void ConvertOldEmission(ParticleSystemEmissionData& data, ConvertingReadTransfer& transfer);
void ConvertOldBurst(ParticleSystemEmissionBurst& burst, ConvertingReadTransfer& transfer);
} // namespace emission_transfer

template <> struct SerializeTraits<emission_transfer::BurstSlotList>
{
    static const char* GetTypeString() { return "vector"; }
    template <class TransferFunction>
    static void Transfer(emission_transfer::BurstSlotList& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
    }
};

// The clamps run after each field in every kind, so a write stores the held value and keeps the
// clamped one in memory.
template <class TransferFunction> void ParticleSystemEmissionBurst::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(time, "time");
    time = std::max(time, 0.0f);
    transfer.Transfer(countCurve, "countCurve");
    countCurve.ClampScalars(0.0f, std::numeric_limits<float>::infinity());
    transfer.Transfer(cycleCount, "cycleCount");
    cycleCount = std::max(cycleCount, 0);
    transfer.Transfer(repeatInterval, "repeatInterval");
    repeatInterval = std::max(repeatInterval, 0.0001f);
    transfer.Transfer(probability, "probability");
    probability = std::min(std::max(probability, 0.0f), 1.0f);
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        if (transfer.IsVersionAtMost(1))
            emission_transfer::ConvertOldBurst(*this, transfer);
}

template <class TransferFunction> void ParticleSystemEmissionData::Transfer(TransferFunction& transfer)
{
    constexpr bool kConverting = std::is_same<TransferFunction, ConvertingReadTransfer>::value;
    bool oldRates = false;
    if constexpr (kConverting)
        oldRates = transfer.IsVersionAtMost(2);
    if (!oldRates)
    {
        transfer.Transfer(rateOverTime, "rateOverTime");
        rateOverTime.ClampScalars(0.0f, 10000000.0f);
        transfer.Transfer(rateOverDistance, "rateOverDistance");
        rateOverDistance.ClampScalars(0.0f, 10000000.0f);
    }
    transfer.Transfer(m_BurstCount, "m_BurstCount");
    m_BurstCount = std::min(std::max(m_BurstCount, 0), kMaxBurstCount);
    transfer.Align();
    // Readers see all the slots and size the list to what is stored; the others only those in use.
    const size_t shown = IsReadingTransfer<TransferFunction>::value ? size_t(kMaxBurstCount) : size_t(m_BurstCount);
    emission_transfer::BurstSlotList list(m_Bursts, shown, rateOverTime.GetMemoryLabel());
    transfer.Transfer(list, "m_Bursts");
    transfer.Align();
    if constexpr (!IsReadingTransfer<TransferFunction>::value)
        list.resize(size_t(m_BurstCount));
    if constexpr (kConverting)
        emission_transfer::ConvertOldEmission(*this, transfer);
}
