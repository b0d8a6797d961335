#pragma once

// The image names of the engine's managed core: the module and the facade that forwards to it.
#define VUZ_CORE_MODULE_IMAGE "VuruzEngine.CoreModule.dll"
#define VUZ_ENGINE_FACADE_IMAGE "VuruzEngine.dll"
