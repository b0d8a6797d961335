#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// VuruzEngine.ScrollViewState: a scroll view's record between events, kept by control id.
struct VuruzEngine_ScrollViewState
{
    ScriptingObject header;
    VuruzEngine_Rect position;
    VuruzEngine_Rect visibleRect;
    VuruzEngine_Rect viewRect;
    VuruzEngine_Vector2 scrollPosition;
    bool apply;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ScrollViewState);
