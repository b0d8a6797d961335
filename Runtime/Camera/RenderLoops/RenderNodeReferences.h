#pragma once

// What render nodes hold of the material layer: each material slot's shared data with a reference
// (the default material's for a slot whose material is not loaded) and its custom render queue, and
// the property sheets with their two hashes. Installed with the player's rendering; until then nodes
// carry no materials and draw nothing.
void InstallRenderNodeReferences();
void RemoveRenderNodeReferences();

class BaseRenderer;
// Whether a job may write the renderer's node: every material slot is empty or holds a loaded material
// that is ready to render. Looks objects up without loading, so any thread may ask; a renderer that
// is not ready has its node added on the main thread.
bool AreRendererMaterialsReady(const BaseRenderer& renderer);
