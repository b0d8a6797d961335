#pragma once

// What render nodes hold of the material layer: each material slot's shared data with a reference
// (the default material's for a slot whose material is not loaded) and its custom render queue, and
// the property sheets with their two hashes. Installed with the player's rendering; until then nodes
// carry no materials and draw nothing.
void InstallRenderNodeReferences();
void RemoveRenderNodeReferences();
