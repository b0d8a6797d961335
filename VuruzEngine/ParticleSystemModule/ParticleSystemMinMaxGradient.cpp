/*
 * Builds a gradient setting that stands for one constant colour and registers the managed value
 * type. The implicit conversion runs the constructor on a local and returns it, which lets the
 * particle system's colour setter accept a plain colour.
 */
#include "VuruzEngine/ParticleSystemModule/ParticleSystemMinMaxGradient.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystem.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystemModuleImage.h"

// Writes all five fields, so it can run on uninitialized memory. Red as input gives mode 0, null
// gradients, an opaque black minimum and red as the maximum.
void MinMaxGradient_ctor(VuruzEngine_ParticleSystem_MinMaxGradient* self, VuruzEngine_Color color)
{
    self->m_Mode = kMinMaxGradientModeColor;
    self->m_GradientMin = nullptr;
    self->m_GradientMax = nullptr;
    self->m_ColorMin = VuruzEngine_Color{0.0f, 0.0f, 0.0f, 1.0f};
    self->m_ColorMax = color;
}

VuruzEngine_ParticleSystem_MinMaxGradient MinMaxGradient_op_Implicit(VuruzEngine_Color color)
{
    // Left uninitialized on purpose of the next call, which assigns every field.
    VuruzEngine_ParticleSystem_MinMaxGradient gradient;
    MinMaxGradient_ctor(&gradient, color);
    return gradient;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_ParticleSystem_MinMaxGradient, VUZ_PARTICLE_SYSTEM_MODULE_IMAGE, "", "MinMaxGradient",
                       kTypeAttrNestedPublic | kTypeAttrSequentialLayout)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_ParticleSystem));
    // The mode is registered as a plain 32-bit integer, matching the native field, and the entries
    // keep the struct's member order.
    VO2ROD_FIELD(m_Mode, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_GradientMin, "VuruzEngine.Gradient", kFieldAttrPrivate);
    VO2ROD_FIELD(m_GradientMax, "VuruzEngine.Gradient", kFieldAttrPrivate);
    VO2ROD_FIELD(m_ColorMin, "VuruzEngine.Color", kFieldAttrPrivate);
    VO2ROD_FIELD(m_ColorMax, "VuruzEngine.Color", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", MinMaxGradient_ctor, "System.Void", "VuruzEngine.Color",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    // op_Implicit is the standard metadata name for an implicit conversion; it is static, so the
    // colour is its only argument.
    VO2ROD_METHOD("op_Implicit", MinMaxGradient_op_Implicit, "VuruzEngine.ParticleSystem/MinMaxGradient",
                  "VuruzEngine.Color", kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
