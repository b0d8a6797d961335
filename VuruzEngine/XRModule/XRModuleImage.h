#pragma once

// The image name of the engine's managed XR module.
#define VUZ_XR_MODULE_IMAGE "VuruzEngine.XRModule.dll"
