#pragma once

// The image name of the engine's managed particle system module.
#define VUZ_PARTICLE_SYSTEM_MODULE_IMAGE "VuruzEngine.ParticleSystemModule.dll"
