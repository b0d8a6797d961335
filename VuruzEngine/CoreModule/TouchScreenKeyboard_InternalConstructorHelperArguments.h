#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// The keyboard constructor's options as they cross to the engine, by reference.
struct VuruzEngine_TouchScreenKeyboard_InternalConstructorHelperArguments
{
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
    int32_t characterLimit;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_TouchScreenKeyboard_InternalConstructorHelperArguments);
