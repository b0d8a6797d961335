#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class IParticleSystemModulePropertyBindings;
class ParticleSystem;
namespace Vuruz
{
class Type;
}

// One animatable setting: its text's hash (compared signed), who reads and writes it, the float or
// bool type record, and the index the module's bindings understand.
struct ParticlePropertyEntry
{
    int32_t hash;
    const IParticleSystemModulePropertyBindings* bindings;
    const Vuruz::Type* valueType;
    int32_t index;
};

// A module's animatable settings. Writers complete the system's jobs, render-side ones included,
// before they touch the module.
class IParticleSystemModulePropertyBindings
{
public:
    virtual ~IParticleSystemModulePropertyBindings() = default;
    // Appends one entry per setting text, the index being its position in the module's list.
    virtual void RegisterProperties(dynamic_array<ParticlePropertyEntry>& table) const = 0;
    // Bools read 0 or 1.
    virtual float GetFloatValue(ParticleSystem& system, int32_t index) const = 0;
    // A bool becomes true when |value| > 0.001.
    virtual void SetFloatValue(ParticleSystem& system, int32_t index, float value) const = 0;
};
