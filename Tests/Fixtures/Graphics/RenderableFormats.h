#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GraphicsCaps.h"

// Every format samples, filters and renders, at any size, so temporaries of any kind can be made.
inline void MakeEveryFormatRenderable()
{
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    for (uint32_t& usage : caps.formatUsage)
        usage |= (1u << GraphicsCaps::kFormatUsageSample) | (1u << GraphicsCaps::kFormatUsageLinear) |
                 (1u << GraphicsCaps::kFormatUsageRender);
    caps.npotSupport = 2;
    caps.npotRenderTextureSupport = 2;
}
