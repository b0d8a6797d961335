#include "UI/Layout/AspectRatioFitter.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Core/LayoutRebuilder.h"
#include "UI/Layout/LayoutRectCache.h"
#include "VuruzEngine/CoreModule/PropertySetHelper.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
typedef VuruzEngine_UI_AspectRatioFitter Fitter;

VuruzEngine_RectTransform* RectOf(Fitter* self)
{
    return LayoutRectOf(self, self->m_Rect);
}

// The size delta that gives the rectangle this size along the axis under its current anchors.
float GetSizeDeltaToProduceSize(VuruzEngine_RectTransform* rect, float size, int32_t axis)
{
    VuruzEngine_Vector2 parent = RectTransform_GetParentSize(rect);
    VuruzEngine_Vector2 anchorMax = RectTransform_get_anchorMax(rect);
    VuruzEngine_Vector2 anchorMin = RectTransform_get_anchorMin(rect);
    return size - Vector2_get_Item(&parent, axis) * (Vector2_get_Item(&anchorMax, axis) - Vector2_get_Item(&anchorMin, axis));
}

void UpdateRect(Fitter* self)
{
    if (!UIBehaviour_CallIsActive(self))
        return;
    DrivenRectTracker_Clear(&self->m_Tracker);
    VuruzEngine_RectTransform* rect = RectOf(self);
    const float ratio = self->m_AspectRatio;
    switch (self->m_AspectMode)
    {
    case kHeightControlsWidth:
        RectTransform_SetSizeWithCurrentAnchors(rect, 0, RectTransform_get_rect(rect).height * ratio);
        break;
    case kWidthControlsHeight:
        RectTransform_SetSizeWithCurrentAnchors(rect, 1, RectTransform_get_rect(rect).width / ratio);
        break;
    case kFitInParent:
    case kEnvelopeParent:
    {
        RectTransform_set_anchorMin(rect, VuruzEngine_Vector2{0.0f, 0.0f});
        RectTransform_set_anchorMax(rect, VuruzEngine_Vector2{1.0f, 1.0f});
        RectTransform_set_anchoredPosition(rect, VuruzEngine_Vector2{0.0f, 0.0f});
        const VuruzEngine_Vector2 parent = RectTransform_GetParentSize(rect);
        VuruzEngine_Vector2 sizeDelta = {0.0f, 0.0f};
        const bool wide = parent.y * ratio < parent.x;
        if (wide != (self->m_AspectMode == kFitInParent))
            sizeDelta.y = GetSizeDeltaToProduceSize(rect, parent.x / ratio, 1);
        else
            sizeDelta.x = GetSizeDeltaToProduceSize(rect, parent.y * ratio, 0);
        RectTransform_set_sizeDelta(rect, sizeDelta);
        break;
    }
    default:
        break;
    }
}

int32_t get_aspectMode(Fitter* self)
{
    return self->m_AspectMode;
}
float get_aspectRatio(Fitter* self)
{
    return self->m_AspectRatio;
}

void OnDisable(Fitter* self)
{
    DrivenRectTracker_Clear(&self->m_Tracker);
    LayoutRebuilder_MarkLayoutForRebuild(RectOf(self));
    UIBehaviour_Hook(&self->base);
}

void Nothing(Fitter*)
{
}
} // namespace

void AspectRatioFitter_ctor(Fitter* self)
{
    self->m_AspectRatio = 1.0f;
    UIBehaviour_ctor(&self->base);
}

void AspectRatioFitter_set_aspectMode(Fitter* self, int32_t value)
{
    if (PropertySetHelper_SetStruct(self->m_AspectMode, value))
        AspectRatioFitter_SetDirty(self);
}

void AspectRatioFitter_set_aspectRatio(Fitter* self, float value)
{
    if (PropertySetHelper_SetStruct(self->m_AspectRatio, value))
        AspectRatioFitter_SetDirty(self);
}

void AspectRatioFitter_SetDirty(Fitter* self)
{
    UpdateRect(self);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_AspectRatioFitter, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "AspectRatioFitter",
                   VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic)
    builder.Interface("VuruzEngine.UI.ILayoutSelfController");
    builder.Interface("VuruzEngine.UI.ILayoutController");
    VO2ROD_FIELD(m_AspectMode, "System.Int32", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_AspectRatio, "System.Single", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Rect, "VuruzEngine.RectTransform", kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_Tracker, "VuruzEngine.DrivenRectTracker", kFieldAttrPrivate | kFieldAttrNotSerialized);
    const uint32_t prop = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", AspectRatioFitter_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_aspectMode", get_aspectMode, "System.Int32", "", prop);
    VO2ROD_METHOD("set_aspectMode", AspectRatioFitter_set_aspectMode, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("get_aspectRatio", get_aspectRatio, "System.Single", "", prop);
    VO2ROD_METHOD("set_aspectRatio", AspectRatioFitter_set_aspectRatio, "System.Void", "System.Single", prop);
    VO2ROD_METHOD("OnEnable", UpdateRect, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnRectTransformDimensionsChange", UpdateRect, "System.Void", "", message);
    VO2ROD_METHOD("SetLayoutHorizontal", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutVertical", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("SetDirty", AspectRatioFitter_SetDirty, "System.Void", "", kMethodAttrFamily);
VO2ROD_CLASS_END()
