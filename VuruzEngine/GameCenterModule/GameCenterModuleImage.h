#pragma once

// The image name of the engine's managed Game Center module.
#define VUZ_GAME_CENTER_MODULE_IMAGE "VuruzEngine.GameCenterModule.dll"
