#pragma once

// What the rest of the engine reaches of the particle system module, published through
// SetIParticleSystem while the module is loaded.
class IParticleSystem
{
public:
    virtual ~IParticleSystem() = default;
};
