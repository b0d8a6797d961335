/*
 * Works out how many particles to emit for a time window, from a rate over time, a rate over
 * distance and a list of bursts. EmitOverTime adds the rate's amount and the bursts of the window;
 * EmitOverDistance handles movement. Fractions of a particle are carried between calls in the
 * emission state, which also holds the random generator, so the order and number of draws affect
 * later results. CheckConsistency keeps burst times and intervals in the ranges that EmitBursts
 * relies on.
 */
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
// A burst count as a whole number of particles: toward zero, saturating, so counts of 2^31 and
// more neither wrap nor turn negative.
uint64_t WholeCount(float value, float limit = 4294967296.0f)
{
    // Written as a negated test so that NaN gives 0 too, along with zero and negative values.
    if (!(value > 0.0f))
        return 0;
    if (value >= limit)
        return static_cast<uint64_t>(limit) - 1;
    return static_cast<uint64_t>(value);
}

// The fraction carried on, the whole particles taken out.
uint64_t TakeWholeParticles(ParticleSystemEmissionState& acc, float amount)
{
    // A carry of 0.75 plus an amount of 1.5 makes 2.25: 2 particles come out and 0.25 stays for
    // the next call.
    acc.fractionalCarry += amount;
    const uint64_t whole = WholeCount(acc.fractionalCarry, 9.2233720e18f);
    acc.fractionalCarry -= static_cast<float>(whole);
    // Tiny amounts get 1 instead of a huge or infinite inverse.
    acc.inverseAmount = amount < 0.0001f ? 1.0f : 1.0f / amount;
    return whole;
}
} // namespace

EmissionModule::EmissionModule(MemLabelId label) : m_Data(label)
{
    ResetToDefaults();
}

void EmissionModule::ResetToDefaults()
{
    enabled = true;
    m_Data.ResetToDefaults();
}

void EmissionModule::CheckConsistency(float length)
{
    for (ParticleSystemEmissionBurst& burst : m_Data.m_Bursts)
    {
        burst.time = std::min(std::max(burst.time, 0.0f), length);
        // EmitBursts divides by the interval, so it must not be zero.
        burst.repeatInterval = std::max(burst.repeatInterval, 0.01f);
    }
}

uint64_t EmissionModule::EmitOverTime(ParticleSystemEmissionState& acc, uint64_t& rateCount,
                                      const ParticleSystemEmissionData& data, float from, float to, float length)
{
    // Drawn whatever the rate, so the sequence does not depend on it.
    const float r = acc.random.GetFloat();
    const float f = std::max(from, 0.0f);
    const float e = std::max(to, 0.0f);
    const MinMaxCurve& rate = data.rateOverTime;
    float amount = 0.0f;
    if (rate.GetScalar() > 0.0f)
    {
        // The rate at the end of each stretch, not integrated over it.
        const float atEnd = std::max(rate.Evaluate(e / length, r), 0.0f);
        // An end before the start means the window wrapped round the loop. With length 5, a window
        // from 4.8 to 0.3 and a steady rate of 10, the amount is 0.3 * 10 + 0.2 * 10 = 5.
        if (e < f)
            amount = e * atEnd + (length - f) * std::max(rate.Evaluate(1.0f, r), 0.0f);
        else
            amount = (e - f) * atEnd;
    }
    uint64_t bursts;
    if (e < f)
    {
        bursts = EmitBursts(acc, data, true, length, 0.0f, e);
        // The window test leaves out its end, so the small extra lets a burst placed exactly at
        // length fire.
        bursts += EmitBursts(acc, data, false, length, f, length + 0.0001f);
    }
    else
        bursts = EmitBursts(acc, data, true, length, f, e);
    // rateCount gets the particles of the rate alone, while the return value includes the bursts.
    rateCount = TakeWholeParticles(acc, amount);
    return rateCount + bursts;
}

uint64_t EmissionModule::EmitBursts(ParticleSystemEmissionState& acc, const ParticleSystemEmissionData& data,
                                    bool repeats, float length, float start, float end)
{
    const float u = end / length;
    uint64_t sum = 0;
    for (int32_t i = 0; i < data.m_BurstCount; ++i)
    {
        const ParticleSystemEmissionBurst& b = data.m_Bursts[i];
        bool fires = start <= b.time && b.time < end;
        if (!fires && repeats && b.cycleCount != 1 && b.time < start)
        {
            // Counts the intervals passed since the first shot. With time 1 and interval 0.5, a
            // window from 1.9 to 2.1 goes from 1.8 to 2.2, crosses 2 and fires. A cycle count of 0
            // never runs out; a count of 3 is exhausted once k0 reaches 2.
            const float k0 = (start - b.time) / b.repeatInterval;
            const bool exhausted = b.cycleCount != 0 && k0 >= static_cast<float>(b.cycleCount - 1);
            // At most once per call, however many boundaries the window covers.
            fires = !exhausted && static_cast<int32_t>((end - b.time) / b.repeatInterval) > static_cast<int32_t>(k0);
        }
        if (fires)
            sum += EvaluateBurstCount(acc, b, u);
    }
    return sum;
}

uint32_t EmissionModule::EvaluateBurstCount(ParticleSystemEmissionState& acc, const ParticleSystemEmissionBurst& burst,
                                            float u)
{
    // Probabilities of 0, and of 1 or more, are settled without a draw. In between, the draw for
    // the chance comes before any draw for the count.
    if (burst.probability == 0.0f)
        return 0;
    if (burst.probability < 1.0f && burst.probability <= acc.random.GetFloat())
        return 0;
    const MinMaxCurve& count = burst.countCurve;
    switch (count.GetMode())
    {
    case kMinMaxCurveTwoScalars:
    {
        // The integer range rule widened to 64 bits: bounds of 2^31 and more draw without wrapping,
        // and in the int range it gives what RandomRange gives.
        const uint64_t low = WholeCount(std::min(count.GetMinScalar(), count.GetScalar()));
        // The added 1 makes the upper bound inclusive and keeps the divisor above zero: bounds 2
        // and 5 give 2 + draw % 4, which is 2 to 5.
        const uint64_t high = WholeCount(std::max(count.GetMinScalar(), count.GetScalar())) + 1;
        return static_cast<uint32_t>(low + acc.random.Get() % (high - low));
    }
    case kMinMaxCurveScalar:
        return static_cast<uint32_t>(WholeCount(count.GetScalar()));
    default:
    {
        const float v = acc.random.GetFloat();
        return static_cast<uint32_t>(WholeCount(count.Evaluate(u, v)));
    }
    }
}

uint64_t EmissionModule::EmitOverDistance(ParticleSystemEmissionState& acc, const ParticleSystemEmissionData& data,
                                          const Vector3f& velocity, float t, float dt, float length)
{
    const MinMaxCurve& rate = data.rateOverDistance;
    // Leaves before the draw and without touching the carry, unlike EmitOverTime, which draws at
    // any rate.
    if (rate.GetScalar() == 0.0f)
        return 0;
    const float r = acc.random.GetFloat();
    const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
    // dt * speed is the distance covered, so a rate of 2 at speed 3 over 0.5 seconds gives 3
    // particles. Negative rates count as zero.
    const float amount = std::max(rate.Evaluate(t / length, r), 0.0f) * dt * speed;
    return TakeWholeParticles(acc, amount);
}
