/*
 * Chains a debug texture's type and, for the types listed, one update counter onto its GUID; for
 * other types the counters have no effect on the result.
 */
#include "Runtime/GI/Enlighten/GIDebugTextureHash.h"
#include "Runtime/Utilities/SpookyHash.h"

Hash128 GetGIDebugTextureHash(const Hash128& guid, int32_t type, int32_t albedoUpdateCounter,
                              int32_t outputUpdateCounter)
{
    Hash128 hash = guid;
    SpookyHash128(&type, sizeof(type), hash);
    if (type == 1 || type == 2)
        SpookyHash128(&albedoUpdateCounter, sizeof(albedoUpdateCounter), hash);
    else if (type == 3 || type == 4 || type == 7)
        SpookyHash128(&outputUpdateCounter, sizeof(outputUpdateCounter), hash);
    return hash;
}
