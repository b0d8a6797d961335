#pragma once
#include <cstdint>
#include <string>
#include "Platform/VO2ROD/CorlibString.h"

// The field works on its content as UTF-16 units; these keep the conversions in one place.
inline int32_t TextLength(ScriptingString* text)
{
    return text != nullptr ? text->length : 0;
}

inline uint16_t TextAt(ScriptingString* text, int32_t index)
{
    return (&text->firstChar)[index];
}

inline std::u16string TextUnits(ScriptingString* text)
{
    return StringToUTF16(text);
}

inline ScriptingString* ManagedText(const std::u16string& units)
{
    return StringFromUTF16(units);
}
