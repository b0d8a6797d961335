#pragma once

// The material side of custom render textures: the blits of initialisation, the update passes drawn
// without geometry over the zones, and the material hashes and texture references the manager orders
// by. The player installs it at start-up; the remove only clears the hooks while they are these.
void InstallCustomRenderTextureDrawing();
void RemoveCustomRenderTextureDrawing();
