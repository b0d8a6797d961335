#pragma once

// The managed UI library's assembly (not the engine's UI module). Its generic families live here
// until the library itself lands.
#define VUZ_UI_LIBRARY_IMAGE "VuruzEngine.UI.dll"
