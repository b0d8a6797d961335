/*
 * Lets one bool of a behaviour be driven as a float, through its enabled getter and setter.
 */
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include <cstring>
#include "Runtime/Mono/MonoBehaviour.h"

bool MonoBehaviourPropertyBinding::CanBind(const char* attribute, bool flag)
{
    return !flag && attribute != nullptr && std::strcmp(attribute, "m_Enabled") == 0;
}

float MonoBehaviourPropertyBinding::GetValue(const MonoBehaviour& behaviour)
{
    return behaviour.GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetValue(MonoBehaviour& behaviour, float value)
{
    // NaN fails both comparisons, so it disables the behaviour.
    behaviour.SetEnabled(value < -0.001f || value > 0.001f);
}
