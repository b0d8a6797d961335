#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Renderer.h"

// VuruzEngine.MeshRenderer: draws its mesh filter's mesh; everything it has is the Renderer's. The
// engine looks the marker method up by name at start-up, so it must stay.
struct VuruzEngine_MeshRenderer
{
    VuruzEngine_Renderer base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_MeshRenderer);

void MeshRenderer_DontStripMeshRenderer(VuruzEngine_MeshRenderer* self);
