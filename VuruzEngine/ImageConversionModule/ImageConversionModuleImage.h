#pragma once

// The image name of the engine's managed image conversion module.
#define VUZ_IMAGE_CONVERSION_MODULE_IMAGE "VuruzEngine.ImageConversionModule.dll"
