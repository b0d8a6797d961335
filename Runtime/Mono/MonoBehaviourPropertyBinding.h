#pragma once

class MonoBehaviour;

// The animated "m_Enabled" of a behaviour, bound as a float property: the animation module registers
// it for the MonoBehaviour type when it is present.
class MonoBehaviourPropertyBinding
{
public:
    // Only "m_Enabled", compared byte for byte; a request with the flag set is not bound.
    static bool CanBind(const char* attribute, bool flag);
    // 1 when enabled, else 0.
    static float GetValue(const MonoBehaviour& behaviour);
    // Values within 0.001 of zero disable the behaviour; anything else enables it.
    static void SetValue(MonoBehaviour& behaviour, float value);
};
