/*
 * Sets the starting state of a swept shape parameter and limits its magnitude. Whether there is a
 * magnitude is fixed at construction, and ClampValue does nothing for a parameter without one.
 */
#include "Runtime/ParticleSystem/MultiModeParameter.h"
#include <algorithm>

MultiModeParameter::MultiModeParameter(bool hasValue, MemLabelId label)
    : value(0.0f), mode(kMultiModeRandom), spread(0.0f), speed(label), m_HasValue(hasValue)
{
    speed.Reset(kMinMaxCurveScalar, 1.0f);
}

void MultiModeParameter::Reset(float initialValue)
{
    value = initialValue;
    mode = kMultiModeRandom;
    spread = 0.0f;
    speed.Reset(kMinMaxCurveScalar, 1.0f);
}

void MultiModeParameter::ClampValue(float minimum, float maximum)
{
    if (m_HasValue)
        value = std::min(std::max(value, minimum), maximum);
}
