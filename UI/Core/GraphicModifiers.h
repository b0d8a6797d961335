#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Mesh.h"

struct VuruzEngine_UI_VertexHelper;

// The components on a graphic's object that may change what it renders with:
// VuruzEngine.UI.IMaterialModifier and VuruzEngine.UI.IMeshModifier. Calls dispatch through the
// component's class.
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_IMaterialModifier);
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_IMeshModifier);

VuruzEngine_Material* IMaterialModifier_GetModifiedMaterial(ScriptingObject* modifier, VuruzEngine_Material* baseMaterial);
void IMeshModifier_ModifyMesh(ScriptingObject* modifier, VuruzEngine_Mesh* mesh);
void IMeshModifier_ModifyMesh(ScriptingObject* modifier, VuruzEngine_UI_VertexHelper* verts);
