/*
 * Turns a graphic into a stencil mask by swapping its material for one that writes the stencil
 * buffer, and gives its canvas renderer a pop material that undoes the write. Enabling, disabling
 * or toggling visibility marks the graphic's material dirty; GetModifiedMaterial then builds both
 * materials from the mask's nesting depth. The component holds one count on each material until it
 * is replaced or the mask is disabled. Raycasts are filtered by the rectangle alone, and the class
 * definition at the end registers the methods by name for virtual calls.
 */
#include "UI/Widgets/Mask.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/Widgets/MaskUtilities.h"
#include "UI/Widgets/StencilMaterial.h"
#include "Runtime/Shaders/UIStencilPropertyNames.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/UIModule/RectTransformUtility.h"

namespace
{
typedef VuruzEngine_UI_Mask Mask;

// Each nesting level takes one bit of an 8-bit stencil, so depths 0 to 7 fit. At depth 7 the
// reference value is 2 * 128 - 1 = 255, which uses all the bits.
constexpr int32_t kMaxStencilDepth = 8;

VuruzEngine_Component* AsComponent(Mask* self)
{
    return reinterpret_cast<VuruzEngine_Component*>(self);
}

// Dispatches by method name and argument count, so an override in a derived graphic runs.
void SetGraphicMaterialDirty(VuruzEngine_UI_Graphic* graphic)
{
    UI_VIRTUAL(void (*)(VuruzEngine_UI_Graphic*), graphic, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "SetMaterialDirty",
               0)(graphic);
}

// A held copy is let go before its successor is stored, so each holder keeps one count.
void Replace(VuruzEngine_Material*& held, VuruzEngine_Material* next)
{
    // The argument next was acquired before this call. If it is the same shared material as held,
    // its count rises before it drops and doesn't reach zero in between. On first use held is
    // null.
    StencilMaterial_Remove(held);
    held = next;
}

void Mask_OnEnable(Mask* self)
{
    UIBehaviour_Hook(&self->base);
    if (VuruzEngine_UI_Graphic* graphic = Mask_get_graphic(self))
    {
        // The depth 0 branch of GetModifiedMaterial doesn't set this flag, so an outermost mask
        // relies on it being set here.
        CanvasRenderer_set_hasPopInstruction(Graphic_get_canvasRenderer(graphic), true);
        SetGraphicMaterialDirty(graphic);
    }
    MaskUtilities_NotifyStencilStateChanged(AsComponent(self));
}

void Mask_OnDisable(Mask* self)
{
    UIBehaviour_Hook(&self->base);
    if (VuruzEngine_UI_Graphic* graphic = Mask_get_graphic(self))
    {
        SetGraphicMaterialDirty(graphic);
        VuruzEngine_CanvasRenderer* renderer = Graphic_get_canvasRenderer(graphic);
        // The renderer's pop slots are emptied before the materials are released below, so it
        // isn't left with a slot for a material this mask has given up.
        CanvasRenderer_set_hasPopInstruction(renderer, false);
        CanvasRenderer_set_popMaterialCount(renderer, 0);
    }
    Replace(self->m_MaskMaterial, nullptr);
    Replace(self->m_UnmaskMaterial, nullptr);
    MaskUtilities_NotifyStencilStateChanged(AsComponent(self));
}

bool Mask_IsRaycastLocationValid(Mask* self, VuruzEngine_Vector2 sp, VuruzEngine_Camera* eventCamera)
{
    // A disabled mask accepts every point, so it doesn't block clicks. An enabled one tests the
    // rectangle only, not the graphic's shape or transparency.
    if (!Behaviour_get_isActiveAndEnabled(reinterpret_cast<VuruzEngine_Behaviour*>(self)))
        return true;
    return RectTransformUtility_RectangleContainsScreenPoint(Mask_get_rectTransform(self), sp, eventCamera);
}
} // namespace

void Mask_ctor(VuruzEngine_UI_Mask* self)
{
    self->m_ShowMaskGraphic = true;
    UIBehaviour_ctor(&self->base);
}

VuruzEngine_RectTransform* Mask_get_rectTransform(VuruzEngine_UI_Mask* self)
{
    // Looked up once and then kept, unlike the graphic below, which is searched for again when the
    // cached one no longer exists.
    if (self->m_RectTransform == nullptr)
        self->m_RectTransform = reinterpret_cast<VuruzEngine_RectTransform*>(Component_GetComponent(
            AsComponent(self), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_RectTransform))));
    return self->m_RectTransform;
}

VuruzEngine_UI_Graphic* Mask_get_graphic(VuruzEngine_UI_Mask* self)
{
    if (!UIExists(self->m_Graphic))
        self->m_Graphic = reinterpret_cast<VuruzEngine_UI_Graphic*>(Component_GetComponent(
            AsComponent(self), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_UI_Graphic))));
    // A destroyed graphic comes back as a plain null, so callers can use an ordinary pointer test.
    return UIExists(self->m_Graphic) ? self->m_Graphic : nullptr;
}

bool Mask_get_showMaskGraphic(VuruzEngine_UI_Mask* self)
{
    return self->m_ShowMaskGraphic;
}

void Mask_set_showMaskGraphic(VuruzEngine_UI_Mask* self, bool value)
{
    // An unchanged value returns early and spares a material rebuild.
    if (self->m_ShowMaskGraphic == value)
        return;
    self->m_ShowMaskGraphic = value;
    if (VuruzEngine_UI_Graphic* graphic = Mask_get_graphic(self))
        SetGraphicMaterialDirty(graphic);
}

bool Mask_MaskEnabled(VuruzEngine_UI_Mask* self)
{
    return UIBehaviour_CallIsActive(self) && Mask_get_graphic(self) != nullptr;
}

// Goes through the registered name rather than calling Mask_MaskEnabled directly, so a derived
// class can decide whether masking applies.
bool Mask_CallMaskEnabled(VuruzEngine_UI_Mask* self)
{
    return UI_VIRTUAL(bool (*)(Mask*), self, VO2ROD_CLASS(VuruzEngine_UI_Mask), "MaskEnabled", 0)(self);
}

// Returns baseMaterial unchanged when masking is off or nested too deeply; the held materials are
// then left as they are.
VuruzEngine_Material* Mask_GetModifiedMaterial(VuruzEngine_UI_Mask* self, VuruzEngine_Material* baseMaterial)
{
    if (!Mask_CallMaskEnabled(self))
        return baseMaterial;
    VuruzEngine_Transform* own = reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(AsComponent(self)));
    // Depth is measured up to the root or sort-overriding canvas, and 0 means the outermost mask.
    const int32_t depth = MaskUtilities_GetStencilDepth(own, MaskUtilities_FindRootSortOverrideCanvas(own));
    if (depth >= kMaxStencilDepth)
    {
        Debug_LogErrorWithContext(
            reinterpret_cast<ScriptingObject*>(scripting_string_new("Attempting to use a stencil mask with depth > 8")),
            Component_get_gameObject(AsComponent(self)));
        return baseMaterial;
    }
    // With a colour mask of 0 the graphic still writes its shape to the stencil but leaves no
    // visible pixels.
    const int32_t colorMask = self->m_ShowMaskGraphic ? kUIColorWriteMaskAll : 0;
    VuruzEngine_CanvasRenderer* renderer = Graphic_get_canvasRenderer(Mask_get_graphic(self));
    VuruzEngine_Material* unmask = nullptr;
    // The outermost mask has no parent to test against, so it writes 1 wherever it draws, and its
    // pop material sets those pixels back to 0.
    if (depth == 0)
    {
        Replace(self->m_MaskMaterial,
                StencilMaterial_Add(baseMaterial, 1, kUIStencilOpReplace, kUICompareAlways, colorMask));
        unmask = StencilMaterial_Add(baseMaterial, 1, kUIStencilOpZero, kUICompareAlways, 0);
    }
    else
    {
        // For depth 2, bit is 4: the reference is 7, the read mask 3 and the write mask 7. Only
        // pixels whose low two bits are both set, inside both outer masks, pass and become 7.
        const int32_t bit = 1 << depth;
        Replace(self->m_MaskMaterial, StencilMaterial_Add(baseMaterial, 2 * bit - 1, kUIStencilOpReplace,
                                                          kUICompareEqual, colorMask, bit - 1, 2 * bit - 1));
        CanvasRenderer_set_hasPopInstruction(renderer, true);
        // Restores the parent's value. At depth 2 the reference is 3 and the write mask 7, so a
        // pixel holding 7 passes the test on its low bits and returns to 3.
        unmask = StencilMaterial_Add(baseMaterial, bit - 1, kUIStencilOpReplace, kUICompareEqual, 0, bit - 1,
                                     2 * bit - 1);
    }
    // The field takes over the count on unmask before the renderer is given the material.
    Replace(self->m_UnmaskMaterial, unmask);
    // The slot count is set first, so that index 0 exists when the material is assigned.
    CanvasRenderer_set_popMaterialCount(renderer, 1);
    CanvasRenderer_SetPopMaterial(renderer, self->m_UnmaskMaterial, 0);
    return self->m_MaskMaterial;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Mask, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "Mask",
                   VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic)
    builder.Interface("VuruzEngine.ICanvasRaycastFilter");
    builder.Interface("VuruzEngine.UI.IMaterialModifier");
    // The component cache, like the graphic and both materials below, is rebuilt at run time and
    // so isn't serialized.
    VO2ROD_FIELD(m_RectTransform, "VuruzEngine.RectTransform", kFieldAttrPrivate | kFieldAttrNotSerialized);
    builder.Field(kMaskShowGraphicField, "System.Boolean", static_cast<uint32_t>(offsetof(ThisStruct, m_ShowMaskGraphic)),
                  kFieldAttrPrivate);
    // Applies to the field declared just before it, so the two calls must stay together. It makes
    // the private flag serialized.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Graphic, "VuruzEngine.UI.Graphic", kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_MaskMaterial, "VuruzEngine.Material", kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_UnmaskMaterial, "VuruzEngine.Material", kFieldAttrPrivate | kFieldAttrNotSerialized);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t virt = pub | kMethodAttrVirtual;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", Mask_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_rectTransform", Mask_get_rectTransform, "VuruzEngine.RectTransform", "", prop);
    VO2ROD_METHOD("get_graphic", Mask_get_graphic, "VuruzEngine.UI.Graphic", "", prop);
    VO2ROD_METHOD("get_showMaskGraphic", Mask_get_showMaskGraphic, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_showMaskGraphic", Mask_set_showMaskGraphic, "System.Void", "System.Boolean", prop);
    // The name and the empty parameter list must match the lookup in Mask_CallMaskEnabled.
    VO2ROD_METHOD("MaskEnabled", Mask_MaskEnabled, "System.Boolean", "", virt);
    VO2ROD_METHOD("IsRaycastLocationValid", Mask_IsRaycastLocationValid, "System.Boolean",
                  "VuruzEngine.Vector2,VuruzEngine.Camera", virt);
    VO2ROD_METHOD("GetModifiedMaterial", Mask_GetModifiedMaterial, "VuruzEngine.Material", "VuruzEngine.Material",
                  virt);
    VO2ROD_METHOD("OnEnable", Mask_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", Mask_OnDisable, "System.Void", "", message);
VO2ROD_CLASS_END()
