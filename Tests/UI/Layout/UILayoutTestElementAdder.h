#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Layout/LayoutElement.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// A layout element whose minimum width is code, not a field: asked while it has a target, it first
// gives the target a layout element of priority 2 and the given preferred width, once.
struct UILayoutTests_ElementAdder
{
    VuruzEngine_UI_LayoutElement base;
    VuruzEngine_GameObject* target;
    float width;
};
VO2ROD_DECLARE_CLASS(UILayoutTests_ElementAdder);
