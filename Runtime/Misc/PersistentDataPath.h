#pragma once
#include "Runtime/Utilities/CoreString.h"

// The folders scripts and services keep their files in. Each is asked of the shell afresh and made,
// with its parents, when it is not a folder yet.

// The shell's documents folder; empty when the shell gives none or it cannot be made.
core::string ComputePersistentDataPath();
// The shell's caches folder, under the same rules.
core::string ComputeTemporaryCachePath();
// The third folder query of this family, which answers a fixed name: "Shared".
const char* GetSharedFolderName();
