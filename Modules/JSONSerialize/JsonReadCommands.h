#pragma once
#include "Runtime/Scripting/ManagedTransferer.h"

// Fills the JSON read kind's table: the rows of every supported managed field type with the read
// bodies over a JSONRead, then the table-wide commands.
void FillJSONReadTransferer(ManagedTransferer& table);
