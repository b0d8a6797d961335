#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Mesh.h"

// VuruzEngine.MeshFilter: hands its renderer the mesh to draw. Scripts only set it; the engine looks
// the marker method up by name at start-up, so it must stay.
struct VuruzEngine_MeshFilter
{
    VuruzEngine_Component base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_MeshFilter);

void MeshFilter_set_sharedMesh(VuruzEngine_MeshFilter* self, VuruzEngine_Mesh* value);
void MeshFilter_set_mesh(VuruzEngine_MeshFilter* self, VuruzEngine_Mesh* value);
void MeshFilter_DontStripMeshFilter(VuruzEngine_MeshFilter* self);
