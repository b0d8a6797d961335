#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// Hands list contents to the engine without a copy.
struct VuruzEngine_NoAllocHelpers
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_NoAllocHelpers);

// The list's own item array (null for a null list). Its length is the storage's, which can exceed
// the list's count, and it stays the list's storage only until the list grows.
ScriptingArray* NoAllocHelpers_ExtractArrayFromList(ScriptingObject* list);
