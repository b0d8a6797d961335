#pragma once
#include <cstdint>
#include "Runtime/Utilities/Hash128.h"

// The content hash of a debug texture: the type seeded by the GUID, then the counter that changes
// the texture's content (albedo for types 1 and 2, output for 3, 4 and 7).
Hash128 GetGIDebugTextureHash(const Hash128& guid, int32_t type, int32_t albedoUpdateCounter,
                              int32_t outputUpdateCounter);
