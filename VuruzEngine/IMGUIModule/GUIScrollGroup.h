#pragma once
#include "VuruzEngine/IMGUIModule/GUILayoutGroup.h"

// VuruzEngine.GUIScrollGroup: the content group of a layout scroll view. It measures its content
// unbounded, asks its parent for little, and decides which scrollbars the view needs.
struct VuruzEngine_GUIScrollGroup
{
    VuruzEngine_GUILayoutGroup base;
    float calcMinWidth;
    float calcMaxWidth;
    float calcMinHeight;
    float calcMaxHeight;
    float clientWidth;
    float clientHeight;
    bool allowHorizontalScroll;
    bool allowVerticalScroll;
    bool needsHorizontalScrollbar;
    bool needsVerticalScrollbar;
    GUIStyleObject* horizontalScrollbar;
    GUIStyleObject* verticalScrollbar;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GUIScrollGroup);

typedef VuruzEngine_GUIScrollGroup GUIScrollGroupObject;

void GUIScrollGroup_MeasureWidth(GUIScrollGroupObject* self);
void GUIScrollGroup_MeasureHeight(GUIScrollGroupObject* self);
void GUIScrollGroup_PlaceHorizontally(GUIScrollGroupObject* self, float x, float width);
void GUIScrollGroup_PlaceVertically(GUIScrollGroupObject* self, float y, float height);
