#pragma once

// The image name of the engine's managed screen capture module.
#define VUZ_SCREEN_CAPTURE_MODULE_IMAGE "VuruzEngine.ScreenCaptureModule.dll"
