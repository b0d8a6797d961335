#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "UI/Core/LayoutInterfaces.h"
#include "UI/Core/UIComponentLookup.h"
#include "VuruzEngine/CoreModule/RectTransform.h"

// VuruzEngine.UI.LayoutUtility: a rect's layout sizes from its layout-element components. Axis 0 is
// horizontal, any other vertical.
struct VuruzEngine_UI_LayoutUtility
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_LayoutUtility);

float LayoutUtility_GetMinSize(VuruzEngine_RectTransform* rect, int32_t axis);
float LayoutUtility_GetPreferredSize(VuruzEngine_RectTransform* rect, int32_t axis);
float LayoutUtility_GetFlexibleSize(VuruzEngine_RectTransform* rect, int32_t axis);
// The three sizes of an axis, as the three calls above answer them, from one pass over the rect's
// elements: a layout group asks every child all three.
struct LayoutSizes
{
    float min;
    float preferred;
    float flexible;
};
LayoutSizes LayoutUtility_GetSizes(VuruzEngine_RectTransform* rect, int32_t axis);
// The same, telling whether every layout element on the rect, active or not, answers from stored
// fields alone (LayoutSizeRecords), so that the answer holds until such a change is noted.
LayoutSizes LayoutUtility_GetSizes(VuruzEngine_RectTransform* rect, int32_t axis, bool* stored);
// The same, and when the answer is stored the other axis's sizes too (into *otherAxis): stored
// answers come from plain getters, which may be asked early, so one pass over the rect's elements
// serves both axes.
LayoutSizes LayoutUtility_GetSizes(VuruzEngine_RectTransform* rect, int32_t axis, bool* stored, LayoutSizes* otherAxis);
// The same into *sizes, member by member: a group reads them so, and a whole struct passed back
// through memory in another width stalls its reads.
void LayoutUtility_GetSizesInto(VuruzEngine_RectTransform* rect, int32_t axis, bool* stored, LayoutSizes* sizes,
                                LayoutSizes* otherAxis);
// The same for a rect that is not null, from the gathering of its layout elements the caller holds,
// within an open gathering scope: a group's walk over its children takes theirs a run at a time.
void LayoutUtility_GetGatheredSizesInto(const UIComponentGathering& elements, int32_t axis, bool* stored,
                                        LayoutSizes* sizes, LayoutSizes* otherAxis);
float LayoutUtility_GetMinWidth(VuruzEngine_RectTransform* rect);
// Never below the minimum.
float LayoutUtility_GetPreferredWidth(VuruzEngine_RectTransform* rect);
float LayoutUtility_GetFlexibleWidth(VuruzEngine_RectTransform* rect);
float LayoutUtility_GetMinHeight(VuruzEngine_RectTransform* rect);
float LayoutUtility_GetPreferredHeight(VuruzEngine_RectTransform* rect);
float LayoutUtility_GetFlexibleHeight(VuruzEngine_RectTransform* rect);
// The highest priority with a non-negative answer wins; among equals the largest, the first on ties.
// A missing rect answers 0, whatever the default. source is the winning component or null.
float LayoutUtility_GetLayoutProperty(VuruzEngine_RectTransform* rect, LayoutElementSlot property, float defaultValue,
                                      ScriptingObject** source);
