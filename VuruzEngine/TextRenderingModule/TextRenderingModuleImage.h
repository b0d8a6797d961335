#pragma once

// The image name of the engine's managed text rendering module.
#define VUZ_TEXT_RENDERING_MODULE_IMAGE "VuruzEngine.TextRenderingModule.dll"
