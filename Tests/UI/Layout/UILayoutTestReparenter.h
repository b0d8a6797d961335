#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"

// A self controller that moves a transform under another from inside one control pass (0
// horizontal, 1 vertical), once: the rest of that rebuild meets the hierarchy as it is then.
struct UILayoutTests_Reparenter
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Transform* moved;
    VuruzEngine_Transform* parent;
    int32_t pass;
};
VO2ROD_DECLARE_CLASS(UILayoutTests_Reparenter);
