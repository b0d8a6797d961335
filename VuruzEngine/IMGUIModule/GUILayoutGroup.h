#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/IMGUIModule/GUILayoutEntry.h"

// VuruzEngine.GUILayoutGroup: a horizontal or vertical run of entries, itself an entry. Its width
// and height passes measure bottom-up and place top-down.
struct VuruzEngine_GUILayoutGroup
{
    VuruzEngine_GUILayoutEntry base;
    ManagedList<ScriptingObject*>* entries; // GUILayoutEntry
    bool isVertical;
    bool resetCoords;
    float spacing;
    int32_t windowID;
    int32_t m_Cursor;
    int32_t m_StretchableCountX;
    int32_t m_StretchableCountY;
    bool m_UserSpecifiedWidth;
    bool m_UserSpecifiedHeight;
    float m_ChildMinWidth;
    float m_ChildMaxWidth;
    float m_ChildMinHeight;
    float m_ChildMaxHeight;
    int32_t m_MarginLeft;
    int32_t m_MarginRight;
    int32_t m_MarginTop;
    int32_t m_MarginBottom;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GUILayoutGroup);

typedef VuruzEngine_GUILayoutGroup GUILayoutGroupObject;

GUILayoutGroupObject* GUILayoutGroup_New();
// The group constructor's body on a new object of any group class.
void GUILayoutGroup_Init(GUILayoutGroupObject* self);
void GUILayoutGroup_AddEntry(GUILayoutGroupObject* self, GUILayoutEntryObject* entry);
int32_t GUILayoutGroup_EntryCount(GUILayoutGroupObject* self);
GUILayoutEntryObject* GUILayoutGroup_EntryAt(GUILayoutGroupObject* self, int32_t index);
// ArgumentException past the last entry: the control sequence differs from the layout event's.
GUILayoutEntryObject* GUILayoutGroup_NextEntry(GUILayoutGroupObject* self);
VuruzEngine_Rect GUILayoutGroup_LastEntryRect(GUILayoutGroupObject* self);
void GUILayoutGroup_ResetCursor(GUILayoutGroupObject* self);

void GUILayoutGroup_MeasureWidth(GUILayoutGroupObject* self);
void GUILayoutGroup_MeasureHeight(GUILayoutGroupObject* self);
void GUILayoutGroup_PlaceHorizontally(GUILayoutGroupObject* self, float x, float width);
void GUILayoutGroup_PlaceVertically(GUILayoutGroupObject* self, float y, float height);
void GUILayoutGroup_ApplyStyle(GUILayoutGroupObject* self, GUIStyleObject* style);
void GUILayoutGroup_ApplyLayoutOptions(GUILayoutGroupObject* self, ScriptingArray* options);
