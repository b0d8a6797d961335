#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// The game's tables are bare JSON arrays in text resources; the reader wants one object whose only
// member "data" holds the rows. Answers that object's text, or null after an error line naming the
// table when the resource is missing, so the caller goes on with an empty table.
ScriptingString* LoadTableResourceText(const char* resourcePath, const char* tableName);
