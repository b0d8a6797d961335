#pragma once
#include <cstdint>
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/DrivenRectTracker.h"
#include "VuruzEngine/CoreModule/RectTransform.h"

// VuruzEngine.UI.AspectRatioFitter: keeps its rect at a width-to-height ratio, at once, whenever its
// settings or its rect's size change (outside the layout pass).
struct VuruzEngine_UI_AspectRatioFitter
{
    VuruzEngine_EventSystems_UIBehaviour base;
    int32_t m_AspectMode;
    float m_AspectRatio;
    VuruzEngine_RectTransform* m_Rect;
    VuruzEngine_DrivenRectTracker m_Tracker;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_AspectRatioFitter);

enum AspectMode : int32_t
{
    kAspectNone = 0,
    kWidthControlsHeight = 1,
    kHeightControlsWidth = 2,
    kFitInParent = 3,
    kEnvelopeParent = 4,
};

void AspectRatioFitter_ctor(VuruzEngine_UI_AspectRatioFitter* self);
void AspectRatioFitter_set_aspectMode(VuruzEngine_UI_AspectRatioFitter* self, int32_t value);
void AspectRatioFitter_set_aspectRatio(VuruzEngine_UI_AspectRatioFitter* self, float value);
void AspectRatioFitter_SetDirty(VuruzEngine_UI_AspectRatioFitter* self);
