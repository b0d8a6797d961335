#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Typeset/Text.h"
#include "VuruzEngine/CoreModule/Bounds.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include "VuruzEngine/CoreModule/Vector4.h"

struct Typeset_TYP_SubMeshUI;
struct VuruzEngine_Canvas;
struct VuruzEngine_CanvasRenderer;
struct VuruzEngine_RectTransform;
struct VuruzEngine_Transform;

constexpr const char kTypesetUIMenuPath[] = "UI/Typeset - Text (UI)";

// Typeset.TypesetUI: the text that draws on a canvas. The base's pipeline lays it out; this component
// ties the result to the canvas: its CanvasRenderer draws material 0, one TYP_SubMeshUI child draws
// every further material. Regenerated at most once a frame, at the pre-render stage of the canvas
// update registry. Main thread only.
struct Typeset_TypesetUI
{
    Typeset_TYP_Text base;
    ScriptingArray* m_subTextObjects;       // TYP_SubMeshUI[]: slot i draws material i, slot 0 unused
    float m_previousLossyScaleY;            // the scale the distance-field values were written for
    ScriptingArray* m_RectTransformCorners; // Vector3[4]
    VuruzEngine_CanvasRenderer* m_canvasRenderer;
    VuruzEngine_Canvas* m_canvas;
    int32_t m_initialCharacterCapacity;
    bool m_isMaskingEnabled;
    VuruzEngine_Material* m_baseMaterial; // the font material kept aside while masking uses an instance
    int32_t m_stencilID;
    VuruzEngine_Vector4 m_maskOffset;
    VuruzEngine_Matrix4x4 m_EnvMapMatrix;
    int32_t m_autoSizeIterations; // runs of the layout pass since the regeneration started
    bool m_isRegisteredForEvents;
    VuruzEngine_Transform* m_transform;
    VuruzEngine_RectTransform* m_rectTransform;
};
VO2ROD_DECLARE_CLASS(Typeset_TypesetUI);
VO2ROD_MANAGED_TYPE(Typeset_TypesetUI*, "Typeset.TypesetUI", Typeset_TypesetUI);

void TypesetUI_Awake(Typeset_TypesetUI* self);
void TypesetUI_OnEnable(Typeset_TypesetUI* self);
void TypesetUI_OnDisable(Typeset_TypesetUI* self);
void TypesetUI_OnDestroy(Typeset_TypesetUI* self);
// The per-frame check: a changed vertical scale rewrites the distance-field scale only.
void TypesetUI_InternalUpdate(Typeset_TypesetUI* self);

VuruzEngine_Canvas* TypesetUI_get_canvas(Typeset_TypesetUI* self);
VuruzEngine_CanvasRenderer* TypesetUI_get_canvasRenderer(Typeset_TypesetUI* self);
VuruzEngine_RectTransform* TypesetUI_get_rectTransform(Typeset_TypesetUI* self);
VuruzEngine_Mesh* TypesetUI_get_mesh(Typeset_TypesetUI* self);
// Slot k of the children, null when empty or outside the array.
Typeset_TYP_SubMeshUI* TypesetUI_SubMeshAt(Typeset_TypesetUI* self, int32_t k);
int32_t TypesetUI_SubMeshSlots(Typeset_TypesetUI* self);

// Dirty protocol: a text is queued at most once until its next pre-render rebuild.
void TypesetUI_SetGeometryDirty(Typeset_TypesetUI* self);
void TypesetUI_SetLayoutDirty(Typeset_TypesetUI* self);
void TypesetUI_SetMaterialDirty(Typeset_TypesetUI* self);
void TypesetUI_MarkAllDirty(Typeset_TypesetUI* self);
void TypesetUI_Rebuild(Typeset_TypesetUI* self, int32_t update);
void TypesetUI_OnPreRenderCanvas(Typeset_TypesetUI* self);
void TypesetUI_RegenerateNow(Typeset_TypesetUI* self);
// Whatever the flag, the text regenerates even when inactive.
void TypesetUI_RegenerateNowEvenIfInactive(Typeset_TypesetUI* self, bool ignoreActiveState);
Typeset_TYP_TextInfo* TypesetUI_LayoutWithoutMesh(Typeset_TypesetUI* self, ScriptingString* text);
void TypesetUI_CalculateLayoutWidth(Typeset_TypesetUI* self);
void TypesetUI_CalculateLayoutHeight(Typeset_TypesetUI* self);
void TypesetUI_UpdateInnerSize(Typeset_TypesetUI* self);

// Glyph look-up and buffer sizing for the codes up to the first 0; returns the element count.
int32_t TypesetUI_SetArraySizes(Typeset_TypesetUI* self, ScriptingArray* chars);

// Materials and masking.
void TypesetUI_ResolveFont(Typeset_TypesetUI* self);
VuruzEngine_Material* TypesetUI_get_materialForRendering(Typeset_TypesetUI* self);
// Under a mask the stencil material for the mask depth; the previous one's use goes back.
VuruzEngine_Material* TypesetUI_GetMaskedMaterial(Typeset_TypesetUI* self, VuruzEngine_Material* baseMaterial);
void TypesetUI_UpdateMaterial(Typeset_TypesetUI* self);
float TypesetUI_ComputePadding(Typeset_TypesetUI* self);
void TypesetUI_RefreshPadding(Typeset_TypesetUI* self);
// The material lists (slot 0 the text's, slot i sub-mesh i's); see TYP_Text_SetSharedMaterials.
ScriptingArray* TypesetUI_CollectSharedMaterials(Typeset_TypesetUI* self);
void TypesetUI_SetSharedMaterials(Typeset_TypesetUI* self, ScriptingArray* materials);
ScriptingArray* TypesetUI_CollectMaterialCopies(Typeset_TypesetUI* self);
// No depth test on an overlay canvas or for an overlay text, less-or-equal otherwise.
void TypesetUI_ApplyDepthTest(Typeset_TypesetUI* self);
// Back faces culled or not, on the materials for rendering of the text and of every sub-mesh.
void TypesetUI_ApplyCulling(Typeset_TypesetUI* self);
void TypesetUI_ApplyPerspectiveFilter(Typeset_TypesetUI* self);
void TypesetUI_ApplyEnvRotation(Typeset_TypesetUI* self);
void TypesetUI_TurnMaskingOn(Typeset_TypesetUI* self);
void TypesetUI_TurnMaskingOff(Typeset_TypesetUI* self);
// The clip rectangle inside the margins; negative margins neither shrink it nor move its centre.
void TypesetUI_UpdateMask(Typeset_TypesetUI* self);
VuruzEngine_Vector4 TypesetUI_get_maskOffset(Typeset_TypesetUI* self);
void TypesetUI_set_maskOffset(Typeset_TypesetUI* self, VuruzEngine_Vector4 value);

// Mesh output.
void TypesetUI_UploadMeshes(Typeset_TypesetUI* self);
void TypesetUI_PushVertexData(Typeset_TypesetUI* self, int32_t flags);
void TypesetUI_PushVertexData(Typeset_TypesetUI* self);
// Bounds recalculated, then to the text's renderer for index 0, else to that sub-mesh's renderer.
void TypesetUI_UploadMesh(Typeset_TypesetUI* self, VuruzEngine_Mesh* mesh, int32_t index);
VuruzEngine_Bounds TypesetUI_GetCompoundBounds(Typeset_TypesetUI* self);
void TypesetUI_ClearAllMeshes(Typeset_TypesetUI* self);
void TypesetUI_EnableSubMeshes(Typeset_TypesetUI* self, bool state);
// The distance-field scale a vertical world scale gives on the text's canvas.
float TypesetUI_CanvasScale(Typeset_TypesetUI* self, float lossyScaleY);
