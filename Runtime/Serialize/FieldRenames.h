#pragma once

// Registers the rename under every non-abstract class derived from the named one, since the
// converting read keys renames by the class that is being read. Nothing when no such class exists.
void RegisterFieldRenameForDerived(const char* className, const char* oldName, const char* newName);
