#pragma once

// The image name of the game's scripts.
#define VUZ_GAME_IMAGE "Game.dll"
