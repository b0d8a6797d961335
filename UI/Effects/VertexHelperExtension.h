#pragma once
#include "UI/Core/VertexHelper.h"

// VuruzEngine.UI.VertexHelperExtension: the add-vertex call in its static form, for effects written
// against it; the arguments go to the helper unchanged.
struct VuruzEngine_UI_VertexHelperExtension
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_VertexHelperExtension);

void VertexHelperExtension_AddVert(VuruzEngine_UI_VertexHelper* obj, VuruzEngine_Vector3 position,
                                   VuruzEngine_Color32 color, VuruzEngine_Vector2 uv0, VuruzEngine_Vector2 uv1,
                                   VuruzEngine_Vector2 uv2, VuruzEngine_Vector2 uv3, VuruzEngine_Vector3 normal,
                                   VuruzEngine_Vector4 tangent);
