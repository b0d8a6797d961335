#pragma once
#include "Runtime/ParticleSystem/IParticleSystemProperties.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

// Base of the 22 modules. Turning a module off only clears enabled: its settings stay allocated.
class ParticleSystemModule : public IParticleSystemProperties
{
public:
    ParticleSystemModule(const ParticleSystemModule&) = delete;
    ParticleSystemModule& operator=(const ParticleSystemModule&) = delete;

    bool GetEnabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

    // Every stored module record begins with this; the modules append their own fields.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }

protected:
    ParticleSystemModule() : enabled(false) {}

    bool enabled;
};
