#pragma once

// Every record of particle settings resets itself through ResetToDefaults, which its constructor
// calls; the component's reset calls it again.
class IParticleSystemProperties
{
public:
    virtual ~IParticleSystemProperties() = default;
    virtual void ResetToDefaults() = 0;

protected:
    IParticleSystemProperties() = default;
    IParticleSystemProperties(const IParticleSystemProperties&) = default;
    IParticleSystemProperties& operator=(const IParticleSystemProperties&) = default;
};
