#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

struct VuruzEngine_Object;

// The game's tables are bare JSON arrays in text resources; the reader wants one object whose only
// member "data" holds the rows. Answers that object's text, or null after an error line naming the
// table when the resource is missing, so the caller goes on with an empty table. asset, when given,
// receives the text asset.
ScriptingString* LoadTableResourceText(const char* resourcePath, const char* tableName,
                                       VuruzEngine_Object** asset = nullptr);

// The player fills this in: told of the text asset of a table whose text no longer parses, so that a
// run can tell its data did not load whole. Null by default.
typedef void (*DamagedTableTextFunction)(VuruzEngine_Object* asset);
void SetDamagedTableTextFunction(DamagedTableTextFunction function);
// Called by a table's loader when its parse threw; the throw goes on.
void ReportDamagedTableText(VuruzEngine_Object* asset);
