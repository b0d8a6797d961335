#pragma once
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"

// n particles spread over positions, velocities, ages and seeds, with the optional arrays the motion
// and colour modules read, and exactly the room module loops need: three past the last particle.
inline void FillMovingParticles(ParticleStorage& p, size_t n, uint32_t state = 12345u)
{
    p.reserve(n + 3);
    p.enableEmitterVelocity();
    p.enable3DRotation();
    p.enableNoiseSum();
    p.enableNoiseImpulse();
    p.resize(n);
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (size_t i = 0; i < n; ++i)
    {
        for (int c = 0; c < 3; ++c)
        {
            p.position[c][i] = (next() - 0.5f) * 60.0f;
            p.velocity[c][i] = (next() - 0.5f) * 12.0f;
            p.animatedVelocity[c][i] = (next() - 0.5f) * 2.0f;
            p.emitterVelocity[c][i] = (next() - 0.5f) * 8.0f;
            p.rotation[c][i] = next();
            p.noiseSum[c][i] = next();
            p.noiseImpulse[c][i] = 0.0f;
        }
        p.agePercent[i] = next() * 100.0f;
        p.invStartLifetime[i] = 0.5f;
        p.randomSeed[i] = state;
        p.color[i] = ColorRGBA32(uint8_t(state >> 24), uint8_t(state >> 16), uint8_t(state >> 8), uint8_t(state));
    }
}

// Forms 0-4 of a curve: a constant, two constants, a polynomial curve, two of them, and two keyframe
// curves too long for the polynomial form.
inline void MakeCurveForm(MinMaxCurve& curve, int form, float scale)
{
    const uint16_t modes[] = {kMinMaxCurveScalar, kMinMaxCurveTwoScalars, kMinMaxCurveCurve, kMinMaxCurveTwoCurves,
                              kMinMaxCurveTwoCurves};
    curve.Reset(modes[form], 2.0f * scale);
    if (form == 1)
        curve.SetMinScalar(-0.5f * scale);
    if (form >= 3)
    {
        const Keyframe low[] = {Keyframe(0.0f, 0.3f), Keyframe(1.0f, -0.4f)};
        curve.GetOrCreateMinCurve().AssignKeys(low, low + 2);
        curve.GetOrCreateMinCurve().InvalidateCache();
    }
    if (form == 4)
    {
        const Keyframe high[] = {Keyframe(0.0f, 0.1f), Keyframe(0.3f, 0.9f), Keyframe(0.6f, -0.4f), Keyframe(1.0f, 1.0f)};
        curve.GetOrCreateMaxCurve().AssignKeys(high, high + 4);
        curve.GetOrCreateMaxCurve().InvalidateCache();
    }
    curve.SetPolynomialValid(curve.BuildCurves());
}

template <class Array> std::vector<uint32_t> ArrayBits(const Array& a, size_t count)
{
    std::vector<uint32_t> bits(count);
    std::memcpy(bits.data(), a.data(), count * 4);
    return bits;
}
