#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.GUITargetAttribute: on which displays an OnGUI method runs.
struct VuruzEngine_GUITargetAttribute
{
    ScriptingObject header;
    int32_t displayMask;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GUITargetAttribute);

// The mask of the first attribute of exactly this class on the instance method of that name; -1
// when there is no such method or attribute.
int32_t GUITargetAttribute_GetGUITargetAttrValue(ScriptingObject* type, ScriptingString* methodName);
