#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/IMGUIModule/GUILayoutCache.h"

// VuruzEngine.GUILayoutUtility: drives automatic layout for a pass. It keeps one cache per
// behaviour and per window for the life of the process (the tables never shrink), so that the tree
// built on the layout event is there for the frame's other events.
VO2ROD_DECLARE_CLASS(VuruzEngine_GUILayoutUtility);

struct VuruzEngine_GUILayoutUtility_StaticFields
{
    ManagedDictionary<int32_t, ScriptingObject*>* s_StoredLayouts;
    ManagedDictionary<int32_t, ScriptingObject*>* s_StoredWindows;
    GUILayoutCacheObject* current;
    VuruzEngine_Rect kDummyRect;
    GUIStyleObject* s_SpaceStyle;
};

GUILayoutCacheObject* GUILayoutUtility_SelectCache(int32_t instanceID, bool isWindow);
void GUILayoutUtility_BeginFrame(int32_t instanceID);
void GUILayoutUtility_BeginWindowFrame(int32_t windowID, GUIStyleObject* style, ScriptingArray* options);
// ArgumentException on a non-layout event whose next entry is not a group.
GUILayoutGroupObject* GUILayoutUtility_PushGroup(GUIStyleObject* style, ScriptingArray* options,
                                                        ScriptingClass* layoutType);
void GUILayoutUtility_PopGroup();
GUILayoutGroupObject* GUILayoutUtility_PushFreeGroup(GUIStyleObject* style, ScriptingClass* layoutType);
GUILayoutGroupObject* GUILayoutUtility_CreateGroupOfType(ScriptingClass* layoutType);
VuruzEngine_Rect GUILayoutUtility_RectForContent(VuruzEngine_GUIContent* content, GUIStyleObject* style, ScriptingArray* options);
VuruzEngine_Rect GUILayoutUtility_ReserveContentRect(VuruzEngine_GUIContent* content, GUIStyleObject* style,
                                                     ScriptingArray* options);
VuruzEngine_Rect GUILayoutUtility_RectForSize(float width, float height, GUIStyleObject* style, ScriptingArray* options);
VuruzEngine_Rect GUILayoutUtility_ReserveSizedRect(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                            GUIStyleObject* style, ScriptingArray* options);
VuruzEngine_Rect GUILayoutUtility_LastRect();
GUIStyleObject* GUILayoutUtility_SpaceStyle();
GUILayoutCacheObject* GUILayoutUtility_get_current();
void GUILayoutUtility_LayoutScreen();
void GUILayoutUtility_LayoutFullScreen();
void GUILayoutUtility_LayoutFreeGroups(GUILayoutGroupObject* holder);
void GUILayoutUtility_LayoutGroupAlone(GUILayoutGroupObject* group);
