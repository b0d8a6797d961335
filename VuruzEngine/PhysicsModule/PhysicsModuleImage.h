#pragma once

// The image name of the engine's managed physics module.
#define VUZ_PHYSICS_MODULE_IMAGE "VuruzEngine.PhysicsModule.dll"
