#pragma once
#include "UI/Effects/Shadow.h"

// VuruzEngine.UI.Outline: four shadows, one towards each diagonal, around the graphic.
struct VuruzEngine_UI_Outline
{
    VuruzEngine_UI_Shadow base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Outline);

void Outline_ModifyMesh(VuruzEngine_UI_Outline* self, VuruzEngine_UI_VertexHelper* vh);
