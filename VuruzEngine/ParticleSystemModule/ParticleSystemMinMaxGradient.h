#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Gradient.h"

// ParticleSystem/MinMaxGradient: a colour setting, passed to the engine by reference.
struct VuruzEngine_ParticleSystem_MinMaxGradient
{
    int32_t m_Mode; // 0: one constant colour, m_ColorMax
    VuruzEngine_Gradient* m_GradientMin;
    VuruzEngine_Gradient* m_GradientMax;
    VuruzEngine_Color m_ColorMin;
    VuruzEngine_Color m_ColorMax;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ParticleSystem_MinMaxGradient);

constexpr int32_t kMinMaxGradientModeColor = 0;

// One constant colour; the unused minimum is opaque black.
void MinMaxGradient_ctor(VuruzEngine_ParticleSystem_MinMaxGradient* self, VuruzEngine_Color color);
VuruzEngine_ParticleSystem_MinMaxGradient MinMaxGradient_op_Implicit(VuruzEngine_Color color);
