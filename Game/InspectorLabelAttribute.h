#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// InspectorLabelAttribute: groups a serialized field of the game's scripts under a label in the
// editor; the player only carries it.
struct Game_InspectorLabelAttribute
{
    ScriptingObject header;
    ScriptingString* label;
    int32_t order;
};
VO2ROD_DECLARE_CLASS(Game_InspectorLabelAttribute);

void InspectorLabelAttribute_ctor(Game_InspectorLabelAttribute* self, ScriptingString* label);
