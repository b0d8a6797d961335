#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include <algorithm>
#include <cmath>
#include "Runtime/ParticleSystem/ParticleSystemState.h"

EmissionModule::EmissionModule(MemLabelId label) : m_Data(label)
{
    ResetToDefaults();
}

void EmissionModule::ResetToDefaults()
{
    enabled = true;
    m_Data.ResetToDefaults();
}

uint64_t EmissionModule::CountOverTime(const ParticleSystemEmissionData& data, ParticleSystemEmissionState& state,
                                       float t0, float t1, float duration, uint64_t& rateCount)
{
    state.random.Get();
    const float length = t1 >= t0 ? t1 - t0 : (duration - t0) + t1;
    const float amount = std::max(data.rateOverTime.GetScalar(), 0.0f) * length;
    const float total = state.fractionalCarry + amount;
    const float whole = std::floor(total);
    state.fractionalCarry = total - whole;
    state.lastSpacing = amount > 0.0f ? 1.0f / amount : 0.0f;
    rateCount = static_cast<uint64_t>(whole);
    return rateCount;
}

uint64_t EmissionModule::EvaluateBurstCount(const ParticleSystemEmissionBurst& burst, Rand& random)
{
    if (burst.probability < 1.0f && RandomUnitFromWord(random.Get()) > burst.probability)
        return 0;
    const MinMaxCurve& count = burst.countCurve;
    if (count.GetMode() == kMinMaxCurveTwoScalars)
    {
        const float low = std::min(count.GetMinScalar(), count.GetScalar());
        const float high = std::max(count.GetMinScalar(), count.GetScalar());
        const float r = RandomUnitFromWord(random.Get());
        return static_cast<uint64_t>(std::max(std::floor(low + r * (high - low + 1.0f)), 0.0f));
    }
    return static_cast<uint64_t>(std::max(count.GetScalar(), 0.0f));
}
