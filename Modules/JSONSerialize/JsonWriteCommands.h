#pragma once
#include "Runtime/Scripting/ManagedTransferer.h"

// Fills the JSON write kind's table: the same rows as the read kind, each handing its field's value
// to the JSONWrite the command list runs with.
void FillJSONWriteTransferer(ManagedTransferer& table);
