/*
 * Derives one process-wide capability record from the renderer type and the device's limits;
 * layouts and draws read it to choose how per-instance data is bound and how many instances fit. A
 * start-up registration hooks the initialiser into the callback that runs after graphics
 * capabilities are known. Until then, and again after a reset or unregistration, the record says
 * instancing is unsupported.
 */
#include "Runtime/GfxDevice/Instancing.h"
#include <algorithm>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace Instancing
{
namespace
{
Caps s_Caps;

bool BindsConstantBuffers(int32_t rendererType)
{
    switch (rendererType)
    {
    case 2:
    case 11:
    case 13:
    case 14:
    case 16:
    case 17:
    case 18:
    case 21:
    case 22:
    case 23:
        return true;
    default:
        return false;
    }
}

void RegisterCapsCallback(void*)
{
    GetGlobalCallbacks().afterGraphicsCapsInitialized.Register(&Instancing::InitializeCaps);
}

void UnregisterCapsCallback(void*)
{
    GetGlobalCallbacks().afterGraphicsCapsInitialized.Unregister(&Instancing::InitializeCaps);
    s_Caps = Caps();
}

StaticInitRegistration s_CapsCallbackRegistration(&RegisterCapsCallback, &UnregisterCapsCallback);
} // namespace

Caps ComputeCaps(bool instancingSupported, int32_t constantBufferMaxSize, int32_t rendererType,
                 uint32_t capsMaxInstanceCount)
{
    Caps caps;
    if (!instancingSupported)
        return caps;
    caps.flags = kCapsSupported;
    caps.maxConstantBufferSize = std::min<int32_t>(constantBufferMaxSize, kMaxConstantBufferSize);
    // A device stopped here still counts as supported, with the instance count left unlimited.
    if (caps.maxConstantBufferSize == 0 || rendererType >= 24 || !BindsConstantBuffers(rendererType))
        return caps;
    caps.flags |= kCapsConstantBuffers;
    if (rendererType > 22)
        return caps;
    // Given instancing and a nonzero buffer size, type 11 ends with flags 1 + 2 + 4 = 7 and the
    // device's own instance limit, while type 16 ends with 1 + 2 + 8 = 11 and no limit.
    if (rendererType == 16 || rendererType == 21 || rendererType == 22)
        caps.flags |= kCapsExactBufferSize;
    else if (rendererType == 11 || rendererType == 17)
    {
        caps.flags |= kCapsRoundedBuffers;
        caps.maxInstanceCount = capsMaxInstanceCount;
    }
    return caps;
}

void InitializeCaps()
{
    const int32_t renderer = IsGfxDevice() ? static_cast<int32_t>(GetGfxDevice().GetRenderer()) : 0;
    InitializeCaps(GetGraphicsCaps(), renderer);
}

void InitializeCaps(const GraphicsCaps& caps, int32_t rendererType)
{
    s_Caps = ComputeCaps(caps.hasInstancing, caps.maxConstantBufferSize, rendererType,
                         static_cast<uint32_t>(caps.maxInstanceCount));
}

void ResetCaps()
{
    s_Caps = Caps();
}

const Caps& GetCaps()
{
    return s_Caps;
}

void SetModeBits(uint32_t& word, int32_t mode)
{
    const uint32_t kModeMask = 3u << 25;
    // Both bits are cleared first so a word can change mode, and the mask keeps a larger mode from
    // spilling into bit 27.
    word = (word & ~kModeMask) | ((static_cast<uint32_t>(mode) & 3u) << 25);
}
} // namespace Instancing
