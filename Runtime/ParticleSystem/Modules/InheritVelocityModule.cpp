#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"

InheritVelocityModule::InheritVelocityModule(MemLabelId label) : m_Curve(label)
{
    m_Curve.Reset(kMinMaxCurveScalar, 1.0f);
    ResetToDefaults();
}

void InheritVelocityModule::ResetToDefaults()
{
    enabled = false;
    m_Mode = 0;
    m_Curve.Reset(kMinMaxCurveScalar, 0.0f);
}
