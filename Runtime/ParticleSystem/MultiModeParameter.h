#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"

enum MultiModeParameterMode : int32_t
{
    kMultiModeRandom = 0,
    kMultiModeLoop = 1,
    kMultiModePingPong = 2,
    kMultiModeBurstSpread = 3,
};

// A shape parameter swept by its mode: value is its magnitude, speed the rate of its phase. Only a
// parameter made with a value stores one (radius and arc do, the mesh spawn does not).
class MultiModeParameter
{
public:
    MultiModeParameter(bool hasValue, MemLabelId label);

    // value 1, random mode, no spread, speed constant 1.
    void Reset(float initialValue);
    bool HasValue() const { return m_HasValue; }
    // The owner's keeping rule for value; mode and spread are kept by the transfer itself.
    void ClampValue(float minimum, float maximum);

    static const char* GetTypeString() { return "MultiModeParameter"; }
    // Defined in MultiModeParameterTransfer.h.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    float value;
    int32_t mode;
    float spread;
    MinMaxCurve speed;

private:
    bool m_HasValue;
};
