#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// Typeset.TYP_Compatibility: reading of values stored in older forms.
struct Typeset_TYP_Compatibility
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_Compatibility);

// The legacy alignment index (rows of four: left, centre, right, justified) as column | row flags;
// anything outside 1..23 reads as top left (257).
int32_t TYP_Compatibility_ConvertLegacyAlignment(int32_t index);
