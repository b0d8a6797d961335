#pragma once

// The image name of the engine's managed immediate-mode GUI module.
#define VUZ_IMGUI_MODULE_IMAGE "VuruzEngine.IMGUIModule.dll"
