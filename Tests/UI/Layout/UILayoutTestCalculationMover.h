#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Layout/LayoutElement.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// A layout element whose horizontal calculation is code: while it has a target, it first moves the
// target under another parent, or, without one, deactivates the target's object, once.
struct UILayoutTests_CalculationMover
{
    VuruzEngine_UI_LayoutElement base;
    VuruzEngine_Transform* target;
    VuruzEngine_Transform* parent;
};
VO2ROD_DECLARE_CLASS(UILayoutTests_CalculationMover);
