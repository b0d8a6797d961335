/*
 * Starts a drawing job's record with an empty caster share, split 0 and dynamic batching switched
 * on.
 */
#include "Runtime/Camera/Shadows/ShadowMapJobHeaderScratch.h"

ShadowMapJobHeaderScratch::ShadowMapJobHeaderScratch(const ShaderPassContext& context)
    : ThreadSharedObject(kMemTempJobAlloc), passContext(context), mainCasters(nullptr), mainCasterCount(0),
      splitMasks(nullptr), dynamicBatching(true), splitIndex(0)
{
}

ShadowMapJobHeaderScratch::~ShadowMapJobHeaderScratch()
{
}
