#pragma once

// Fills the graphics and render settings' hooks with the shader objects, materials, built-in textures
// and the global shader state. Start-up runs it through the static initialisers; it may run again.
void InstallLightRenderingHooks();
