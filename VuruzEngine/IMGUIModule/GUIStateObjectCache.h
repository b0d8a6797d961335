#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.GUIStateObjectCache: per-control records by control id (text editors, scroll views,
// sliders). It keeps every record for the life of the process, replacing one only by a record of
// another class for the same id.
VO2ROD_DECLARE_CLASS(VuruzEngine_GUIStateObjectCache);

// Raises the runtime's exception when the class has no parameterless constructor.
ScriptingObject* GUIStateObjectCache_Get(ScriptingClass* type, int32_t controlID);
