#pragma once

// What the rest of the engine reaches of the particle system module, published through
// SetIParticleSystem while the module is loaded. Declared here so that the renderer and camera code
// below the module can call it.
class IParticleSystem
{
public:
    virtual ~IParticleSystem() = default;
    // Completes every live system's update job, not the geometry jobs; nothing before the particle
    // class has started up.
    virtual void SyncAll() = 0;
};
