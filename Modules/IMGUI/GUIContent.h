#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// What a control shows: text, image and tooltip, converted from the managed content for one call.
struct GUIContent
{
    core::string text;
    int32_t image = 0; // texture instance id, 0 for none
    core::string tooltip;
};
