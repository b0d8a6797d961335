/*
 * Draws text on a canvas: the shared base parses and lays out the string, and this code hands the
 * resulting meshes and materials to canvas renderers, the object's own for material 0 and a
 * TYP_SubMeshUI child's for further ones. Setters raise dirty flags and queue the element with
 * CanvasUpdateRegistry, which calls back into Rebuild; the pre-render stage there regenerates the
 * mesh and then refreshes the material. Slot i of m_subTextObjects matches entry i of the base's
 * mesh infos and material references, and much of the code relies on that pairing. Awake has to
 * finish, with a font found, before OnEnable, OnDisable or the pre-render pass does its work. The
 * class table at the end binds the functions to their managed method names.
 */
#include "Typeset/TypesetUI.h"
#include "Typeset/ObjectChecks.h"
#include <algorithm>
#include <cmath>
#include "Platform/VO2ROD/CorlibArray.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/ArraySizing.h"
#include "Typeset/FontAsset.h"
#include "Typeset/FontGlyph.h"
#include "Typeset/MaterialManager.h"
#include "Typeset/MeshInfo.h"
#include "Typeset/ShaderUtilities.h"
#include "Typeset/Settings.h"
#include "Typeset/StyleSheet.h"
#include "Typeset/SubMeshUI.h"
#include "Typeset/TextComponentCommon.h"
#include "Typeset/TextComponentShared.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextInputParsing.h"
#include "Typeset/TextLayout.h"
#include "Typeset/TextMeasurement.h"
#include "Typeset/TypesetImage.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/GraphicRegistry.h"
#include "UI/Core/LayoutRebuilder.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/UIModule/Canvas.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"

namespace
{
using namespace typeset_objects;

typedef Typeset_TypesetUI UIText;
typedef Typeset_TYP_Text Text;
// Padding, corner and sub-mesh helpers kept in a template and instantiated here for the canvas
// component.
typedef TYP_TextComponentCommon<UIText> Common;

// Set on the mesh that Awake creates; the next value goes on the canvas renderer.
constexpr int32_t kMadeHideFlags = 61;
constexpr int32_t kHiddenInInspector = 2;
// Starting length of the child array. Nothing here puts a child in slot 0, so 8 slots serve
// materials 1 to 7 before the array has to grow.
constexpr int32_t kSubMeshSlots = 8;
// UploadMeshes works in this render mode and returns at once in others, which is how
// LayoutWithoutMesh gets a layout without an upload.
constexpr int32_t kRenderAll = 255;
constexpr int32_t kRenderNothing = 0;
// The two canvas update stages Rebuild reacts to; it ignores other values.
constexpr int32_t kStagePreLayout = 0;
constexpr int32_t kStagePreRender = 3;
// Canvas render modes with a rule of their own in CanvasScale; ApplyDepthTest looks for the
// overlay one as well.
constexpr int32_t kScreenSpaceOverlay = 0;
constexpr int32_t kScreenSpaceCamera = 1;
// Comparison-function and cull-mode numbers of the shaders' render state.
constexpr float kDepthTestOff = 0.0f;
constexpr float kDepthTestLessEqual = 4.0f;
constexpr float kCullOff = 0.0f;
constexpr float kCullBack = 2.0f;
// Second texture coordinates, normals and tangents.
constexpr int32_t kTextShaderChannels = 1 | 8 | 16;
const char kNoFontPrefix[] = "Please assign a font asset to this ";
const char kNoFontSuffix[] = " game object.";
const char kNoMaterialPrefix[] = "The font asset ";
const char kNoMaterialMiddle[] = " assigned to ";
const char kNoMaterialSuffix[] = " has no material; the current one is kept.";

// Invoke reports a managed exception through its last argument instead of throwing, so it has to
// be raised again here or it would be lost. The dirty setters call this as their last step, with
// their flags already set and the element already registered.
void InvokeCallback(System_MulticastDelegate* callback)
{
    ScriptingObject* exception = nullptr;
    ManagedDelegate::Invoke(callback, nullptr, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

// The maskable graphic's own body of an engine message.
void BaseMessage(void* self, const char* name)
{
    // The native body is fetched from the base class and called directly, because a virtual call
    // would come straight back to the override in this class. A name without a method or native
    // body is skipped in silence. The name must belong to a method with no parameters and no
    // result, since the cast below assumes that shape.
    ScriptingMethodPtr method = scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_UI_MaskableGraphic), name, 0);
    if (method != nullptr && method->nativeFunction != nullptr)
        reinterpret_cast<void (*)(void*)>(method->nativeFunction)(self);
}

VuruzEngine_Component* AsComponent(UIText* self)
{
    // The managed object and its component base start at the same address, which this and the
    // similar casts below depend on.
    return reinterpret_cast<VuruzEngine_Component*>(self);
}

VuruzEngine_GameObject* GameObjectOf(UIText* self)
{
    return reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(AsComponent(self)));
}

VuruzEngine_UI_Graphic* AsGraphic(UIText* self)
{
    // Steps through the nested bases: text, then maskable graphic, then graphic. No cast is
    // involved, so a change in the nesting shows up at compile time.
    return &self->base.base.base;
}

VuruzEngine_UI_MaskableGraphic* AsMaskable(UIText* self)
{
    return &self->base.base;
}

ScriptingObject* AsElement(UIText* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}

bool IsActive(UIText* self)
{
    return UIBehaviour_CallIsActive(self);
}

bool IsDestroyed(UIText* self)
{
    return UIBehaviour_IsDestroyed(&AsGraphic(self)->base);
}

void GenerateTextMesh(UIText* self)
{
    // Dispatched as a virtual call on the method declared by Typeset_TYP_Text, so an override in a
    // derived class is honoured.
    UI_VIRTUAL(void (*)(UIText*), self, VO2ROD_CLASS(Typeset_TYP_Text), "GenerateTextMesh", 0)(self);
}

ScriptingString* NewString(const char* text)
{
    return scripting_string_new(text);
}

void Warn(UIText* self, ScriptingString* message)
{
    Debug_LogWarningWithContext(reinterpret_cast<ScriptingObject*>(message), reinterpret_cast<ScriptingObject*>(self));
}

Typeset_TYP_SubMeshUI** Slots(UIText* self)
{
    // A raw pointer into the managed array. Fetch it again after whatever may replace the array,
    // such as ArrayResize or a call that runs a child's messages.
    return vo2rod_collections::Elements<Typeset_TYP_SubMeshUI*>(self->m_subTextObjects);
}

int32_t MaterialCount(UIText* self)
{
    return TYP_Text_MaterialCount(&self->base);
}

Typeset_TYP_MeshInfo* MeshInfoAt(UIText* self, int32_t i)
{
    return TYP_Text_MeshInfoAt(&self->base, i);
}

VuruzEngine_Mesh* MeshOfSlot(UIText* self, int32_t i)
{
    // Slot 0 is the text's own mesh and higher slots belong to the children. A slot without a live
    // child gives null, so callers have to test the result.
    if (i == 0)
        return self->base.m_mesh;
    Typeset_TYP_SubMeshUI* child = TypesetUI_SubMeshAt(self, i);
    return child != nullptr ? TYP_SubMeshUI_get_mesh(child) : nullptr;
}

VuruzEngine_CanvasRenderer* RendererOfSlot(UIText* self, int32_t i)
{
    // Same numbering as MeshOfSlot, so one index pairs a mesh with the renderer that draws it.
    // Slot 0 goes through the getter, which adds the component if it is missing.
    if (i == 0)
        return TypesetUI_get_canvasRenderer(self);
    Typeset_TYP_SubMeshUI* child = TypesetUI_SubMeshAt(self, i);
    return child != nullptr ? TYP_SubMeshUI_get_canvasRenderer(child) : nullptr;
}

// The first enabled canvas from the object upward.
VuruzEngine_Canvas* FindEnabledParentCanvas(UIText* self)
{
    // Starts at the object's own transform, so a canvas on the same object is found first. A
    // canvas that is inactive or disabled is stepped over: if the parent has a disabled one and
    // the grandparent an enabled one, the grandparent's is returned.
    auto* transform = reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(AsComponent(self)));
    for (; transform != nullptr && !IsNull(transform); transform = Transform_get_parent(transform))
    {
        auto* canvas = reinterpret_cast<VuruzEngine_Canvas*>(FindOn(transform, VO2ROD_CLASS(VuruzEngine_Canvas)));
        if (canvas != nullptr && Behaviour_get_isActiveAndEnabled(reinterpret_cast<VuruzEngine_Behaviour*>(canvas)))
            return canvas;
    }
    // With no enabled canvas above, OnEnable stores this null and TypesetUI_get_canvas looks again
    // at its next call.
    return nullptr;
}

// Children of a copied or loaded text: slots from 1 in the order found, the array grown so none is
// dropped.
void CollectSubMeshes(UIText* self)
{
    ScriptingArray* found = GameObject_GetComponentsInternal(GameObjectOf(self), TypeOf(VO2ROD_CLASS(Typeset_TYP_SubMeshUI)),
                                                             true, true, true, false, nullptr);
    const int32_t count = Len(found);
    // Slot 0 stays free, so count children need count + 1 slots: 7 children fit the initial 8,
    // while 8 children need 9 and make the array grow.
    if (count + 1 > TypesetUI_SubMeshSlots(self))
        ArrayResize(&self->m_subTextObjects, VO2ROD_CLASS(Typeset_TYP_SubMeshUI), TYP_Text_SubMeshSlotCount(count));
    for (int32_t i = 0; i < count; ++i)
        Slots(self)[i + 1] = vo2rod_collections::Elements<Typeset_TYP_SubMeshUI*>(found)[i];
}

void Ctor(UIText* self)
{
    TYP_Text_ctor(&self->base);
    // The field is serialized, so a loaded component can arrive with an array of another length.
    // Readers go by the array's own length, not by this constant.
    self->m_subTextObjects = vo2rod_collections::NewArray<Typeset_TYP_SubMeshUI*>(kSubMeshSlots);
    Common::InitFields(self);
}

// The sub-meshes take the text's pivot; each copies it when it next updates.
void SyncSubMeshPivots(UIText* self)
{
    // Children fill the slots from 1 upward without gaps, so the first empty slot ends the list.
    // The test on m_textInfo keeps the loop from running before Awake has built the text info.
    for (int32_t i = 1; self->base.m_textInfo != nullptr && i < TypesetUI_SubMeshSlots(self) && Slots(self)[i] != nullptr; ++i)
        TYP_SubMeshUI_SetPivotDirty(Slots(self)[i]);
}

void OnRectTransformDimensionsChange(UIText* self)
{
    // Nothing is lost by returning for an inactive object: OnEnable computes the inner size and
    // marks everything dirty again.
    if (!GameObject_get_activeInHierarchy(GameObjectOf(self)))
        return;
    // The inner size is brought up to date before the dirty calls, because their callbacks may
    // already read it.
    TypesetUI_UpdateInnerSize(self);
    SyncSubMeshPivots(self);
    TypesetUI_SetGeometryDirty(self);
    TypesetUI_SetLayoutDirty(self);
}

void OnCanvasHierarchyChanged(UIText* self)
{
    // This method takes the place of the graphic's own handler, so the base body has to be called
    // by name or it would not run.
    BaseMessage(self, "OnCanvasHierarchyChanged");
    self->m_canvas = TypesetUI_get_canvas(self);
}

void OnTransformParentChanged(UIText* self)
{
    BaseMessage(self, "OnTransformParentChanged");
    self->m_canvas = TypesetUI_get_canvas(self);
    TypesetUI_UpdateInnerSize(self);
    // Forces a regeneration in the next pre-render pass, even if the layout is not marked dirty.
    self->base.m_havePropertiesChanged = true;
}

void OnAnimationPropertiesApplied(UIText* self)
{
    // An animation writes fields without passing through a setter, so the change flag and the
    // rebuild requests that setters would raise are raised here.
    self->base.m_havePropertiesChanged = true;
    TypesetUI_SetGeometryDirty(self);
    TypesetUI_SetLayoutDirty(self);
}

void SetAutoSizeTextContainer(UIText* self, bool value)
{
    // Setting the same value again queues nothing.
    if (self->base.m_autoSizeTextContainer == value)
        return;
    self->base.m_autoSizeTextContainer = value;
    // Turning the option off leaves the rectangle at the size it last received; just the switch to
    // on needs a rebuild.
    if (value)
    {
        // Registers the element itself, so that the registry calls Rebuild with the pre-layout
        // stage, where the rectangle takes the preferred size.
        CanvasUpdateRegistry_RegisterForLayoutRebuild(AsElement(self));
        TypesetUI_SetLayoutDirty(self);
    }
}

bool GetAutoSizeTextContainer(UIText* self)
{
    return self->base.m_autoSizeTextContainer;
}

// Writes the clip rectangle as a centre (x, y) and half extents (z, w). Take a 200 by 100
// rectangle with a centred pivot at local position 0, margins left 10, top 0, right 30, bottom 20,
// and softness 5 on both axes. The centre is (-10, 10). The half width is 5 + (200 - 40) / 2 = 85,
// and the half height is 0 + (100 - 20) / 2 = 40, because the top margin of 0 leaves no room for
// softness.
void WriteClipRect(UIText* self, VuruzEngine_Material* material)
{
    VuruzEngine_RectTransform* rect = TypesetUI_get_rectTransform(self);
    if (IsNull(rect) || IsNull(material))
        return;
    TYP_ShaderUtilities_InitPropertyIDs();
    const VuruzEngine_Vector4 m = self->base.m_margin;
    const VuruzEngine_Rect r = RectTransform_get_rect(rect);
    const VuruzEngine_Vector2 pivot = RectTransform_get_pivot(rect);
    const VuruzEngine_Vector3 local = Transform_get_localPosition(reinterpret_cast<VuruzEngine_Transform*>(rect));
    // The soft edge reaches outward into the margin, so it is limited to the smaller of the two
    // opposite margins and the clip edge stays within the rectangle. A negative margin gives a
    // softness of 0.
    const float softX = std::fmax(0.0f, std::fmin(std::fmin(m.x, m.z),
                                                  Material_GetFloat(material, TYP_ShaderUtilities_ID(kTYPShaderID_MaskSoftnessX))));
    const float softY = std::fmax(0.0f, std::fmin(std::fmin(m.y, m.w),
                                                  Material_GetFloat(material, TYP_ShaderUtilities_ID(kTYPShaderID_MaskSoftnessY))));
    // Negative margins count as 0 here, so text allowed to run past the rectangle does not enlarge
    // the clip area.
    const float left = std::fmax(m.x, 0.0f);
    const float top = std::fmax(m.y, 0.0f);
    const float right = std::fmax(m.z, 0.0f);
    const float bottom = std::fmax(m.w, 0.0f);
    // The pivot term moves from the pivot to the middle of the rectangle: pivot 0 and width 200
    // add 100. Unequal margins then shift the centre toward the smaller one.
    const float cx = local.x + (0.5f - pivot.x) * r.width + (left - right) * 0.5f;
    const float cy = local.y + (0.5f - pivot.y) * r.height + (bottom - top) * 0.5f;
    const VuruzEngine_Vector4 clip{cx, cy, softX + (r.width - left - right) * 0.5f,
                                   softY + (r.height - top - bottom) * 0.5f};
    Material_SetVector(material, TYP_ShaderUtilities_ID(kTYPShaderID_ClipRect), clip);
}

VuruzEngine_Mesh* GetMeshProperty(UIText* self)
{
    return TypesetUI_get_mesh(self);
}

void ClearMeshAll(UIText* self)
{
    TypesetUI_ClearAllMeshes(self);
}

// The canvas renderers keep what they were last given, so clearing the buffers is not enough.
void ClearMeshUpload(UIText* self, bool updateMesh)
{
    Typeset_TYP_TextInfo* info = self->base.m_textInfo;
    // The first mesh info can still lack a mesh; it borrows the text's own so that the clearing
    // below has one to work on.
    Typeset_TYP_MeshInfo* first = MeshInfoAt(self, 0);
    if (first != nullptr && IsNull(first->mesh))
        first->mesh = self->base.m_mesh;
    TYP_TextInfo_ClearMeshInfo(info, updateMesh);
    TypesetUI_ClearAllMeshes(self);
}

ScriptingArray* FetchLocalCorners(UIText* self)
{
    // The corners are those of the text container, taken from the rect transform; UpdateInnerSize
    // keeps the returned array.
    return Common::LocalCorners(self, TypesetUI_get_rectTransform(self));
}

void ForceUpdate(UIText* self)
{
    TypesetUI_RegenerateNow(self);
}

void ForceUpdateIgnoring(UIText* self, bool ignoreActiveState)
{
    TypesetUI_RegenerateNowEvenIfInactive(self, ignoreActiveState);
}

// TypesetUI_PushVertexData is overloaded, and an overloaded name is ambiguous where the class
// table needs one function. This wrapper and the next give it two distinct names.
void UpdateVertexDataFlags(UIText* self, int32_t flags)
{
    TypesetUI_PushVertexData(self, flags);
}

void UpdateVertexDataAll(UIText* self)
{
    TypesetUI_PushVertexData(self);
}

float PaddingForShared(UIText* self)
{
    return TypesetUI_ComputePadding(self);
}

float ComputePadding(UIText* self, VuruzEngine_Material* material)
{
    return Common::PaddingFor(self, material);
}

void SetOverflowMasking(UIText* self, bool on)
{
    // Acts on a change of state alone, so repeated calls with the same value neither build nor
    // destroy a material instance again.
    if (on && !self->m_isMaskingEnabled)
        TypesetUI_TurnMaskingOn(self);
    else if (!on && self->m_isMaskingEnabled)
        TypesetUI_TurnMaskingOff(self);
}

float GetSubMeshPadding(UIText* self, int32_t index)
{
    Typeset_TYP_SubMeshUI* child = TypesetUI_SubMeshAt(self, index);
    // Slot 0 holds no child, so index 0 gives 0 here; the text's own padding is in the base's
    // m_padding.
    return child != nullptr ? child->m_padding : 0.0f;
}

VuruzEngine_Mesh* GetSubMeshMesh(UIText* self, int32_t index)
{
    // Serves the children alone: index 0 gives null although MeshOfSlot would return the text's
    // own mesh for it.
    return index >= 1 ? MeshOfSlot(self, index) : nullptr;
}

// The layout writes this scale into the vertices, so the per-frame check starts from its world scale.
float GetVerticalWorldScale(UIText* self)
{
    // The raw world scale is stored, not the converted one, because InternalUpdate compares raw
    // values. With a world scale of 2 under an overlay canvas of scale factor 2, this stores 2 and
    // returns 1.
    self->m_previousLossyScaleY =
        Transform_get_lossyScale(reinterpret_cast<VuruzEngine_Transform*>(TypesetUI_get_rectTransform(self))).y;
    return TypesetUI_CanvasScale(self, self->m_previousLossyScaleY);
}

void SetSharedMaterial(UIText* self, VuruzEngine_Material* material)
{
    self->base.m_fontSharedMaterial = material;
    // Padding is derived from the shared material, so it is computed after the assignment.
    self->base.m_padding = TypesetUI_ComputePadding(self);
    TypesetUI_SetMaterialDirty(self);
}

VuruzEngine_Material* GetMaterial(UIText* self, VuruzEngine_Material* material)
{
    Text* text = &self->base;
    TYP_ShaderUtilities_InitPropertyIDs();
    // Passing the text's present instance keeps it, along with changes made to it. Another
    // material is copied into a new instance.
    if (text->m_fontMaterial == nullptr || IdOf(text->m_fontMaterial) != IdOf(material))
        text->m_fontMaterial = TYP_Text_CreateMaterialInstance(text, material);
    // From here on the text draws its own copy, and the material passed in stays as it was.
    text->m_fontSharedMaterial = text->m_fontMaterial;
    text->m_padding = TypesetUI_ComputePadding(self);
    // Makes GetMaskedMaterial look up the stencil id again when it next runs.
    AsMaskable(self)->m_ShouldRecalculateStencil = true;
    TypesetUI_SetGeometryDirty(self);
    TypesetUI_SetMaterialDirty(self);
    return text->m_fontSharedMaterial;
}

void EnableSubMeshes(UIText* self, bool state)
{
    TypesetUI_EnableSubMeshes(self, state);
}

VuruzEngine_Bounds CompoundBounds(UIText* self)
{
    return TypesetUI_GetCompoundBounds(self);
}

VuruzEngine_Material* GetMaterialForRenderingProperty(UIText* self)
{
    return TypesetUI_get_materialForRendering(self);
}

void RefreshClipping(UIText* self)
{
    MaskableGraphic_RecalculateClipping(AsMaskable(self));
}

void RefreshStencil(UIText* self)
{
    // The id is not looked up here. The flag stays set even if the text is inactive and the
    // request below is dropped, so the next call of GetMaskedMaterial still acts on it.
    AsMaskable(self)->m_ShouldRecalculateStencil = true;
    TypesetUI_SetMaterialDirty(self);
}

void CullByRect(UIText* self, VuruzEngine_Rect clipRect, bool validRect)
{
    // Such a text keeps its present cull state whatever the clip rectangle is.
    if (self->base.m_ignoreRectMaskCulling)
        return;
    MaskableGraphic_Cull(AsMaskable(self), clipRect, validRect);
}

void CrossFadeColorToSubMeshes(UIText* self, VuruzEngine_Color color, float duration, bool ignoreTimeScale,
                               bool useAlpha)
{
    // Starts at 1 because slot 0 is the text itself, and stops at the current material count, so
    // children left over from a text with more materials are not faded.
    for (int32_t i = 1; i < MaterialCount(self); ++i)
        if (Typeset_TYP_SubMeshUI* child = TypesetUI_SubMeshAt(self, i))
            Graphic_CrossFadeColor(&child->base.base, color, duration, ignoreTimeScale, useAlpha, true);
}

void CrossFadeAlphaToSubMeshes(UIText* self, float alpha, float duration, bool ignoreTimeScale)
{
    for (int32_t i = 1; i < MaterialCount(self); ++i)
        if (Typeset_TYP_SubMeshUI* child = TypesetUI_SubMeshAt(self, i))
            Graphic_CrossFadeAlpha(&child->base.base, alpha, duration, ignoreTimeScale);
}

void ReloadFont(UIText* self)
{
    TypesetUI_ResolveFont(self);
}

// The colours and the outline width are written on the text's own instance, never on the font's
// shared material.
bool HasMaterial(UIText* self)
{
    // Either one is enough: an existing instance can be written to as it is, and a shared material
    // can be copied into one.
    return !IsNull(self->base.m_fontSharedMaterial) || self->base.m_fontMaterial != nullptr;
}

// The position names a shader property in the ID table of the shader utilities, which lets the
// face and outline colours share this code.
void SetColorOnInstance(UIText* self, int32_t position, VuruzEngine_Color32 color)
{
    Text* text = &self->base;
    if (!HasMaterial(self))
        return;
    // The first colour written makes the copy; later ones reuse it.
    if (text->m_fontMaterial == nullptr)
        text->m_fontMaterial = TYP_Text_CreateMaterialInstance(text, text->m_fontSharedMaterial);
    text->m_fontSharedMaterial = text->m_fontMaterial;
    text->m_padding = TypesetUI_ComputePadding(self);
    // Comes after the swap above, so the write lands on the instance and other texts using the
    // font's material keep their colours.
    TYP_Text_SetColorProperty(text->m_fontSharedMaterial, position, color);
}

void SetFaceColor(UIText* self, VuruzEngine_Color32 color)
{
    SetColorOnInstance(self, kTYPShaderID_FaceColor, color);
}

void SetOutlineColor(UIText* self, VuruzEngine_Color32 color)
{
    SetColorOnInstance(self, kTYPShaderID_OutlineColor, color);
}

void SetOutlineThickness(UIText* self, float thickness)
{
    Text* text = &self->base;
    if (!HasMaterial(self))
        return;
    // Tells whether the renderer may still hold a material other than the instance, either because
    // the instance is new or because another shared material was in use.
    bool swapped = false;
    if (text->m_fontMaterial == nullptr)
    {
        text->m_fontMaterial = TYP_Text_CreateMaterialInstance(text, text->m_fontSharedMaterial);
        swapped = true;
    }
    else if (IsNull(text->m_fontSharedMaterial) || IdOf(text->m_fontMaterial) != IdOf(text->m_fontSharedMaterial))
        swapped = true;
    text->m_fontSharedMaterial = text->m_fontMaterial;
    // A new instance is drawn at once; the width below goes into what the renderer already has.
    if (swapped)
        CanvasRenderer_SetMaterialAndTexture(TypesetUI_get_canvasRenderer(self), text->m_fontSharedMaterial,
                                             Material_get_mainTexture(text->m_fontSharedMaterial));
    // The width is limited to 0 through 1: 1.5 is written as 1, and -0.2 as 0. A NaN also becomes
    // 0, since fmax returns its other argument.
    Material_SetFloat(text->m_fontSharedMaterial, TYP_ShaderUtilities_ID(kTYPShaderID_OutlineWidth),
                      std::fmin(std::fmax(thickness, 0.0f), 1.0f));
    // Computed after the width is on the material, so that the padding takes the new outline into
    // account.
    text->m_padding = TypesetUI_ComputePadding(self);
}

// Slot 0 is the text's own material, slot i sub-mesh i's.
TYP_MaterialSlots MaterialSlotsOf(UIText* self)
{
    // Bundles callbacks through which the base's material-array functions reach a slot without
    // knowing the child type. The lambdas capture nothing; the text reaches them as the owner
    // pointer, so it has to outlive the bundle.
    TYP_MaterialSlots slots{};
    slots.owner = self;
    slots.sharedMaterial = [](void* owner, int32_t i) -> VuruzEngine_Material*
    {
        UIText* text = static_cast<UIText*>(owner);
        if (i == 0)
            return text->base.m_fontSharedMaterial;
        // A slot without a live child reads as null, so a gap does not stop the base's walk with a
        // bad access.
        Typeset_TYP_SubMeshUI* child = TypesetUI_SubMeshAt(text, i);
        return child != nullptr ? child->m_sharedMaterial : nullptr;
    };
    slots.materialInstance = [](void* owner, int32_t i) -> VuruzEngine_Material*
    {
        UIText* text = static_cast<UIText*>(owner);
        if (i == 0)
            return TYP_Text_get_fontMaterial(&text->base);
        Typeset_TYP_SubMeshUI* child = TypesetUI_SubMeshAt(text, i);
        // Reading this entry can have an effect: the child is asked for a material of its own,
        // where the entry above just reports the shared one.
        return child != nullptr ? TYP_SubMeshUI_GetMaterial(child, child->m_sharedMaterial) : nullptr;
    };
    slots.usesDefaultMaterial = [](void* owner, int32_t i)
    {
        // Slot 0 has no child, so the answer for the text's own material is false.
        Typeset_TYP_SubMeshUI* child = TypesetUI_SubMeshAt(static_cast<UIText*>(owner), i);
        return child != nullptr && child->m_isDefaultMaterial;
    };
    slots.setSharedMaterial = [](void* owner, int32_t i, VuruzEngine_Material* material)
    {
        UIText* text = static_cast<UIText*>(owner);
        if (i == 0)
        {
            text->base.m_fontSharedMaterial = material;
            // Slot 0 needs its padding updated by hand; for a child, the call below is given the
            // material and deals with the rest.
            text->base.m_padding = ComputePadding(text, material);
        }
        else if (Typeset_TYP_SubMeshUI* child = TypesetUI_SubMeshAt(text, i))
            TYP_SubMeshUI_SetSharedMaterial(child, material);
    };
    return slots;
}

ScriptingArray* CollectMaterialCopies(UIText* self, ScriptingArray*)
{
    // The array parameter is there to fit the signature of the managed method and is not read; the
    // result is built from the slots.
    return TypesetUI_CollectMaterialCopies(self);
}
} // namespace

// Start-up.

void TypesetUI_Awake(UIText* self)
{
    Text* text = &self->base;
    self->m_canvas = TypesetUI_get_canvas(self);
    text->m_isOrthographic = true;
    // The getter leaves the cache null when the object has no rect transform, and later steps of
    // Awake depend on one, so it is added here.
    if (IsNull(TypesetUI_get_rectTransform(self)))
        self->m_rectTransform = reinterpret_cast<VuruzEngine_RectTransform*>(
            GameObject_AddComponent(GameObjectOf(self), TypeOf(VO2ROD_CLASS(VuruzEngine_RectTransform))));
    // Called for its effect: it finds or adds the renderer and fills m_canvasRenderer, which the
    // next line reads directly.
    TypesetUI_get_canvasRenderer(self);
    EngineObject_set_hideFlags(AsObject(self->m_canvasRenderer), kHiddenInInspector);
    if (IsNull(text->m_mesh))
    {
        // Allocation alone gives an unconstructed object, hence the explicit constructor call. The
        // mesh then stays with this component until OnDestroy.
        text->m_mesh = reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh)));
        Mesh_ctor(text->m_mesh);
        EngineObject_set_hideFlags(AsObject(text->m_mesh), kMadeHideFlags);
    }

    // Default settings come before the font, so that ResolveFont works on the values they leave.
    TYP_Text_ApplyDefaultSettings(text, TYP_Settings_get_canvasTextRectSize());
    TypesetUI_ResolveFont(self);
    TYP_StyleSheet_get_instance();

    // The null tests here and below keep a buffer or text info that already exists.
    if (text->m_charBuffer == nullptr)
        text->m_charBuffer = vo2rod_collections::NewArray<int32_t>(self->m_initialCharacterCapacity);
    text->m_cached_TextElement = &TYP_FontGlyph_New()->base;
    if (text->m_textInfo == nullptr)
        text->m_textInfo = TYP_TextInfo_New(text);

    // Without a font Awake ends before m_isAwake is set. OnEnable, OnDisable and OnPreRenderCanvas
    // test that flag, so the component stays idle after this warning.
    if (text->m_font == nullptr)
    {
        ScriptingString* name = EngineObject_get_name(AsObject(GameObjectOf(self)));
        Warn(self, String_Concat3(NewString(kNoFontPrefix), name, NewString(kNoFontSuffix)));
        return;
    }
    // Children that came with a copied or loaded object are taken over here; otherwise
    // SetArraySizes would find empty slots and add a second set.
    CollectSubMeshes(self);
    // With these flags set, the first pre-render pass parses the string, measures it and lays it
    // out. m_isAwake comes last because it opens the way for the other methods.
    text->m_isInputParsingRequired = true;
    text->m_havePropertiesChanged = true;
    text->m_isCalculateSizeRequired = true;
    text->m_isAwake = true;
}

void TypesetUI_OnEnable(UIText* self)
{
    Text* text = &self->base;
    if (!text->m_isAwake)
        return;
    if (!self->m_isRegisteredForEvents)
        self->m_isRegisteredForEvents = true;
    // Searches afresh instead of trusting the cached canvas, since the object may have been moved
    // to another one while it was disabled.
    self->m_canvas = FindEnabledParentCanvas(self);
    TypesetUI_EnableSubMeshes(self, true);
    // OnDisable unregisters with m_canvas, so registration has to use that same field.
    GraphicRegistry_RegisterGraphicForCanvas(self->m_canvas, AsGraphic(self));
    TypesetUI_UpdateInnerSize(self);
    // These must be cleared before MarkAllDirty. OnDisable removes the queued rebuild but leaves
    // the flags, and a flag still set would make the dirty setters return without queuing the text
    // again.
    text->m_verticesAlreadyDirty = false;
    text->m_layoutAlreadyDirty = false;
    AsMaskable(self)->m_ShouldRecalculateStencil = true;
    text->m_isInputParsingRequired = true;
    TypesetUI_MarkAllDirty(self);
    RefreshClipping(self);
}

void TypesetUI_OnDisable(UIText* self)
{
    if (!self->base.m_isAwake)
        return;
    VuruzEngine_UI_MaskableGraphic* maskable = AsMaskable(self);
    if (maskable->m_MaskMaterial != nullptr)
    {
        // The stencil material goes back to its manager and is not destroyed here. Clearing the
        // field keeps OnDestroy from releasing it a second time.
        TYP_MaterialManager_ReleaseStencilMaterial(maskable->m_MaskMaterial);
        maskable->m_MaskMaterial = nullptr;
    }
    GraphicRegistry_UnregisterGraphicForCanvas(self->m_canvas, AsGraphic(self));
    // Drops a rebuild still waiting in the registry, so a disabled text is not regenerated.
    CanvasUpdateRegistry_UnregisterForRebuild(AsElement(self));
    // The renderer keeps the mesh it was last given, so the text would stay visible without this.
    CanvasRenderer_Clear(TypesetUI_get_canvasRenderer(self));
    TypesetUI_EnableSubMeshes(self, false);
    // A surrounding layout group has to close the space this text took up.
    LayoutRebuilder_MarkLayoutForRebuild(TypesetUI_get_rectTransform(self));
    RefreshClipping(self);
}

void TypesetUI_OnDestroy(UIText* self)
{
    GraphicRegistry_UnregisterGraphicForCanvas(self->m_canvas, AsGraphic(self));
    // The mesh belongs to this component, so it is destroyed along with it.
    if (!IsNull(self->base.m_mesh))
        EngineObject_DestroyImmediate(AsObject(self->base.m_mesh));
    VuruzEngine_UI_MaskableGraphic* maskable = AsMaskable(self);
    // Usually empty by now, because OnDisable has released it; the test covers a material still
    // held.
    if (maskable->m_MaskMaterial != nullptr)
    {
        TYP_MaterialManager_ReleaseStencilMaterial(maskable->m_MaskMaterial);
        maskable->m_MaskMaterial = nullptr;
    }
    self->m_isRegisteredForEvents = false;
}

void TypesetUI_InternalUpdate(UIText* self)
{
    auto* transform = reinterpret_cast<VuruzEngine_Transform*>(TypesetUI_get_rectTransform(self));
    // A transform that has not moved costs one check per frame.
    if (transform != nullptr && Transform_get_hasChanged(transform))
    {
        const float scaleY = Transform_get_lossyScale(transform).y;
        ScriptingString* text = self->base.m_text;
        // This shortcut is for a pure change of scale. When properties have changed a full
        // regeneration is due anyway, and it stores the new scale through GetVerticalWorldScale.
        // Empty text has no vertices to rewrite.
        if (!self->base.m_havePropertiesChanged && scaleY != self->m_previousLossyScaleY && text != nullptr &&
            text->length != 0 && TypesetUI_get_canvas(self) != nullptr)
        {
            // Rewrites the distance-field scale in the existing vertices, without a new layout.
            TYP_Text_UpdateSDFScale(&self->base, TypesetUI_CanvasScale(self, scaleY));
            // The renderers do not see changes in a mesh they already hold, so the meshes are
            // handed over again.
            for (int32_t i = 0; i < MaterialCount(self); ++i)
            {
                VuruzEngine_CanvasRenderer* renderer = RendererOfSlot(self, i);
                if (renderer != nullptr)
                    CanvasRenderer_SetMesh(renderer, MeshOfSlot(self, i));
            }
            self->m_previousLossyScaleY = scaleY;
        }
        // Cleared even if nothing was rewritten. The two layout passes read the same flag, so
        // after this they no longer take the transform as changed.
        Transform_set_hasChanged(transform, false);
    }
    // Here the text is regenerated on each LateUpdate, directly and without the registry.
    if (self->base.m_isUsingLegacyAnimationComponent)
    {
        self->base.m_havePropertiesChanged = true;
        TypesetUI_OnPreRenderCanvas(self);
    }
}

// Accessors.

VuruzEngine_Canvas* TypesetUI_get_canvas(UIText* self)
{
    // A cached canvas is kept as long as it lives; the lookup runs when the field is empty or its
    // object has been destroyed.
    if (self->m_canvas == nullptr || IsNull(self->m_canvas))
        self->m_canvas = Graphic_get_canvas(AsGraphic(self));
    // A destroyed canvas is reported as a plain null, so callers can simply compare with nullptr.
    return IsNull(self->m_canvas) ? nullptr : self->m_canvas;
}

VuruzEngine_CanvasRenderer* TypesetUI_get_canvasRenderer(UIText* self)
{
    // Looks on the object first and adds a renderer if there is none, so callers in this code use
    // the result without a null test.
    if (self->m_canvasRenderer == nullptr || IsNull(self->m_canvasRenderer))
    {
        self->m_canvasRenderer =
            reinterpret_cast<VuruzEngine_CanvasRenderer*>(FindOn(self, VO2ROD_CLASS(VuruzEngine_CanvasRenderer)));
        if (self->m_canvasRenderer == nullptr)
            self->m_canvasRenderer = reinterpret_cast<VuruzEngine_CanvasRenderer*>(
                GameObject_AddComponent(GameObjectOf(self), TypeOf(VO2ROD_CLASS(VuruzEngine_CanvasRenderer))));
        // The base graphic has a renderer field of its own, and both must name the same component.
        AsGraphic(self)->m_CanvasRenderer = self->m_canvasRenderer;
    }
    return self->m_canvasRenderer;
}

VuruzEngine_RectTransform* TypesetUI_get_rectTransform(UIText* self)
{
    // Unlike the renderer getter, this adds nothing: the result is null while the object has no
    // rect transform.
    if (self->m_rectTransform == nullptr || IsNull(self->m_rectTransform))
        self->m_rectTransform =
            reinterpret_cast<VuruzEngine_RectTransform*>(FindOn(self, VO2ROD_CLASS(VuruzEngine_RectTransform)));
    return self->m_rectTransform;
}

VuruzEngine_Mesh* TypesetUI_get_mesh(UIText* self)
{
    return self->base.m_mesh;
}

Typeset_TYP_SubMeshUI* TypesetUI_SubMeshAt(UIText* self, int32_t k)
{
    // Covers indexes outside the array as well as empty slots and destroyed children, so callers
    // have a single null to test.
    if (k < 0 || k >= TypesetUI_SubMeshSlots(self))
        return nullptr;
    Typeset_TYP_SubMeshUI* child = Slots(self)[k];
    return child != nullptr && !IsNull(child) ? child : nullptr;
}

int32_t TypesetUI_SubMeshSlots(UIText* self)
{
    return Len(self->m_subTextObjects);
}

// Dirty protocol.

void TypesetUI_SetGeometryDirty(UIText* self)
{
    // The destroyed test comes first because the active test makes a virtual call on the object.
    if (IsDestroyed(self) || !IsActive(self))
        return;
    // A text already queued is not queued twice, and a request made while the registry is
    // rebuilding graphics is dropped.
    if (self->base.m_verticesAlreadyDirty || CanvasUpdateRegistry_IsRebuildingGraphics())
        return;
    // Stays set until the pre-render stage of Rebuild or the next OnEnable clears it.
    self->base.m_verticesAlreadyDirty = true;
    CanvasUpdateRegistry_RegisterForGraphicRebuild(AsElement(self));
    if (AsGraphic(self)->m_OnDirtyVertsCallback != nullptr)
        InvokeCallback(AsGraphic(self)->m_OnDirtyVertsCallback);
}

void TypesetUI_SetLayoutDirty(UIText* self)
{
    // The preferred sizes are outdated even for an inactive text, so these flags are raised before
    // the early return.
    self->base.m_isPreferredWidthDirty = true;
    self->base.m_isPreferredHeightDirty = true;
    if (IsDestroyed(self) || !IsActive(self) || self->base.m_layoutAlreadyDirty)
        return;
    self->base.m_layoutAlreadyDirty = true;
    LayoutRebuilder_MarkLayoutForRebuild(TypesetUI_get_rectTransform(self));
    // Lets OnPreRenderCanvas regenerate when no property has changed but the rectangle or the
    // layout has.
    self->base.m_isLayoutDirty = true;
    if (AsGraphic(self)->m_OnDirtyLayoutCallback != nullptr)
        InvokeCallback(AsGraphic(self)->m_OnDirtyLayoutCallback);
}

void TypesetUI_SetMaterialDirty(UIText* self)
{
    // There is no already-queued test here, so a repeated call reaches the registry and the
    // callback again.
    if (IsDestroyed(self) || !IsActive(self) || CanvasUpdateRegistry_IsRebuildingGraphics())
        return;
    self->base.m_isMaterialDirty = true;
    CanvasUpdateRegistry_RegisterForGraphicRebuild(AsElement(self));
    if (AsGraphic(self)->m_OnDirtyMaterialCallback != nullptr)
        InvokeCallback(AsGraphic(self)->m_OnDirtyMaterialCallback);
}

void TypesetUI_MarkAllDirty(UIText* self)
{
    // Makes the base parse the source string again, not just lay out the characters it already
    // has.
    self->base.m_isInputParsingRequired = true;
    TypesetUI_SetLayoutDirty(self);
    TypesetUI_SetGeometryDirty(self);
    TypesetUI_SetMaterialDirty(self);
}

void TypesetUI_Rebuild(UIText* self, int32_t update)
{
    if (IsDestroyed(self))
        return;
    if (update == kStagePreRender)
    {
        // The mesh comes first and the flags are cleared after it, so a request raised during
        // generation can still find the text marked as queued.
        TypesetUI_OnPreRenderCanvas(self);
        self->base.m_verticesAlreadyDirty = false;
        self->base.m_layoutAlreadyDirty = false;
        if (self->base.m_isMaterialDirty)
        {
            // The material has a flag of its own, so a change of vertices alone does not touch the
            // renderer's material.
            TypesetUI_UpdateMaterial(self);
            self->base.m_isMaterialDirty = false;
        }
    }
    else if (update == kStagePreLayout && self->base.m_autoSizeTextContainer)
    {
        // Without a limit on width or height, the preferred size is that of the text without
        // wrapping. It is applied in the pre-layout stage, so the layout that follows sees the
        // final rectangle.
        const float infinity = INFINITY;
        RectTransform_set_sizeDelta(TypesetUI_get_rectTransform(self),
                                    TYP_Text_GetPreferredValues(&self->base, infinity, infinity));
    }
}

void TypesetUI_OnPreRenderCanvas(UIText* self)
{
    Text* text = &self->base;
    // m_ignoreActiveState lets a forced update through on an inactive object, but not on one whose
    // Awake did not finish.
    if (!text->m_isAwake || (!IsActive(self) && !text->m_ignoreActiveState))
        return;
    // The change flags stay as they are, so the text is generated by a later pass once there is a
    // canvas.
    if (TypesetUI_get_canvas(self) == nullptr)
        return;
    text->m_autoSizeIterationCount = 0;
    // Either flag is enough to regenerate; with neither set, a rebuild queued for the material
    // alone ends here and Rebuild goes on to the material.
    if (!text->m_havePropertiesChanged && !text->m_isLayoutDirty)
        return;
    // The padding goes into the size of the glyph quads, so it has to be right before they are
    // laid out.
    if (text->m_checkPaddingRequired)
        TypesetUI_RefreshPadding(self);
    TYP_Text_PrepareRegeneration(text);
    GenerateTextMesh(self);
}

// Runs the pre-render pass at once instead of waiting for the registry, so measurements can be
// read as soon as this returns.
void TypesetUI_RegenerateNow(UIText* self)
{
    TYP_Text_RequestMeshUpdate(&self->base, false);
    TypesetUI_OnPreRenderCanvas(self);
}

// The parameter is unnamed because its value makes no difference: passing false still updates an
// inactive text.
void TypesetUI_RegenerateNowEvenIfInactive(UIText* self, bool)
{
    TYP_Text_RequestMeshUpdate(&self->base, true);
    TypesetUI_OnPreRenderCanvas(self);
}

// Lays out a given string without changing m_text here. The result is the component's live text
// info, not a copy, so the next generation overwrites it.
Typeset_TYP_TextInfo* TypesetUI_LayoutWithoutMesh(UIText* self, ScriptingString* text)
{
    TYP_Text_StringToCharArray(&self->base, text, &self->base.m_charBuffer);
    TypesetUI_SetArraySizes(self, self->base.m_charBuffer);
    // In this mode UploadMeshes returns before it touches the canvas renderers.
    self->base.m_renderMode = kRenderNothing;
    TypesetUI_UpdateInnerSize(self);
    // Called for its effect, so that the canvas is cached before the layout asks for its scale.
    TypesetUI_get_canvas(self);
    GenerateTextMesh(self);
    // The mode goes back to kRenderAll whatever it was before the call.
    self->base.m_renderMode = kRenderAll;
    return self->base.m_textInfo;
}

void TypesetUI_CalculateLayoutWidth(UIText* self)
{
    if (!GameObject_get_activeInHierarchy(GameObjectOf(self)))
        return;
    Text* text = &self->base;
    // Measuring is costly, so it is skipped when neither the text nor the transform has changed.
    // The size flag is left set for the height pass.
    if (!text->m_isCalculateSizeRequired &&
        !Transform_get_hasChanged(reinterpret_cast<VuruzEngine_Transform*>(TypesetUI_get_rectTransform(self))))
        return;
    text->m_preferredWidth = TYP_Text_GetPreferredWidth(text);
    TypesetUI_UpdateInnerSize(self);
    // The measured width may lead to a different rectangle, so the next pre-render pass must lay
    // the text out again.
    text->m_isLayoutDirty = true;
}

void TypesetUI_CalculateLayoutHeight(UIText* self)
{
    if (!GameObject_get_activeInHierarchy(GameObjectOf(self)))
        return;
    Text* text = &self->base;
    if (text->m_isCalculateSizeRequired ||
        Transform_get_hasChanged(reinterpret_cast<VuruzEngine_Transform*>(TypesetUI_get_rectTransform(self))))
    {
        text->m_preferredHeight = TYP_Text_GetPreferredHeight(text);
        TypesetUI_UpdateInnerSize(self);
        text->m_isLayoutDirty = true;
    }
    // Cleared here and not in the width pass: the layout system asks for the width first and then
    // the height, and both have to see the flag.
    text->m_isCalculateSizeRequired = false;
}

void TypesetUI_UpdateInnerSize(UIText* self)
{
    // When the base reports no usable margin size, the stored corners stay as they were.
    if (!TYP_Text_ComputeMarginSize(&self->base, TypesetUI_get_rectTransform(self)))
        return;
    self->m_RectTransformCorners = FetchLocalCorners(self);
}

// Sizing: the shared walk, then the children of this component.

int32_t TypesetUI_SetArraySizes(UIText* self, ScriptingArray* chars)
{
    Text* text = &self->base;
    // If the shared walk has nothing to hand out, the children and mesh buffers are left alone and
    // the present count is returned.
    if (!TYP_Text_SizeCharacterArrays(text, chars))
        return text->m_totalCharacterCount;
    Typeset_TYP_TextInfo* info = text->m_textInfo;
    const int32_t materialCount = info->materialCount;
    // Slots are numbered like materials, so materialCount slots are enough: 9 materials reach
    // index 8, and an array of 8 has to grow.
    if (materialCount > TypesetUI_SubMeshSlots(self))
        ArrayResize(&self->m_subTextObjects, VO2ROD_CLASS(Typeset_TYP_SubMeshUI),
                    TYP_Text_SubMeshSlotCount(materialCount));

    const Typeset_MaterialReference* references =
        vo2rod_collections::Elements<Typeset_MaterialReference>(text->m_materialReferences);
    const VuruzEngine_Vector2 pivot = RectTransform_get_pivot(TypesetUI_get_rectTransform(self));
    for (int32_t k = 0; k < materialCount; ++k)
    {
        // A copy, so its fields stay the same while the calls below run.
        const Typeset_MaterialReference reference = references[k];
        VuruzEngine_Mesh* mesh = text->m_mesh;
        // Fetched again in each round, because creating a child can replace the array, as the
        // branch below allows for.
        Typeset_TYP_MeshInfo* meshes = TYP_TextInfo_Meshes(info);
        if (k >= 1)
        {
            if (Slots(self)[k] == nullptr)
            {
                Typeset_TYP_SubMeshUI* child = TYP_SubMeshUI_AddSubTextObject(self, reference);
                // The array may have moved while the child's messages ran.
                Slots(self)[k] = child;
                meshes = TYP_TextInfo_Meshes(info);
                // The entry may hold buffers from an earlier mesh, while the new child brings its
                // own; dropping them lets SizeMeshInfo start afresh.
                meshes[k].vertices = nullptr;
            }
            Typeset_TYP_SubMeshUI* child = Slots(self)[k];
            auto* childRect = reinterpret_cast<VuruzEngine_RectTransform*>(
                Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(child)));
            const VuruzEngine_Vector2 own = RectTransform_get_pivot(childRect);
            if (own.x != pivot.x || own.y != pivot.y)
                RectTransform_set_pivot(childRect, pivot);
            VuruzEngine_Material* shared = child->m_sharedMaterial;
            // Nothing to do when the child already uses the referenced material. A missing or
            // different one goes on to the finer test below.
            if (IsNull(shared) || IdOf(shared) != IdOf(reference.material))
            {
                child->m_isDefaultMaterial = reference.isDefaultMaterial;
                // A default material that samples the same atlas texture is left in place, so a
                // variant set on the child survives. A non-default reference, a missing material
                // or another atlas replaces it, together with the font and sprite assets.
                if (!reference.isDefaultMaterial || IsNull(shared) ||
                    IdOf(Material_get_mainTexture(shared)) != IdOf(Material_get_mainTexture(reference.material)))
                {
                    TYP_SubMeshUI_SetSharedMaterial(child, reference.material);
                    child->m_fontAsset = reference.fontAsset;
                    child->m_spriteAsset = reference.spriteAsset;
                }
            }
            // For a fallback font the child also keeps the material it was derived from, next to
            // the one it draws with.
            if (reference.isFallbackMaterial)
            {
                TYP_SubMeshUI_set_fallbackMaterial(child, reference.material);
                child->m_fallbackSourceMaterial = reference.fallbackMaterial;
            }
            mesh = TYP_SubMeshUI_get_mesh(child);
        }
        // Sizes the buffers by referenceCount, the number of elements that use this material, so
        // material 0 and the children share one path.
        TYP_Text_SizeMeshInfo(&meshes[k], mesh, reference.referenceCount, text->m_isVolumetricText);
    }
    // Children beyond the present count are kept for reuse but lose their mesh, or their old
    // glyphs would stay on screen. Going from 4 materials to 2 empties slots 2 and 3.
    for (int32_t k = materialCount; k < TypesetUI_SubMeshSlots(self) && Slots(self)[k] != nullptr; ++k)
    {
        if (k < Len(info->meshInfo))
            CanvasRenderer_SetMesh(TYP_SubMeshUI_get_canvasRenderer(Slots(self)[k]), nullptr);
    }
    return text->m_totalCharacterCount;
}

// Materials.

void TypesetUI_ResolveFont(UIText* self)
{
    // Property ids are needed by the padding and material code below, so they are looked up first.
    TYP_ShaderUtilities_InitPropertyIDs();
    Text* text = &self->base;
    if (text->m_font == nullptr)
    {
        Typeset_TYP_FontAsset* font = TYP_Text_AssignDefaultFont(text, self, GameObjectOf(self));
        // With no default font either, the text stays without one, and Awake then warns and stops.
        if (font == nullptr)
            return;
        text->m_fontSharedMaterial = font->base.material;
    }
    else
    {
        Typeset_TYP_FontAsset* font = text->m_font;
        TYP_Text_ReadFontDefinitionOnce(font);
        // A material held in m_baseMaterial is used once, when the text has none, and then
        // forgotten so that it cannot replace a later choice.
        if (text->m_fontSharedMaterial == nullptr && self->m_baseMaterial != nullptr)
        {
            text->m_fontSharedMaterial = self->m_baseMaterial;
            self->m_baseMaterial = nullptr;
        }
        // Glyph coordinates refer to the font's own atlas, so a material with another texture
        // would show wrong shapes. It is replaced by the font's material; a font without one
        // leaves the current material and gives a warning.
        if (!TYP_Text_MaterialUsesAtlas(text->m_fontSharedMaterial, font))
        {
            if (IsNull(font->base.material))
                Warn(self, String_Concat3(String_Concat3(NewString(kNoMaterialPrefix), EngineObject_get_name(AsObject(font)),
                                                         NewString(kNoMaterialMiddle)),
                                          EngineObject_get_name(AsObject(GameObjectOf(self))),
                                          NewString(kNoMaterialSuffix)));
            else
                text->m_fontSharedMaterial = font->base.material;
        }
    }
    // Follows the choice of font, since the cached glyphs are looked up in it.
    TYP_Text_CacheSpecialGlyphs(text, text->m_font);
    text->m_padding = TypesetUI_ComputePadding(self);
    TypesetUI_SetMaterialDirty(self);
}

VuruzEngine_Material* TypesetUI_get_materialForRendering(UIText* self)
{
    return TYP_MaterialManager_GetMaterialForRendering(AsMaskable(self), self->base.m_fontSharedMaterial);
}

VuruzEngine_Material* TypesetUI_GetMaskedMaterial(UIText* self, VuruzEngine_Material* baseMaterial)
{
    VuruzEngine_UI_MaskableGraphic* maskable = AsMaskable(self);
    // Finding the stencil id is put off until a material is really asked for, and the result is
    // kept until the flag is raised again.
    if (maskable->m_ShouldRecalculateStencil)
    {
        self->m_stencilID = TYP_MaterialManager_GetStencilId(GameObjectOf(self));
        maskable->m_ShouldRecalculateStencil = false;
    }
    // No mask applies to this object, so the material is drawn as it is.
    if (self->m_stencilID <= 0)
        return baseMaterial;
    // The new material is obtained before the old one is released. Both can be the same one, and
    // releasing first could let go of its last use.
    VuruzEngine_Material* stencil = TYP_MaterialManager_GetStencilMaterial(baseMaterial, self->m_stencilID);
    if (maskable->m_MaskMaterial != nullptr)
        TYP_MaterialManager_ReleaseStencilMaterial(maskable->m_MaskMaterial);
    maskable->m_MaskMaterial = stencil;
    return stencil;
}

void TypesetUI_UpdateMaterial(UIText* self)
{
    // Without a material the renderer keeps what it has.
    if (IsNull(self->base.m_fontSharedMaterial))
        return;
    VuruzEngine_CanvasRenderer* renderer = TypesetUI_get_canvasRenderer(self);
    // The text's own renderer draws one material; further ones are drawn by the children.
    CanvasRenderer_set_materialCount(renderer, 1);
    // The text's own material for rendering (the font's, through the mask), not the graphic's default.
    CanvasRenderer_SetMaterial(renderer, TypesetUI_get_materialForRendering(self), 0);
    // The canvas batches bind the renderer's texture, not the material's.
    CanvasRenderer_SetTexture(renderer, Material_get_mainTexture(self->base.m_fontSharedMaterial));
}

float TypesetUI_ComputePadding(UIText* self)
{
    return Common::SharedPadding(self);
}

void TypesetUI_RefreshPadding(UIText* self)
{
    Common::RefreshOwnPadding(self);
    // Cleared so that OnPreRenderCanvas does not compute the same padding again.
    self->base.m_checkPaddingRequired = false;
    // The child lookup and the update of a single child are template arguments, so the shared loop
    // needs no knowledge of this component's child type.
    Common::RefreshSubMeshPadding<Typeset_TYP_SubMeshUI, TypesetUI_SubMeshAt, TYP_SubMeshUI_UpdateMeshPadding>(self);
}

void TypesetUI_TurnMaskingOn(UIText* self)
{
    Text* text = &self->base;
    // Keywords and clip rectangle are stored on the material. The text therefore needs its own
    // instance first, or other texts with the same font material would be clipped too.
    if (text->m_fontMaterial == nullptr)
    {
        text->m_fontMaterial = TYP_Text_CreateMaterialInstance(text, text->m_fontSharedMaterial);
        CanvasRenderer_SetMaterialAndTexture(TypesetUI_get_canvasRenderer(self), text->m_fontMaterial,
                                             Material_get_mainTexture(text->m_fontSharedMaterial));
    }
    text->m_fontSharedMaterial = text->m_fontMaterial;
    // A shader without a clip rectangle cannot mask, so nothing is written. The state below is
    // still set, which keeps SetOverflowMasking from trying again on its next call.
    if (Material_HasProperty(text->m_fontSharedMaterial, TYP_ShaderUtilities_ID(kTYPShaderID_ClipRect)))
    {
        TYP_Text_SetMaskKeywords(text->m_fontSharedMaterial, kTYPShaderName_KeywordMaskSoft);
        TypesetUI_UpdateMask(self);
    }
    self->m_isMaskingEnabled = true;
}

void TypesetUI_TurnMaskingOff(UIText* self)
{
    Text* text = &self->base;
    if (text->m_fontMaterial != nullptr)
    {
        if (self->m_stencilID > 0)
            text->m_fontSharedMaterial = AsMaskable(self)->m_MaskMaterial;
        CanvasRenderer_SetMaterialAndTexture(TypesetUI_get_canvasRenderer(self), text->m_fontSharedMaterial,
                                             Material_get_mainTexture(text->m_fontSharedMaterial));
        EngineObject_DestroyImmediate(AsObject(text->m_fontMaterial));
        text->m_fontMaterial = nullptr;
    }
    self->m_isMaskingEnabled = false;
}

ScriptingArray* TypesetUI_CollectSharedMaterials(UIText* self)
{
    // This function and the next two leave the walk over the materials to the base and supply the
    // access to the slots. This one reports the materials in use, while CollectMaterialCopies asks
    // for instances.
    return TYP_Text_GetSharedMaterials(&self->base, MaterialSlotsOf(self));
}

void TypesetUI_SetSharedMaterials(UIText* self, ScriptingArray* materials)
{
    TYP_Text_SetSharedMaterials(&self->base, MaterialSlotsOf(self), materials);
}

ScriptingArray* TypesetUI_CollectMaterialCopies(UIText* self)
{
    return TYP_Text_GetMaterials(&self->base, MaterialSlotsOf(self));
}

void TypesetUI_ApplyDepthTest(UIText* self)
{
    VuruzEngine_Canvas* canvas = TypesetUI_get_canvas(self);
    VuruzEngine_Material* material = self->base.m_fontSharedMaterial;
    if (canvas == nullptr || IsNull(material))
        return;
    // An overlay canvas is drawn on top of the scene, so a depth test has no meaning there;
    // m_isOverlay asks for the same behaviour in the other modes.
    const bool overlay = Canvas_get_renderMode(canvas) == kScreenSpaceOverlay || self->base.m_isOverlay;
    Material_SetFloat(material, NewString(TYP_ShaderUtilities_Name(kTYPShaderName_ZTestMode)),
                      overlay ? kDepthTestOff : kDepthTestLessEqual);
}

void TypesetUI_ApplyCulling(UIText* self)
{
    ScriptingString* cull = NewString(TYP_ShaderUtilities_Name(kTYPShaderName_CullMode));
    const float mode = self->base.m_enableCulling ? kCullBack : kCullOff;
    // The mode is set on the material that is really drawn, which under a mask is the stencil
    // variant and not the shared material.
    VuruzEngine_Material* own = TypesetUI_get_materialForRendering(self);
    if (!IsNull(own))
        Material_SetFloat(own, cull, mode);
    for (int32_t i = 1; i < TypesetUI_SubMeshSlots(self) && Slots(self)[i] != nullptr; ++i)
    {
        typedef VuruzEngine_Material* (*MaterialGetter)(void*);
        // Called as a virtual method, so the child answers with its own masked material.
        VuruzEngine_Material* material =
            UI_VIRTUAL(MaterialGetter, Slots(self)[i], VO2ROD_CLASS(VuruzEngine_UI_Graphic), "get_materialForRendering",
                       0)(Slots(self)[i]);
        if (!IsNull(material))
            Material_SetFloat(material, cull, mode);
    }
}

void TypesetUI_ApplyPerspectiveFilter(UIText* self)
{
    TYP_Text_SetPerspectiveCorrection(&self->base);
}

void TypesetUI_ApplyEnvRotation(UIText* self)
{
    TYP_Text_UpdateEnvMapMatrix(&self->base, &self->m_EnvMapMatrix);
}

void TypesetUI_UpdateMask(UIText* self)
{
    WriteClipRect(self, self->base.m_fontSharedMaterial);
}

VuruzEngine_Vector4 TypesetUI_get_maskOffset(UIText* self)
{
    return self->m_maskOffset;
}

void TypesetUI_set_maskOffset(UIText* self, VuruzEngine_Vector4 value)
{
    self->m_maskOffset = value;
    TypesetUI_UpdateMask(self);
    self->base.m_havePropertiesChanged = true;
}

// Mesh output: the base uploads the buffers into the meshes, the canvas renderers take them here.

void TypesetUI_UploadMeshes(UIText* self)
{
    Text* text = &self->base;
    // Nothing is uploaded for a layout-only pass, before Awake has made the mesh, or for an
    // inactive text, even though the layout itself may have run.
    if (text->m_renderMode != kRenderAll || IsNull(text->m_mesh) || !IsActive(self))
        return;
    VuruzEngine_Canvas* canvas = TypesetUI_get_canvas(self);
    // The text keeps data in these vertex channels, and the canvas has to be told to pass them on.
    // They are added to those already set, so channels that others need survive: a canvas at 2
    // becomes 2 | 25 = 27.
    if (canvas != nullptr && Canvas_get_additionalShaderChannels(canvas) != kTextShaderChannels)
        Canvas_set_additionalShaderChannels(canvas, Canvas_get_additionalShaderChannels(canvas) | kTextShaderChannels);
    // The meshes must hold the new buffers before the renderers take them.
    TYP_Text_UploadMeshInfos(text);
    VuruzEngine_CanvasRenderer* renderer = TypesetUI_get_canvasRenderer(self);
    CanvasRenderer_SetMesh(renderer, text->m_mesh);
    // The renderer's colour includes a running fade. Copying it to the children keeps a newly made
    // one in step with the rest of the text.
    const VuruzEngine_Color color = CanvasRenderer_GetColor(renderer);
    for (int32_t i = 1; i < MaterialCount(self); ++i)
    {
        Typeset_TYP_SubMeshUI* child = TypesetUI_SubMeshAt(self, i);
        if (child == nullptr)
            continue;
        VuruzEngine_CanvasRenderer* childRenderer = TYP_SubMeshUI_get_canvasRenderer(child);
        CanvasRenderer_SetMesh(childRenderer, TYP_SubMeshUI_get_mesh(child));
        CanvasRenderer_SetColor(childRenderer, color);
    }
}

void TypesetUI_PushVertexData(UIText* self, int32_t flags)
{
    // Sends vertex data changed in the text info to the screen without a new layout; the flags
    // choose which channels are written.
    for (int32_t i = 0; i < MaterialCount(self); ++i)
    {
        VuruzEngine_Mesh* mesh = MeshOfSlot(self, i);
        Typeset_TYP_MeshInfo* info = MeshInfoAt(self, i);
        VuruzEngine_CanvasRenderer* renderer = RendererOfSlot(self, i);
        // A slot that lacks one of the three is skipped, and the remaining slots are still
        // updated.
        if (mesh == nullptr || info == nullptr || renderer == nullptr)
            continue;
        TYP_Text_WriteMeshChannels(mesh, info, flags);
        CanvasRenderer_SetMesh(renderer, mesh);
    }
}

void TypesetUI_PushVertexData(UIText* self)
{
    // The children's buffers can be longer than what the text now uses; clearing the rest keeps
    // old glyphs from being uploaded.
    for (int32_t i = 1; i < MaterialCount(self); ++i)
        if (Typeset_TYP_MeshInfo* info = MeshInfoAt(self, i))
            TYP_MeshInfo_ClearUnusedVertices(info);
    TypesetUI_PushVertexData(self, kTYPAllMeshChannels);
}

void TypesetUI_UploadMesh(UIText* self, VuruzEngine_Mesh* mesh, int32_t index)
{
    // The caller has already changed the mesh, so its bounds are brought up to date before it is
    // shown. If the slot has no renderer, nothing more happens.
    Mesh_RecalculateBounds(mesh);
    if (VuruzEngine_CanvasRenderer* renderer = RendererOfSlot(self, index))
        CanvasRenderer_SetMesh(renderer, mesh);
}

VuruzEngine_Bounds TypesetUI_GetCompoundBounds(UIText* self)
{
    // The return value tells the base whether the slot has a child and whether the bounds were
    // written.
    auto child = [](void* owner, int32_t i, VuruzEngine_Bounds* out) {
        UIText* canvasText = static_cast<UIText*>(owner);
        if (i >= TypesetUI_SubMeshSlots(canvasText) || Slots(canvasText)[i] == nullptr)
            return false;
        *out = Mesh_get_bounds(TYP_SubMeshUI_get_mesh(Slots(canvasText)[i]));
        return true;
    };
    return TYP_Text_CompoundBounds(Mesh_get_bounds(self->base.m_mesh), child, self);
}

void TypesetUI_ClearAllMeshes(UIText* self)
{
    CanvasRenderer_SetMesh(TypesetUI_get_canvasRenderer(self), nullptr);
    // Walks the slots, not the current material count, so children left over from an earlier text
    // are emptied as well.
    for (int32_t i = 1; i < TypesetUI_SubMeshSlots(self) && Slots(self)[i] != nullptr; ++i)
        CanvasRenderer_SetMesh(TYP_SubMeshUI_get_canvasRenderer(Slots(self)[i]), nullptr);
}

void TypesetUI_EnableSubMeshes(UIText* self, bool state)
{
    Common::EnableSubMeshes(Slots(self), TypesetUI_SubMeshSlots(self), state);
}

// Turns the world scale into the one used for the distance field.
float TypesetUI_CanvasScale(UIText* self, float lossyScaleY)
{
    VuruzEngine_Canvas* canvas = TypesetUI_get_canvas(self);
    if (canvas == nullptr)
        return lossyScaleY;
    switch (Canvas_get_renderMode(canvas))
    {
        // In an overlay canvas the scale factor is part of the world scale, and dividing takes it
        // out: 1.5 with a factor of 1.5 gives 1.
        case kScreenSpaceOverlay: return lossyScaleY / Canvas_get_scaleFactor(canvas);
        // Without a camera there is no view to scale for, so the world scale is ignored.
        case kScreenSpaceCamera: return IsNull(Canvas_get_worldCamera(canvas)) ? 1.0f : lossyScaleY;
        default: return lossyScaleY;
    }
}

// The type strings must agree with the parameters of the C++ functions, because managed callers
// pass their arguments according to them.
VO2ROD_CLASS_BEGIN(Typeset_TypesetUI, VUZ_TYPESET_IMAGE, "Typeset", "TypesetUI", VO2ROD_DEF(Typeset_TYP_Text),
                   kTypeAttrPublic)
    builder.Attribute("VuruzEngine.ExecuteAlways");
    // Just the child array is stored with the component; the hidden fields are working state, set
    // up again by the constructor, Awake and OnEnable or as they are needed.
    const uint32_t stored = kFieldAttrPrivate;
    const uint32_t hidden = kFieldAttrPrivate | kFieldAttrNotSerialized;
    VO2ROD_FIELD(m_subTextObjects, "Typeset.TYP_SubMeshUI[]", stored);
    // Belongs to the field registered right before it, so the two have to stay together.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_previousLossyScaleY, "System.Single", hidden);
    VO2ROD_FIELD(m_RectTransformCorners, "VuruzEngine.Vector3[]", hidden);
    VO2ROD_FIELD(m_canvasRenderer, "VuruzEngine.CanvasRenderer", hidden);
    VO2ROD_FIELD(m_canvas, "VuruzEngine.Canvas", hidden);
    VO2ROD_FIELD(m_initialCharacterCapacity, "System.Int32", hidden);
    VO2ROD_FIELD(m_isMaskingEnabled, "System.Boolean", hidden);
    VO2ROD_FIELD(m_baseMaterial, "VuruzEngine.Material", hidden);
    VO2ROD_FIELD(m_stencilID, "System.Int32", hidden);
    VO2ROD_FIELD(m_maskOffset, "VuruzEngine.Vector4", hidden);
    VO2ROD_FIELD(m_EnvMapMatrix, "VuruzEngine.Matrix4x4", hidden);
    VO2ROD_FIELD(m_autoSizeIterations, "System.Int32", hidden);
    VO2ROD_FIELD(m_isRegisteredForEvents, "System.Boolean", hidden);
    VO2ROD_FIELD(m_transform, "VuruzEngine.Transform", hidden);
    VO2ROD_FIELD(m_rectTransform, "VuruzEngine.RectTransform", hidden);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t virt = pub | kMethodAttrVirtual;
    const uint32_t virtProp = virt | kMethodAttrSpecialName;
    // Has the same value as the constant below; the two names separate methods the base class
    // calls from messages sent by the engine.
    const uint32_t slot = kMethodAttrFamily | kMethodAttrVirtual;
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("Awake", TypesetUI_Awake, "System.Void", "", message);
    VO2ROD_METHOD("OnEnable", TypesetUI_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", TypesetUI_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnDestroy", TypesetUI_OnDestroy, "System.Void", "", message);
    VO2ROD_METHOD("OnRectTransformDimensionsChange", OnRectTransformDimensionsChange, "System.Void", "", message);
    VO2ROD_METHOD("OnCanvasHierarchyChanged", OnCanvasHierarchyChanged, "System.Void", "", message);
    VO2ROD_METHOD("OnTransformParentChanged", OnTransformParentChanged, "System.Void", "", message);
    VO2ROD_METHOD("OnDidApplyAnimationProperties", OnAnimationPropertiesApplied, "System.Void", "", message);
    // Private and not virtual: the engine finds this message by its name.
    VO2ROD_METHOD("LateUpdate", TypesetUI_InternalUpdate, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("get_canvas", TypesetUI_get_canvas, "VuruzEngine.Canvas", "", prop);
    VO2ROD_METHOD("get_canvasRenderer", TypesetUI_get_canvasRenderer, "VuruzEngine.CanvasRenderer", "", prop);
    VO2ROD_METHOD("get_mesh", GetMeshProperty, "VuruzEngine.Mesh", "", virtProp);
    VO2ROD_METHOD("get_materialForRendering", GetMaterialForRenderingProperty, "VuruzEngine.Material", "", virtProp);
    VO2ROD_METHOD("get_autoSizeTextContainer", GetAutoSizeTextContainer, "System.Boolean", "", virtProp);
    VO2ROD_METHOD("set_autoSizeTextContainer", SetAutoSizeTextContainer, "System.Void", "System.Boolean", virtProp);
    VO2ROD_METHOD("get_maskOffset", TypesetUI_get_maskOffset, "VuruzEngine.Vector4", "", prop);
    VO2ROD_METHOD("set_maskOffset", TypesetUI_set_maskOffset, "System.Void", "VuruzEngine.Vector4", prop);
    VO2ROD_METHOD("GetTextInfo", TypesetUI_LayoutWithoutMesh, "Typeset.TYP_TextInfo", "System.String", virt);
    VO2ROD_METHOD("UpdateFontAsset", ReloadFont, "System.Void", "", pub);
    VO2ROD_METHOD("GetCompoundBounds", CompoundBounds, "VuruzEngine.Bounds", "", slot);
    VO2ROD_METHOD("SetAllDirty", TypesetUI_MarkAllDirty, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutDirty", TypesetUI_SetLayoutDirty, "System.Void", "", virt);
    VO2ROD_METHOD("SetVerticesDirty", TypesetUI_SetGeometryDirty, "System.Void", "", virt);
    VO2ROD_METHOD("SetMaterialDirty", TypesetUI_SetMaterialDirty, "System.Void", "", virt);
    VO2ROD_METHOD("Rebuild", TypesetUI_Rebuild, "System.Void", "VuruzEngine.UI.CanvasUpdate", virt);
    VO2ROD_METHOD("UpdateMaterial", TypesetUI_UpdateMaterial, "System.Void", "", message);
    VO2ROD_METHOD("GetModifiedMaterial", TypesetUI_GetMaskedMaterial, "VuruzEngine.Material", "VuruzEngine.Material",
                  virt);
    VO2ROD_METHOD("RecalculateClipping", RefreshClipping, "System.Void", "", virt);
    VO2ROD_METHOD("RecalculateMasking", RefreshStencil, "System.Void", "", virt);
    VO2ROD_METHOD("Cull", CullByRect, "System.Void", "VuruzEngine.Rect,System.Boolean", virt);
    VO2ROD_METHOD("InternalCrossFadeColor", CrossFadeColorToSubMeshes, "System.Void",
                  "VuruzEngine.Color,System.Single,System.Boolean,System.Boolean", slot);
    VO2ROD_METHOD("InternalCrossFadeAlpha", CrossFadeAlphaToSubMeshes, "System.Void",
                  "System.Single,System.Single,System.Boolean", slot);
    VO2ROD_METHOD("LoadFontAsset", TypesetUI_ResolveFont, "System.Void", "", slot);
    VO2ROD_METHOD("SetSharedMaterial", SetSharedMaterial, "System.Void", "VuruzEngine.Material", slot);
    VO2ROD_METHOD("GetMaterial", GetMaterial, "VuruzEngine.Material", "VuruzEngine.Material", slot);
    VO2ROD_METHOD("GetSharedMaterials", TypesetUI_CollectSharedMaterials, "VuruzEngine.Material[]", "", slot);
    VO2ROD_METHOD("SetSharedMaterials", TypesetUI_SetSharedMaterials, "System.Void", "VuruzEngine.Material[]", slot);
    VO2ROD_METHOD("GetMaterials", CollectMaterialCopies, "VuruzEngine.Material[]", "VuruzEngine.Material[]", slot);
    VO2ROD_METHOD("SetFaceColor", SetFaceColor, "System.Void", "VuruzEngine.Color32", slot);
    VO2ROD_METHOD("SetOutlineColor", SetOutlineColor, "System.Void", "VuruzEngine.Color32", slot);
    VO2ROD_METHOD("SetOutlineThickness", SetOutlineThickness, "System.Void", "System.Single", slot);
    VO2ROD_METHOD("SetShaderDepth", TypesetUI_ApplyDepthTest, "System.Void", "", slot);
    VO2ROD_METHOD("SetCulling", TypesetUI_ApplyCulling, "System.Void", "", slot);
    VO2ROD_METHOD("SetPerspectiveCorrection", TypesetUI_ApplyPerspectiveFilter, "System.Void", "",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("UpdateEnvMapMatrix", TypesetUI_ApplyEnvRotation, "System.Void", "", kMethodAttrPrivate);
    // The two entries with this name are told apart by their parameter strings, as are the pairs
    // for ForceMeshUpdate, UpdateVertexData and ClearMesh.
    VO2ROD_METHOD("GetPaddingForMaterial", PaddingForShared, "System.Single", "", slot);
    VO2ROD_METHOD("GetPaddingForMaterial", ComputePadding, "System.Single", "VuruzEngine.Material", slot);
    VO2ROD_METHOD("GetTextContainerLocalCorners", FetchLocalCorners, "VuruzEngine.Vector3[]", "", slot);
    VO2ROD_METHOD("ForceMeshUpdate", ForceUpdate, "System.Void", "", virt);
    VO2ROD_METHOD("ForceMeshUpdate", ForceUpdateIgnoring, "System.Void", "System.Boolean", virt);
    VO2ROD_METHOD("UpdateGeometry", TypesetUI_UploadMesh, "System.Void", "VuruzEngine.Mesh,System.Int32", virt);
    VO2ROD_METHOD("UpdateVertexData", UpdateVertexDataFlags, "System.Void", "System.Int32", virt);
    VO2ROD_METHOD("UpdateVertexData", UpdateVertexDataAll, "System.Void", "", virt);
    VO2ROD_METHOD("UpdateMeshPadding", TypesetUI_RefreshPadding, "System.Void", "", virt);
    VO2ROD_METHOD("SetArraySizes", TypesetUI_SetArraySizes, "System.Int32", "System.Int32[]", slot);
    VO2ROD_METHOD("ComputeMarginSize", TypesetUI_UpdateInnerSize, "System.Void", "", virt);
    VO2ROD_METHOD("SetActiveSubMeshes", EnableSubMeshes, "System.Void", "System.Boolean", slot);
    VO2ROD_METHOD("ClearMesh", ClearMeshAll, "System.Void", "", virt);
    VO2ROD_METHOD("ClearMesh", ClearMeshUpload, "System.Void", "System.Boolean", virt);
    VO2ROD_METHOD("UploadMeshes", TypesetUI_UploadMeshes, "System.Void", "", slot);
    VO2ROD_METHOD("SetOverflowMasking", SetOverflowMasking, "System.Void", "System.Boolean", slot);
    VO2ROD_METHOD("GetSubMeshPadding", GetSubMeshPadding, "System.Single", "System.Int32", slot);
    VO2ROD_METHOD("GetSubMeshMesh", GetSubMeshMesh, "VuruzEngine.Mesh", "System.Int32", slot);
    VO2ROD_METHOD("GetVerticalWorldScale", GetVerticalWorldScale, "System.Single", "", slot);
    VO2ROD_METHOD("EnableMasking", TypesetUI_TurnMaskingOn, "System.Void", "", slot);
    VO2ROD_METHOD("DisableMasking", TypesetUI_TurnMaskingOff, "System.Void", "", slot);
    VO2ROD_METHOD("UpdateMask", TypesetUI_UpdateMask, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("CalculateLayoutInputHorizontal", TypesetUI_CalculateLayoutWidth, "System.Void", "", virt);
    VO2ROD_METHOD("CalculateLayoutInputVertical", TypesetUI_CalculateLayoutHeight, "System.Void", "", virt);
    VO2ROD_METHOD("OnPreRenderCanvas", TypesetUI_OnPreRenderCanvas, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
