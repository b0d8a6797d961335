#pragma once
#include "Runtime/Utilities/CallbackArray.h"

// Fills and registers the transfer tables (binary read, then binary write); once the scripting
// manager has loaded, since the rows name its classes.
void InitializeManagedTransferers();
void CreateManagedTransfererKind1();
void CreateManagedTransfererKind3();
// Run right after the engine's own tables are registered: modules add their transfer kinds here.
CallbackArray<>& GetManagedTransferersCreatedCallbacks();

// Makes the scripting manager's load fill the tables, lets hosts of managed instances transfer their
// fields through them for every kind (binary read and write, type-tree generation, converting read
// and remap) and gives copies of script objects the source's script (and so an instance)
// before the data copy. Removing also drops the tables it registered.
void InstallManagedFieldTransfer();
void RemoveManagedFieldTransfer();
