#pragma once
#include "UI/Core/Graphic.h"
#include "UI/EventSystems/UIBehaviour.h"

// VuruzEngine.UI.BaseMeshEffect: the base of the components that rewrite their graphic's vertices
// after the graphic generated them. Switching one on, off or animating it regenerates the graphic.
struct VuruzEngine_UI_BaseMeshEffect
{
    VuruzEngine_EventSystems_UIBehaviour base;
    VuruzEngine_UI_Graphic* m_Graphic;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_BaseMeshEffect);

void BaseMeshEffect_ctor(VuruzEngine_UI_BaseMeshEffect* self);
// The graphic on the same object, looked up again while there is none; null without one.
VuruzEngine_UI_Graphic* BaseMeshEffect_get_graphic(VuruzEngine_UI_BaseMeshEffect* self);
// The graphic's vertices through its class, when there is a graphic.
void BaseMeshEffect_SetGraphicVerticesDirty(VuruzEngine_UI_BaseMeshEffect* self);
// The effect's own ModifyMesh over a helper filled from the mesh, written back into the same mesh.
void BaseMeshEffect_ModifyMesh(VuruzEngine_UI_BaseMeshEffect* self, VuruzEngine_Mesh* mesh);
