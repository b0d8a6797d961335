#pragma once
#include "Platform/VO2ROD/CorlibStack.h"
#include "VuruzEngine/IMGUIModule/GUILayoutGroup.h"

// VuruzEngine.GUILayoutUtility/LayoutCache: one behaviour's or window's entry tree between the
// events of a frame: the group controls go to, the open groups and the areas.
struct VuruzEngine_GUILayoutCache
{
    ScriptingObject header;
    GUILayoutGroupObject* topLevel;
    System_Collections_Stack* layoutGroups;
    GUILayoutGroupObject* windows;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GUILayoutCache);

typedef VuruzEngine_GUILayoutCache GUILayoutCacheObject;

GUILayoutCacheObject* GUILayoutCache_New();
