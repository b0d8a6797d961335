#pragma once
#include "VuruzEngine/IMGUIModule/GUIContent.h"
#include "VuruzEngine/IMGUIModule/GUILayoutEntry.h"

// VuruzEngine.GUIWrappedTextEntry: a layout entry whose height follows the width it is placed with.
struct VuruzEngine_GUIWrappedTextEntry
{
    VuruzEngine_GUILayoutEntry base;
    VuruzEngine_GUIContent* m_Content;
    float m_ForcedMinHeight;
    float m_ForcedMaxHeight;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GUIWrappedTextEntry);

typedef VuruzEngine_GUIWrappedTextEntry GUIWrappedTextEntryObject;

GUIWrappedTextEntryObject* GUIWrappedTextEntry_New(GUIStyleObject* style, VuruzEngine_GUIContent* content,
                                                   ScriptingArray* options);
void GUIWrappedTextEntry_MeasureWidth(GUIWrappedTextEntryObject* self);
// Relies on the width pass having set the entry's width.
void GUIWrappedTextEntry_MeasureHeight(GUIWrappedTextEntryObject* self);
