#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.GUIUtility: so far only the system clipboard, which the input fields copy and paste through.
VO2ROD_DECLARE_CLASS(VuruzEngine_GUIUtility);

ScriptingString* GUIUtility_get_systemCopyBuffer();
// Null stores the empty text.
void GUIUtility_set_systemCopyBuffer(ScriptingString* value);
