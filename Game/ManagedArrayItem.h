#pragma once
#include <cstdint>
#include "Game/LevelScriptWiring.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"

// A managed array element, with the access checks of compiled code: a null array raises the null
// reference, an index outside it IndexOutOfRangeException.
template <typename T>
T& ArrayItem(ScriptingArray* array, int32_t index)
{
    if (index < 0 || index >= scripting_array_length32(Need(array)))
        RaiseCorlibException("System", "IndexOutOfRangeException", "Index was outside the bounds of the array.");
    return vo2rod_collections::Elements<T>(array)[index];
}
