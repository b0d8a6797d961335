#pragma once

// Makes "icosahedron.fbx", "icosphere.fbx", "pyramid.fbx" and "Cube.fbx" under the instance IDs the
// built-in resource table reserved for them (the table must be filled), unless they are alive.
// Index counts: see DeferredLightingTestSupport.h.
void MakeDeferredBuiltinMeshes();
