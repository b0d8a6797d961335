#pragma once
#include "UI/EventSystems/UIBehaviour.h"
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "UI/Core/VertexHelper.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Texture.h"
#include "VuruzEngine/CoreModule/TweenColor.h"
#include "VuruzEngine/CoreModule/TweenRunner.h"
#include "VuruzEngine/UIModule/Canvas.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"

// VuruzEngine.UI.Graphic: the base of every drawable UI element. Marking it dirty queues it in the
// canvas update registry, whose graphic pass rebuilds its geometry and material into its canvas
// renderer. Main thread only: all graphics share one worker mesh and one vertex helper.
struct VuruzEngine_UI_Graphic
{
    VuruzEngine_EventSystems_UIBehaviour base;
    VuruzEngine_Material* m_Material;
    VuruzEngine_Color m_Color;
    bool m_RaycastTarget;
    VuruzEngine_RectTransform* m_RectTransform;
    VuruzEngine_CanvasRenderer* m_CanvasRenderer;
    VuruzEngine_Canvas* m_Canvas;
    bool m_VertsDirty;
    bool m_MaterialDirty;
    System_MulticastDelegate* m_OnDirtyLayoutCallback;
    System_MulticastDelegate* m_OnDirtyVertsCallback;
    System_MulticastDelegate* m_OnDirtyMaterialCallback;
    TweenRunnerOf<VuruzEngine_UI_CoroutineTween_ColorTween>* m_ColorTweenRunner;
    bool useLegacyMeshGeneration;
};

struct VuruzEngine_UI_Graphic_StaticFields
{
    VuruzEngine_Material* s_DefaultUI;
    VuruzEngine_Texture* s_WhiteTexture;
    VuruzEngine_Mesh* s_Mesh;
    VuruzEngine_UI_VertexHelper* s_VertexHelper;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Graphic);

// The base bodies. Calls between them go through the receiver's class, so concrete graphics that
// override a member see it called; a concrete class's constructor runs Graphic_ctor first.
void Graphic_ctor(VuruzEngine_UI_Graphic* self);
VuruzEngine_Material* Graphic_get_defaultGraphicMaterial();
VuruzEngine_Color Graphic_get_color(VuruzEngine_UI_Graphic* self);
// An equal colour (all four channels exactly) marks nothing.
void Graphic_set_color(VuruzEngine_UI_Graphic* self, VuruzEngine_Color value);
bool Graphic_get_raycastTarget(VuruzEngine_UI_Graphic* self);
void Graphic_set_raycastTarget(VuruzEngine_UI_Graphic* self, bool value);
int32_t Graphic_get_depth(VuruzEngine_UI_Graphic* self);
VuruzEngine_RectTransform* Graphic_get_rectTransform(VuruzEngine_UI_Graphic* self);
VuruzEngine_CanvasRenderer* Graphic_get_canvasRenderer(VuruzEngine_UI_Graphic* self);
VuruzEngine_Canvas* Graphic_get_canvas(VuruzEngine_UI_Graphic* self);
VuruzEngine_Material* Graphic_get_defaultMaterial(VuruzEngine_UI_Graphic* self);
VuruzEngine_Material* Graphic_get_material(VuruzEngine_UI_Graphic* self);
void Graphic_set_material(VuruzEngine_UI_Graphic* self, VuruzEngine_Material* value);
// The material after every material modifier on the object, in component order.
VuruzEngine_Material* Graphic_get_materialForRendering(VuruzEngine_UI_Graphic* self);
VuruzEngine_Texture* Graphic_get_mainTexture(VuruzEngine_UI_Graphic* self);
// The three markings do nothing while the graphic is not active and enabled.
void Graphic_SetAllDirty(VuruzEngine_UI_Graphic* self);
void Graphic_SetLayoutDirty(VuruzEngine_UI_Graphic* self);
void Graphic_SetVerticesDirty(VuruzEngine_UI_Graphic* self);
void Graphic_SetMaterialDirty(VuruzEngine_UI_Graphic* self);
void Graphic_OnCullingChanged(VuruzEngine_UI_Graphic* self);
// A culled graphic keeps its flags; only the pre-render stage does work, geometry first.
void Graphic_Rebuild(VuruzEngine_UI_Graphic* self, int32_t update);
void Graphic_UpdateMaterial(VuruzEngine_UI_Graphic* self);
void Graphic_UpdateGeometry(VuruzEngine_UI_Graphic* self);
// One quad over the pixel-adjusted rect, in the graphic's colour.
void Graphic_OnPopulateMesh(VuruzEngine_UI_Graphic* self, VuruzEngine_UI_VertexHelper* vh);
void Graphic_OnPopulateMesh(VuruzEngine_UI_Graphic* self, VuruzEngine_Mesh* m);
VuruzEngine_Rect Graphic_GetPixelAdjustedRect(VuruzEngine_UI_Graphic* self);
VuruzEngine_Vector2 Graphic_PixelAdjustPoint(VuruzEngine_UI_Graphic* self, VuruzEngine_Vector2 point);
// Walks up through the raycast filters to the first override-sorting canvas; the rectangle test is
// the raycaster's.
bool Graphic_Raycast(VuruzEngine_UI_Graphic* self, VuruzEngine_Vector2 sp, VuruzEngine_Camera* eventCamera);
void Graphic_CrossFadeColor(VuruzEngine_UI_Graphic* self, VuruzEngine_Color targetColor, float duration,
                            bool ignoreTimeScale, bool useAlpha, bool useRGB);
void Graphic_CrossFadeAlpha(VuruzEngine_UI_Graphic* self, float alpha, float duration, bool ignoreTimeScale);
void Graphic_RegisterDirtyVerticesCallback(VuruzEngine_UI_Graphic* self, System_MulticastDelegate* action);
void Graphic_UnregisterDirtyVerticesCallback(VuruzEngine_UI_Graphic* self, System_MulticastDelegate* action);
void Graphic_RegisterDirtyMaterialCallback(VuruzEngine_UI_Graphic* self, System_MulticastDelegate* action);
void Graphic_UnregisterDirtyMaterialCallback(VuruzEngine_UI_Graphic* self, System_MulticastDelegate* action);
VuruzEngine_Mesh* Graphic_get_workerMesh();
void Graphic_OnEnable(VuruzEngine_UI_Graphic* self);
void Graphic_OnDisable(VuruzEngine_UI_Graphic* self);
