#pragma once
#include <string>
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// The pieces of the event system's text forms, as the managed string conversions write them.
struct UIText
{
    // An object's own text form; "Null" for null.
    static std::string Of(const void* object);
    static std::string Of(float value);
    static std::string Of(bool value);
    static std::string Of(VuruzEngine_Vector2 value);
    static std::string Of(VuruzEngine_Vector3 value);
};
