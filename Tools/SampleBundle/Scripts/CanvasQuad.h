#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Mesh.h"

// PlayerSample.CanvasQuad: sits next to a CanvasRenderer and, on Start, hands it a white rectangle of
// width x height at (x, y) in its rect's space, drawn with the default UI material over the white
// texture, as a managed image without a sprite fills its renderer.
struct PlayerSample_CanvasQuad
{
    VuruzEngine_MonoBehaviour base;
    float x;
    float y;
    float width;
    float height;
    // Kept so the rectangle's mesh lives as long as the script.
    VuruzEngine_Mesh* mesh;
};
VO2ROD_DECLARE_CLASS(PlayerSample_CanvasQuad);

void CanvasQuad_Start(PlayerSample_CanvasQuad* self);
