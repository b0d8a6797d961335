#pragma once
#include "Runtime/Utilities/CoreString.h"

// Moves a file of the download cache to its final place. The destination's folder is created when
// missing; an existing destination is never replaced. False, with an error logged, when the move
// does not happen.
bool MoveCacheFile(core::string_ref source, core::string_ref destination);
