#include "UI/Widgets/MaskableGraphic.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "UI/Widgets/Mask.h"
#include "UI/Widgets/MaskUtilities.h"
#include "UI/Widgets/StencilMaterial.h"
#include "Runtime/Shaders/UIStencilPropertyNames.h"
#include "VuruzEngine/CoreModule/Component.h"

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

void SetMaterialDirty(MaskableGraphic* self)
{
    UI_VIRTUAL(void (*)(MaskableGraphic*), self, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "SetMaterialDirty", 0)(self);
}

VuruzEngine_UI_Mask* MaskOnObject(MaskableGraphic* self)
{
    return reinterpret_cast<VuruzEngine_UI_Mask*>(Component_GetComponent(
        AsComponent(self), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_UI_Mask))));
}

void ReleaseMaskMaterial(MaskableGraphic* self)
{
    StencilMaterial_Remove(self->m_MaskMaterial);
    self->m_MaskMaterial = nullptr;
}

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

void HierarchyChanged(MaskableGraphic* self)
{
    if (!UIBehaviour_IsActive(&self->base.base))
        return;
    self->m_ShouldRecalculateStencil = true;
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

void MaskableGraphic_RecalculateClipping(MaskableGraphic*)
{
}
} // namespace

void MaskableGraphic_ctor(VuruzEngine_UI_MaskableGraphic* self)
{
    self->m_ShouldRecalculateStencil = true;
    self->m_Maskable = true;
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
    self->m_ShouldRecalculateStencil = true;
    SetMaterialDirty(self);
}

VuruzEngine_Material* MaskableGraphic_GetModifiedMaterial(VuruzEngine_UI_MaskableGraphic* self,
                                                          VuruzEngine_Material* baseMaterial)
{
    if (self->m_ShouldRecalculateStencil)
    {
        VuruzEngine_Transform* own = TransformOf(self);
        self->m_StencilValue =
            self->m_Maskable ? MaskUtilities_GetStencilDepth(own, MaskUtilities_FindRootSortOverrideCanvas(own)) : 0;
        self->m_ShouldRecalculateStencil = false;
    }
    // A graphic carrying an active mask leaves its material to the mask.
    VuruzEngine_UI_Mask* mask = MaskOnObject(self);
    if (self->m_StencilValue > 0 && (!UIExists(mask) || !UIBehaviour_CallIsActive(mask)))
    {
        const int32_t bits = static_cast<int32_t>(~(0xFFFFFFFFu << self->m_StencilValue));
        VuruzEngine_Material* masked = StencilMaterial_Add(baseMaterial, bits, kUIStencilOpKeep, kUICompareEqual,
                                                           kUIColorWriteMaskAll, bits, 0);
        StencilMaterial_Remove(self->m_MaskMaterial);
        self->m_MaskMaterial = masked;
        return masked;
    }
    return baseMaterial;
}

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
    SetMaterialDirty(self);
    if (UIExists(MaskOnObject(self)))
        MaskUtilities_NotifyStencilStateChanged(AsComponent(self));
}

void MaskableGraphic_OnDisable(VuruzEngine_UI_MaskableGraphic* self)
{
    Graphic_OnDisable(&self->base);
    self->m_ShouldRecalculateStencil = true;
    SetMaterialDirty(self);
    ReleaseMaskMaterial(self);
    if (UIExists(MaskOnObject(self)))
        MaskUtilities_NotifyStencilStateChanged(AsComponent(self));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_MaskableGraphic, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "MaskableGraphic",
                   VO2ROD_DEF(VuruzEngine_UI_Graphic), kTypeAttrPublic | kTypeAttrAbstract)
    builder.Interface("VuruzEngine.UI.IMaskable");
    builder.Interface("VuruzEngine.UI.IMaterialModifier");
    const uint32_t hidden = kFieldAttrFamily | kFieldAttrNotSerialized;
    VO2ROD_FIELD(m_ShouldRecalculateStencil, "System.Boolean", hidden);
    VO2ROD_FIELD(m_MaskMaterial, "VuruzEngine.Material", hidden);
    VO2ROD_FIELD(m_ParentMask, "VuruzEngine.MonoBehaviour", kFieldAttrPrivate | kFieldAttrNotSerialized);
    builder.Field(kMaskableField, "System.Boolean", static_cast<uint32_t>(offsetof(ThisStruct, m_Maskable)),
                  kFieldAttrPrivate);
    VO2ROD_FIELD(m_OnCullStateChanged, "System.Object", kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_IncludeForMasking, "System.Boolean", hidden);
    VO2ROD_FIELD(m_StencilValue, "System.Int32", hidden);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t virt = pub | kMethodAttrVirtual;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", MaskableGraphic_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_maskable", MaskableGraphic_get_maskable, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_maskable", MaskableGraphic_set_maskable, "System.Void", "System.Boolean", prop);
    VO2ROD_METHOD("GetModifiedMaterial", MaskableGraphic_GetModifiedMaterial, "VuruzEngine.Material",
                  "VuruzEngine.Material", virt);
    VO2ROD_METHOD("RecalculateClipping", MaskableGraphic_RecalculateClipping, "System.Void", "", virt);
    VO2ROD_METHOD("RecalculateMasking", MaskableGraphic_RecalculateMasking, "System.Void", "", virt);
    VO2ROD_METHOD("OnEnable", MaskableGraphic_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", MaskableGraphic_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnTransformParentChanged", MaskableGraphic_OnParentChanged, "System.Void", "", message);
    VO2ROD_METHOD("OnCanvasHierarchyChanged", MaskableGraphic_OnCanvasHierarchyChanged, "System.Void", "", message);
VO2ROD_CLASS_END()
