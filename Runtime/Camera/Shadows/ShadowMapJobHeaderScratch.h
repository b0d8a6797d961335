#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Shaders/ShaderPassContext.h"

struct ShadowCasterEntry;

// One drawing job of a shadow split: its share of the header's casters and its own pass context.
class ShadowMapJobHeaderScratch : public ThreadSharedObject
{
public:
    explicit ShadowMapJobHeaderScratch(const ShaderPassContext& context);

    ShaderPassContext passContext;
    const ShadowCasterEntry* mainCasters;
    uint32_t mainCasterCount;
    const uint8_t* splitMasks;
    bool dynamicBatching;
    int32_t splitIndex;

protected:
    ~ShadowMapJobHeaderScratch() override;
};
