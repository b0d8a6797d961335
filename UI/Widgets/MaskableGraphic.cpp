/*
 * Makes a graphic obey the two kinds of mask above it. For stencil masks, it counts the enclosing
 * levels and swaps its material for one that tests the matching stencil bits; the count is cached
 * and redone only after m_ShouldRecalculateStencil has been set. For rect masks, it registers
 * itself with the nearest eligible RectMask2D, which can then drive it through Cull and
 * SetClipRect. Enabling, disabling and changes of parent or canvas refresh both sides, and a
 * graphic that shares its object with a Mask also passes enabling and disabling on to the
 * maskables below.
 */
#include "UI/Widgets/MaskableGraphic.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "UI/Widgets/Mask.h"
#include "UI/Widgets/MaskUtilities.h"
#include "UI/Widgets/RectMask2D.h"
#include "UI/Widgets/StencilMaterial.h"
#include "Runtime/Shaders/UIStencilPropertyNames.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

namespace
{
typedef VuruzEngine_UI_MaskableGraphic MaskableGraphic;

VuruzEngine_Component* AsComponent(MaskableGraphic* self)
{
    return reinterpret_cast<VuruzEngine_Component*>(self);
}

VuruzEngine_Transform* TransformOf(MaskableGraphic* self)
{
    return reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(AsComponent(self)));
}

// Dispatched through the object's class, so an override in a derived graphic runs instead of
// Graphic's own body.
void SetMaterialDirty(MaskableGraphic* self)
{
    UI_VIRTUAL(void (*)(MaskableGraphic*), self, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "SetMaterialDirty", 0)(self);
}

// The result can be null, so callers test it with UIExists before use.
VuruzEngine_UI_Mask* MaskOnObject(MaskableGraphic* self)
{
    return reinterpret_cast<VuruzEngine_UI_Mask*>(Component_GetComponent(
        AsComponent(self), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_UI_Mask))));
}

// The cull flag follows; a graphic coming back into view is queued again when it is dirty.
void UpdateCull(MaskableGraphic* self, bool cull)
{
    VuruzEngine_CanvasRenderer* renderer = Graphic_get_canvasRenderer(&self->base);
    // Leaving early on an unchanged flag keeps OnCullingChanged limited to real transitions,
    // however often Cull is called.
    if (CanvasRenderer_get_cull(renderer) == cull)
        return;
    CanvasRenderer_set_cull(renderer, cull);
    UI_VIRTUAL(void (*)(MaskableGraphic*), self, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "OnCullingChanged", 0)(self);
}

// The field is cleared after the material is handed back, so that a later release or material
// change cannot return the same one twice.
void ReleaseMaskMaterial(MaskableGraphic* self)
{
    StencilMaterial_Remove(self->m_MaskMaterial);
    self->m_MaskMaterial = nullptr;
}

// Runs Graphic's version of the message by calling its native function directly. A virtual call
// would land in MaskableGraphic's override again and recurse without end. The method is looked up
// once and kept in the static.
void Graphic_OnCanvasHierarchyChangedBase(MaskableGraphic* self)
{
    // The base body is what Graphic registered for the message.
    static const ScriptingMethodPtr s_Base =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_UI_Graphic), "OnCanvasHierarchyChanged", 0);
    reinterpret_cast<void (*)(VuruzEngine_UI_Graphic*)>(s_Base->nativeFunction)(&self->base);
}

void Graphic_OnTransformParentChangedBase(MaskableGraphic* self)
{
    static const ScriptingMethodPtr s_Base =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_UI_Graphic), "OnTransformParentChanged", 0);
    reinterpret_cast<void (*)(VuruzEngine_UI_Graphic*)>(s_Base->nativeFunction)(&self->base);
}

// Declared ahead because HierarchyChanged calls it before its definition.
void UpdateClipParent(MaskableGraphic* self);

void HierarchyChanged(MaskableGraphic* self)
{
    // An inactive graphic can skip the work, because OnEnable sets the flag, finds the clip parent
    // and dirties the material again.
    if (!UIBehaviour_IsActive(&self->base.base))
        return;
    // A new parent or canvas can change both the number of masks above and the nearest rect mask,
    // so the cached depth is dropped and the clip parent looked up again.
    self->m_ShouldRecalculateStencil = true;
    UpdateClipParent(self);
    SetMaterialDirty(self);
}

void MaskableGraphic_OnParentChanged(MaskableGraphic* self)
{
    Graphic_OnTransformParentChangedBase(self);
    HierarchyChanged(self);
}

void MaskableGraphic_OnCanvasHierarchyChanged(MaskableGraphic* self)
{
    Graphic_OnCanvasHierarchyChangedBase(self);
    HierarchyChanged(self);
}

// Moves the graphic's registration from the old rect mask to the new one. A graphic that is
// inactive or not maskable gets no new mask, so calling this from OnDisable takes it out of the
// old one.
void UpdateClipParent(MaskableGraphic* self)
{
    VuruzEngine_UI_RectMask2D* next =
        self->m_Maskable && UIBehaviour_IsActive(&self->base.base)
            ? MaskUtilities_GetRectMaskForClippable(reinterpret_cast<ScriptingObject*>(self))
            : nullptr;
    VuruzEngine_UI_RectMask2D* parent = self->m_ParentMask;
    // The old mask is left when it is no longer the nearest one, or when it still is but has
    // become inactive.
    if (UIExists(parent) && (!UISameObject(next, parent) || !UIBehaviour_CallIsActive(next)))
    {
        RectMask2D_RemoveClippable(parent, reinterpret_cast<ScriptingObject*>(self));
        // Once removed, the graphic no longer gets culling updates from the old mask, so a cull
        // flag left set would keep it hidden.
        UpdateCull(self, false);
    }
    // Also runs when the mask has not changed, so the graphic can be passed to
    // RectMask2D_AddClippable repeatedly for the same mask.
    if (UIExists(next) && UIBehaviour_CallIsActive(next))
        RectMask2D_AddClippable(next, reinterpret_cast<ScriptingObject*>(self));
    self->m_ParentMask = next;
}

// Gives the graphic's rectangle in the root canvas's local space, the space in which Cull compares
// it. Without a canvas the corners stay in world space.
VuruzEngine_Rect RootCanvasRect(MaskableGraphic* self)
{
    // Fills the four-entry array made by the constructor, so a cull test allocates no array of its
    // own. The conversion below overwrites it in place, and its contents hold only until the next
    // call.
    RectTransform_GetWorldCorners(Graphic_get_rectTransform(&self->base), self->m_Corners);
    VuruzEngine_Vector3* corners = vo2rod_collections::Elements<VuruzEngine_Vector3>(self->m_Corners);
    VuruzEngine_Canvas* canvas = Graphic_get_canvas(&self->base);
    if (UIExists(canvas))
    {
        VuruzEngine_Matrix4x4 toLocal = Transform_get_worldToLocalMatrix(reinterpret_cast<VuruzEngine_Transform*>(
            Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(Canvas_get_rootCanvas(canvas)))));
        for (int i = 0; i < 4; ++i)
            corners[i] = Matrix4x4_MultiplyPoint(&toLocal, corners[i]);
    }
    // Corners 0 and 2 are diagonally opposite, so they fix the whole rectangle: (10, 20) and (110,
    // 70) give x 10, y 20, width 100 and height 50.
    return VuruzEngine_Rect{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

VuruzEngine_GameObject* MaskableGraphic_get_gameObject(MaskableGraphic* self)
{
    return UIGameObjectOf(self);
}

VuruzEngine_RectTransform* MaskableGraphic_get_rectTransform(MaskableGraphic* self)
{
    return Graphic_get_rectTransform(&self->base);
}
} // namespace

// Reached through IClippable when MaskUtilities_Notify2DMaskStateChanged announces a change in a
// mask above.
void MaskableGraphic_RecalculateClipping(VuruzEngine_UI_MaskableGraphic* self)
{
    UpdateClipParent(self);
}

void MaskableGraphic_Cull(VuruzEngine_UI_MaskableGraphic* self, VuruzEngine_Rect clipRect, bool validRect)
{
    VuruzEngine_Rect root = RootCanvasRect(self);
    // An invalid rectangle culls without looking at its values. With a valid one, a graphic
    // covering x 0 to 100 is culled by a clip rectangle covering x 200 to 250, since the two do
    // not meet.
    UpdateCull(self, !validRect || !Rect_Overlaps(&clipRect, root, true));
}

// Clipping is separate from culling: this limits which part of the graphic is drawn, while Cull
// decides whether it is drawn at all. An invalid rectangle turns clipping off.
void MaskableGraphic_SetClipRect(VuruzEngine_UI_MaskableGraphic* self, VuruzEngine_Rect clipRect, bool validRect)
{
    VuruzEngine_CanvasRenderer* renderer = Graphic_get_canvasRenderer(&self->base);
    if (validRect)
        CanvasRenderer_EnableRectClipping(renderer, clipRect);
    else
        CanvasRenderer_DisableRectClipping(renderer);
}

void MaskableGraphic_ctor(VuruzEngine_UI_MaskableGraphic* self)
{
    // The fields are set before Graphic_ctor, so code reached from the base constructor already
    // finds them filled. Starting with the flag set makes the first material request compute the
    // depth.
    self->m_ShouldRecalculateStencil = true;
    self->m_Maskable = true;
    self->m_Corners = vo2rod_collections::NewArray<VuruzEngine_Vector3>(4);
    Graphic_ctor(&self->base);
}

bool MaskableGraphic_get_maskable(VuruzEngine_UI_MaskableGraphic* self)
{
    return self->m_Maskable;
}

void MaskableGraphic_set_maskable(VuruzEngine_UI_MaskableGraphic* self, bool value)
{
    if (self->m_Maskable == value)
        return;
    self->m_Maskable = value;
    // The cached depth depends on m_Maskable, so it is dropped here; the next GetModifiedMaterial
    // call computes it anew, or sets it to 0 when masking is off.
    self->m_ShouldRecalculateStencil = true;
    SetMaterialDirty(self);
}

// Returns the material to draw with: baseMaterial unchanged when no stencil mask applies,
// otherwise a variant with a stencil test.
VuruzEngine_Material* MaskableGraphic_GetModifiedMaterial(VuruzEngine_UI_MaskableGraphic* self,
                                                          VuruzEngine_Material* baseMaterial)
{
    if (self->m_ShouldRecalculateStencil)
    {
        VuruzEngine_Transform* own = TransformOf(self);
        // Counting stops at the nearest sort-overriding canvas, or at the outermost canvas when
        // none overrides, so masks beyond it have no effect.
        self->m_StencilValue =
            self->m_Maskable ? MaskUtilities_GetStencilDepth(own, MaskUtilities_FindRootSortOverrideCanvas(own)) : 0;
        self->m_ShouldRecalculateStencil = false;
    }
    // A graphic carrying an active mask leaves its material to the mask.
    VuruzEngine_UI_Mask* mask = MaskOnObject(self);
    if (self->m_StencilValue > 0 && (!UIExists(mask) || !UIBehaviour_CallIsActive(mask)))
    {
        // Sets one low bit for each enclosing mask: depth 1 gives 1, depth 2 gives 3 and depth 3
        // gives 7. Requiring equality on those bits draws only where all the enclosing masks
        // wrote, and the keep operation leaves the stencil as it was for the graphics that follow.
        const int32_t bits = static_cast<int32_t>(~(0xFFFFFFFFu << self->m_StencilValue));
        VuruzEngine_Material* masked = StencilMaterial_Add(baseMaterial, bits, kUIStencilOpKeep, kUICompareEqual,
                                                           kUIColorWriteMaskAll, bits, 0);
        StencilMaterial_Remove(self->m_MaskMaterial);
        // Remembered so that the next change or ReleaseMaskMaterial can hand it back to
        // StencilMaterial_Remove.
        self->m_MaskMaterial = masked;
        return masked;
    }
    return baseMaterial;
}

// Only drops the old result; the new depth is computed when GetModifiedMaterial is next called, so
// several notifications in a row cost one hierarchy walk.
void MaskableGraphic_RecalculateMasking(VuruzEngine_UI_MaskableGraphic* self)
{
    ReleaseMaskMaterial(self);
    self->m_ShouldRecalculateStencil = true;
    SetMaterialDirty(self);
}

void MaskableGraphic_OnEnable(VuruzEngine_UI_MaskableGraphic* self)
{
    Graphic_OnEnable(&self->base);
    self->m_ShouldRecalculateStencil = true;
    UpdateClipParent(self);
    SetMaterialDirty(self);
    // Enabling a graphic that carries a mask can change the depth of those below, because
    // GetStencilDepth counts a mask only while its graphic is active. The notification skips this
    // object, which the lines above have already refreshed.
    if (UIExists(MaskOnObject(self)))
        MaskUtilities_NotifyStencilStateChanged(AsComponent(self));
}

void MaskableGraphic_OnDisable(VuruzEngine_UI_MaskableGraphic* self)
{
    Graphic_OnDisable(&self->base);
    self->m_ShouldRecalculateStencil = true;
    SetMaterialDirty(self);
    // Comes after the base has handled the disable; when UIBehaviour_IsActive then reports false,
    // the lookup yields no mask and the graphic leaves its old one.
    UpdateClipParent(self);
    ReleaseMaskMaterial(self);
    // The levels below may have lost a mask along with this graphic, so they must recount.
    if (UIExists(MaskOnObject(self)))
        MaskUtilities_NotifyStencilStateChanged(AsComponent(self));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_MaskableGraphic, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "MaskableGraphic",
                   VO2ROD_DEF(VuruzEngine_UI_Graphic), kTypeAttrPublic | kTypeAttrAbstract)
    builder.Interface("VuruzEngine.UI.IClippable");
    builder.Interface("VuruzEngine.UI.IMaskable");
    builder.Interface("VuruzEngine.UI.IMaterialModifier");
    const uint32_t hidden = kFieldAttrFamily | kFieldAttrNotSerialized;
    VO2ROD_FIELD(m_ShouldRecalculateStencil, "System.Boolean", hidden);
    VO2ROD_FIELD(m_MaskMaterial, "VuruzEngine.Material", hidden);
    VO2ROD_FIELD(m_ParentMask, "VuruzEngine.UI.RectMask2D", kFieldAttrPrivate | kFieldAttrNotSerialized);
    // Registered by hand because its managed name comes from kMaskableField instead of the struct
    // member's name.
    builder.Field(kMaskableField, "System.Boolean", static_cast<uint32_t>(offsetof(ThisStruct, m_Maskable)),
                  kFieldAttrPrivate);
    // The call names no field, so it has to stay directly behind the one it marks.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_OnCullStateChanged, "System.Object", kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_IncludeForMasking, "System.Boolean", hidden);
    VO2ROD_FIELD(m_StencilValue, "System.Int32", hidden);
    VO2ROD_FIELD(m_Corners, "VuruzEngine.Vector3[]", kFieldAttrPrivate | kFieldAttrNotSerialized);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t virt = pub | kMethodAttrVirtual;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    // Family and virtual: the engine messages can be overridden by derived graphics but are not
    // public.
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", MaskableGraphic_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_maskable", MaskableGraphic_get_maskable, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_maskable", MaskableGraphic_set_maskable, "System.Void", "System.Boolean", prop);
    VO2ROD_METHOD("GetModifiedMaterial", MaskableGraphic_GetModifiedMaterial, "VuruzEngine.Material",
                  "VuruzEngine.Material", virt);
    VO2ROD_METHOD("RecalculateClipping", MaskableGraphic_RecalculateClipping, "System.Void", "", virt);
    VO2ROD_METHOD("Cull", MaskableGraphic_Cull, "System.Void", "VuruzEngine.Rect,System.Boolean", virt);
    VO2ROD_METHOD("SetClipRect", MaskableGraphic_SetClipRect, "System.Void", "VuruzEngine.Rect,System.Boolean", virt);
    // Registered under the interface's full name and as private, so the two getters are reached
    // through IClippable and do not stand beside the public members of the class.
    VO2ROD_METHOD("VuruzEngine.UI.IClippable.get_gameObject", MaskableGraphic_get_gameObject, "VuruzEngine.GameObject",
                  "", kMethodAttrPrivate | kMethodAttrVirtual | kMethodAttrFinal | kMethodAttrSpecialName);
    VO2ROD_METHOD("VuruzEngine.UI.IClippable.get_rectTransform", MaskableGraphic_get_rectTransform,
                  "VuruzEngine.RectTransform", "",
                  kMethodAttrPrivate | kMethodAttrVirtual | kMethodAttrFinal | kMethodAttrSpecialName);
    VO2ROD_METHOD("RecalculateMasking", MaskableGraphic_RecalculateMasking, "System.Void", "", virt);
    VO2ROD_METHOD("OnEnable", MaskableGraphic_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", MaskableGraphic_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnTransformParentChanged", MaskableGraphic_OnParentChanged, "System.Void", "", message);
    VO2ROD_METHOD("OnCanvasHierarchyChanged", MaskableGraphic_OnCanvasHierarchyChanged, "System.Void", "", message);
VO2ROD_CLASS_END()
