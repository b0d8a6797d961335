#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/IMGUIModule/GUIStyle.h"

// VuruzEngine.GUILayoutEntry: one automatic-layout control, measured and placed by its group's
// passes. The overridable operations below dispatch on the entry's class the way its method table
// would: groups, scroll groups and wrapped text measure and place themselves differently.
struct VuruzEngine_GUILayoutEntry
{
    ScriptingObject header;
    float minWidth;
    float maxWidth;
    float minHeight;
    float maxHeight;
    VuruzEngine_Rect rect;
    int32_t stretchWidth;
    int32_t stretchHeight;
    bool consideredForMargin;
    GUIStyleObject* m_Style;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GUILayoutEntry);

typedef VuruzEngine_GUILayoutEntry GUILayoutEntryObject;

// (0, 0, 1, 1): where no computed rectangle exists.
VuruzEngine_Rect GUILayoutEntry_kDummyRect();

GUILayoutEntryObject* GUILayoutEntry_New(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                         GUIStyleObject* style, ScriptingArray* options);
// The entry constructor's body on a new object of any entry class; a null style becomes the
// empty style.
void GUILayoutEntry_Init(GUILayoutEntryObject* self, float minWidth, float maxWidth, float minHeight, float maxHeight,
                         GUIStyleObject* style);
void GUILayoutEntry_SetStyle(GUILayoutEntryObject* self, GUIStyleObject* style);

int32_t GUILayoutEntry_MarginLeft(GUILayoutEntryObject* self);
int32_t GUILayoutEntry_MarginRight(GUILayoutEntryObject* self);
int32_t GUILayoutEntry_MarginTop(GUILayoutEntryObject* self);
int32_t GUILayoutEntry_MarginBottom(GUILayoutEntryObject* self);
void GUILayoutEntry_MeasureWidth(GUILayoutEntryObject* self);
void GUILayoutEntry_MeasureHeight(GUILayoutEntryObject* self);
void GUILayoutEntry_PlaceHorizontally(GUILayoutEntryObject* self, float x, float width);
void GUILayoutEntry_PlaceVertically(GUILayoutEntryObject* self, float y, float height);
void GUILayoutEntry_ApplyStyle(GUILayoutEntryObject* self, GUIStyleObject* style);
void GUILayoutEntry_ApplyLayoutOptions(GUILayoutEntryObject* self, ScriptingArray* options);

// The entry's own behaviour of the overridable operations, for the overrides to build on.
void GUILayoutEntry_BaseApplyStyle(GUILayoutEntryObject* self, GUIStyleObject* style);
void GUILayoutEntry_BaseApplyLayoutOptions(GUILayoutEntryObject* self, ScriptingArray* options);
