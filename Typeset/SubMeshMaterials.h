#pragma once

struct VuruzEngine_Material;

// The material bookkeeping the world and the canvas sub-mesh children share. Main thread only.

// Gives back the one use of the fallback material held in *fallback, if any, and clears it.
void TYP_SubMeshMaterials_ReleaseFallback(VuruzEngine_Material** fallback);
// Holds one use of value in *fallback, giving back the one held before; false (nothing changes)
// when value is already held.
bool TYP_SubMeshMaterials_HoldFallback(VuruzEngine_Material** fallback, VuruzEngine_Material* value);
// A copy of source with its keywords, named "<name> (Instance)".
VuruzEngine_Material* TYP_SubMeshMaterials_NewInstance(VuruzEngine_Material* source);
