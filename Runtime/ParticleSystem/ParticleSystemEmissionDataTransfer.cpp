/*
 * Brings older stored emission settings into the current form. Both functions run after the
 * current fields have been transferred, and overwrite what those left behind.
 */
#include "Runtime/ParticleSystem/ParticleSystemEmissionDataTransfer.h"
#include <string>

namespace emission_transfer
{
namespace
{
// A count stored as two integers: one value when they agree, else a pick between them.
void SetCount(MinMaxCurve& curve, float low, float high)
{
    // Counts of 10 and 10 give the constant 10; 10 and 20 give a pick with 20 as the upper scalar
    // and 10 as the lower.
    if (low == high)
        curve.Reset(kMinMaxCurveScalar, low);
    else
    {
        curve.Reset(kMinMaxCurveTwoScalars, high);
        curve.SetMinScalar(low);
    }
}
} // namespace

void ConvertOldEmission(ParticleSystemEmissionData& data, ConvertingReadTransfer& transfer)
{
    if (transfer.IsVersionAtMost(2))
    {
        int32_t type = 0;
        transfer.Transfer(type, "m_Type");
        MinMaxCurve rate(data.rateOverTime.GetMemoryLabel());
        rate.Reset(kMinMaxCurveScalar, 0.0f);
        transfer.Transfer(rate, "rate");
        rate.ClampScalars(0.0f, 10000000.0f);
        // Old data held one rate and a type saying what it ran over. The chosen curve takes it and
        // the other must become zero, or both would emit.
        MinMaxCurve& kept = type != 0 ? data.rateOverDistance : data.rateOverTime;
        MinMaxCurve& zeroed = type != 0 ? data.rateOverTime : data.rateOverDistance;
        kept = rate;
        zeroed.Reset(kMinMaxCurveScalar, 0.0f);
        if (type != 0)
            data.m_BurstCount = 0;
    }
    if (transfer.IsVersionAtMost(3))
        for (int i = 0; i < 4; ++i)
        {
            ParticleSystemEmissionBurst& burst = data.m_Bursts[i];
            const std::string index = std::to_string(i);
            int32_t count = 0, countMax = 0;
            transfer.Transfer(count, ("cnt" + index).c_str());
            transfer.Transfer(countMax, ("cntmax" + index).c_str());
            SetCount(burst.countCurve, static_cast<float>(count), static_cast<float>(countMax));
            transfer.Transfer(burst.time, ("time" + index).c_str());
            burst.time = std::max(burst.time, 0.0f);
        }
    // The block above has also run for this data. Were countMax left at 0, a count of 30 would now
    // be a pick between 30 and 0, so this must come second to make it 30 again.
    if (transfer.IsVersionAtMost(1))
        for (int i = 0; i < 4; ++i)
        {
            int32_t count = 0;
            transfer.Transfer(count, ("cnt" + std::to_string(i)).c_str());
            data.m_Bursts[i].countCurve.Reset(kMinMaxCurveScalar, static_cast<float>(count));
        }
}

void ConvertOldBurst(ParticleSystemEmissionBurst& burst, ConvertingReadTransfer& transfer)
{
    uint32_t minCount = 0, maxCount = 0;
    transfer.Transfer(minCount, "minCount");
    transfer.Transfer(maxCount, "maxCount");
    SetCount(burst.countCurve, static_cast<float>(minCount), static_cast<float>(maxCount));
}
} // namespace emission_transfer
