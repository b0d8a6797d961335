#pragma once
#include <cstdint>
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/DrivenRectTracker.h"
#include "VuruzEngine/CoreModule/RectTransform.h"

// VuruzEngine.UI.ContentSizeFitter: sizes its rect to the minimum or preferred size its content
// reports, when the layout pass calls it back.
struct VuruzEngine_UI_ContentSizeFitter
{
    VuruzEngine_EventSystems_UIBehaviour base;
    int32_t m_HorizontalFit;
    int32_t m_VerticalFit;
    VuruzEngine_RectTransform* m_Rect;
    VuruzEngine_DrivenRectTracker m_Tracker;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ContentSizeFitter);

enum FitMode : int32_t
{
    kFitUnconstrained = 0,
    kFitMinSize = 1,
    kFitPreferredSize = 2,
};

void ContentSizeFitter_set_horizontalFit(VuruzEngine_UI_ContentSizeFitter* self, int32_t value);
void ContentSizeFitter_set_verticalFit(VuruzEngine_UI_ContentSizeFitter* self, int32_t value);
void ContentSizeFitter_SetLayoutHorizontal(VuruzEngine_UI_ContentSizeFitter* self);
void ContentSizeFitter_SetLayoutVertical(VuruzEngine_UI_ContentSizeFitter* self);
void ContentSizeFitter_SetDirty(VuruzEngine_UI_ContentSizeFitter* self);
