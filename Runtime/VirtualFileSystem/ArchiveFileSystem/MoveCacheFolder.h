#pragma once
#include "Runtime/Utilities/CoreString.h"

// Moves a finished staging folder into the cache. An existing destination is refused (and logged):
// another load owns it. The moved folder takes part in backups again; its files keep their marks.
bool MoveCacheFolder(core::string_ref from, core::string_ref to);
