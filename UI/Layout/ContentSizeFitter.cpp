#include "UI/Layout/ContentSizeFitter.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Core/LayoutRebuilder.h"
#include "UI/Layout/LayoutRectCache.h"
#include "UI/Core/LayoutUtility.h"
#include "VuruzEngine/CoreModule/PropertySetHelper.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
typedef VuruzEngine_UI_ContentSizeFitter Fitter;

VuruzEngine_RectTransform* RectOf(Fitter* self)
{
    return LayoutRectOf(self, self->m_Rect);
}

void HandleSelfFittingAlongAxis(Fitter* self, int32_t axis)
{
    const int32_t fit = axis == 0 ? self->m_HorizontalFit : self->m_VerticalFit;
    // Unconstrained leaves the authored size alone.
    if (fit == kFitUnconstrained)
        return;
    VuruzEngine_RectTransform* rect = RectOf(self);
    const float size = fit == kFitMinSize ? LayoutUtility_GetMinSize(rect, axis) : LayoutUtility_GetPreferredSize(rect, axis);
    RectTransform_SetSizeWithCurrentAnchors(rect, axis, size);
}

int32_t get_horizontalFit(Fitter* self)
{
    return self->m_HorizontalFit;
}
int32_t get_verticalFit(Fitter* self)
{
    return self->m_VerticalFit;
}

void OnDisable(Fitter* self)
{
    DrivenRectTracker_Clear(&self->m_Tracker);
    // One more rebuild, so a parent layout can take the space back.
    LayoutRebuilder_MarkLayoutForRebuild(RectOf(self));
    UIBehaviour_Hook(&self->base);
}

void ctor(Fitter* self)
{
    UIBehaviour_ctor(&self->base);
}
} // namespace

void ContentSizeFitter_set_horizontalFit(Fitter* self, int32_t value)
{
    if (PropertySetHelper_SetStruct(self->m_HorizontalFit, value))
        ContentSizeFitter_SetDirty(self);
}

void ContentSizeFitter_set_verticalFit(Fitter* self, int32_t value)
{
    if (PropertySetHelper_SetStruct(self->m_VerticalFit, value))
        ContentSizeFitter_SetDirty(self);
}

void ContentSizeFitter_SetLayoutHorizontal(Fitter* self)
{
    DrivenRectTracker_Clear(&self->m_Tracker);
    HandleSelfFittingAlongAxis(self, 0);
}

void ContentSizeFitter_SetLayoutVertical(Fitter* self)
{
    HandleSelfFittingAlongAxis(self, 1);
}

void ContentSizeFitter_SetDirty(Fitter* self)
{
    if (UIBehaviour_CallIsActive(self))
        LayoutRebuilder_MarkLayoutForRebuild(RectOf(self));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_ContentSizeFitter, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "ContentSizeFitter",
                   VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic)
    builder.Interface("VuruzEngine.UI.ILayoutSelfController");
    builder.Interface("VuruzEngine.UI.ILayoutController");
    VO2ROD_FIELD(m_HorizontalFit, "System.Int32", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_VerticalFit, "System.Int32", kFieldAttrFamily);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_Rect, "VuruzEngine.RectTransform", kFieldAttrPrivate | kFieldAttrNotSerialized);
    VO2ROD_FIELD(m_Tracker, "VuruzEngine.DrivenRectTracker", kFieldAttrPrivate | kFieldAttrNotSerialized);
    const uint32_t prop = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_horizontalFit", get_horizontalFit, "System.Int32", "", prop);
    VO2ROD_METHOD("set_horizontalFit", ContentSizeFitter_set_horizontalFit, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("get_verticalFit", get_verticalFit, "System.Int32", "", prop);
    VO2ROD_METHOD("set_verticalFit", ContentSizeFitter_set_verticalFit, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("OnEnable", ContentSizeFitter_SetDirty, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnRectTransformDimensionsChange", ContentSizeFitter_SetDirty, "System.Void", "", message);
    VO2ROD_METHOD("SetLayoutHorizontal", ContentSizeFitter_SetLayoutHorizontal, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutVertical", ContentSizeFitter_SetLayoutVertical, "System.Void", "", virt);
    VO2ROD_METHOD("SetDirty", ContentSizeFitter_SetDirty, "System.Void", "", kMethodAttrFamily);
VO2ROD_CLASS_END()
