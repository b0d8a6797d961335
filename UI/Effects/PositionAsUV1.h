#pragma once
#include "UI/Effects/BaseMeshEffect.h"

// VuruzEngine.UI.PositionAsUV1: copies each vertex's position into its second texture channel.
struct VuruzEngine_UI_PositionAsUV1
{
    VuruzEngine_UI_BaseMeshEffect base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_PositionAsUV1);

// Writes even while the component is inactive.
void PositionAsUV1_ModifyMesh(VuruzEngine_UI_PositionAsUV1* self, VuruzEngine_UI_VertexHelper* vh);
