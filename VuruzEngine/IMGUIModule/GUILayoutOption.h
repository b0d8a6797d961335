#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.GUILayoutOption: one size limit or stretch for a layout entry; the value is a boxed
// float for sizes and a boxed int for stretching and spacing.
struct VuruzEngine_GUILayoutOption
{
    ScriptingObject header;
    int32_t type;
    ScriptingObject* value;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GUILayoutOption);

enum GUILayoutOptionType : int32_t
{
    kLayoutFixedWidth = 0,
    kLayoutFixedHeight = 1,
    kLayoutMinWidth = 2,
    kLayoutMaxWidth = 3,
    kLayoutMinHeight = 4,
    kLayoutMaxHeight = 5,
    kLayoutStretchWidth = 6,
    kLayoutStretchHeight = 7,
    kLayoutAlignStart = 8,
    kLayoutAlignMiddle = 9,
    kLayoutAlignEnd = 10,
    kLayoutAlignJustify = 11,
    kLayoutEqualSize = 12,
    kLayoutSpacing = 13,
};

VuruzEngine_GUILayoutOption* GUILayoutOption_New(int32_t type, ScriptingObject* value);
ScriptingObject* GUILayoutOption_BoxFloat(float value);
ScriptingObject* GUILayoutOption_BoxInt(int32_t value);
// InvalidCastException when the boxed value is of another type.
float GUILayoutOption_FloatValue(VuruzEngine_GUILayoutOption* option);
int32_t GUILayoutOption_IntValue(VuruzEngine_GUILayoutOption* option);
int32_t GUILayoutOption_Count(ScriptingArray* options);
VuruzEngine_GUILayoutOption* GUILayoutOption_At(ScriptingArray* options, int32_t index);
