#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.DrivenRectTracker: how layout code records the rect-transform properties it drives.
// Only an editor keeps the records, so in the player both operations do nothing.
struct VuruzEngine_DrivenRectTracker
{
    uint8_t unused;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_DrivenRectTracker);

void DrivenRectTracker_Add(VuruzEngine_DrivenRectTracker* self, ScriptingObject* driver, ScriptingObject* rectTransform,
                           int32_t drivenProperties);
void DrivenRectTracker_Clear(VuruzEngine_DrivenRectTracker* self);
