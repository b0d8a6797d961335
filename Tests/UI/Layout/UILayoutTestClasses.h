#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Layout/LayoutElement.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"

#define VUZ_UI_LAYOUT_TEST_IMAGE "UILayoutTests.dll"

// What an ElementChanger does to its target when its layout pass comes.
enum ElementChange : int32_t
{
    // The preferred size of the pass's own axis.
    kChangePreferredSize = 0,
    kChangeDisable = 1,
    kChangePreferredHeight = 2,
};

// A self controller that changes a layout element elsewhere from inside one control pass (0
// horizontal, 1 vertical): it runs after the sizes were asked and before its object's group places.
struct UILayoutTests_ElementChanger
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_UI_LayoutElement* target;
    int32_t pass;
    int32_t change;
    float size;
};
VO2ROD_DECLARE_CLASS(UILayoutTests_ElementChanger);
