/*
 * Converts objects, numbers, flags and vectors to UTF-8 text for the event system's descriptions.
 */
#include "UI/EventSystems/UIText.h"
#include <cstdio>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

std::string UIText::Of(const void* object)
{
    if (object == nullptr)
        return "Null";
    return scripting_string_to_utf8(VirtualToString(static_cast<ScriptingObject*>(const_cast<void*>(object))));
}

std::string UIText::Of(float value)
{
    char text[32];
    // "%g" keeps six significant digits and drops trailing zeros: 0.5 gives "0.5" and 1234567
    // gives "1.23457e+06", well within the 32 bytes.
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

std::string UIText::Of(bool value)
{
    return value ? "True" : "False";
}

std::string UIText::Of(VuruzEngine_Vector2 value)
{
    return scripting_string_to_utf8(Vector2_ToString(&value));
}

std::string UIText::Of(VuruzEngine_Vector3 value)
{
    return scripting_string_to_utf8(Vector3_ToString(&value));
}
