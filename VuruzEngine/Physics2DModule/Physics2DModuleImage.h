#pragma once

// The image name of the engine's managed 2D physics module.
#define VUZ_PHYSICS2D_MODULE_IMAGE "VuruzEngine.Physics2DModule.dll"
