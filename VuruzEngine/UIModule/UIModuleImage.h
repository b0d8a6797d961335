#pragma once

// The image name of the engine's managed UI module.
#define VUZ_UI_MODULE_IMAGE "VuruzEngine.UIModule.dll"
