/*
 * Keeps one process-wide transport pointer, stored with release and loaded with acquire, so a
 * reader sees the object fully built.
 */
#include "Runtime/GfxDevice/ShaderSheetTransport.h"
#include <atomic>

namespace
{
std::atomic<ShaderSheetTransport*> s_Transport{nullptr};
}

void SetShaderSheetTransport(ShaderSheetTransport* transport)
{
    s_Transport.store(transport, std::memory_order_release);
}

ShaderSheetTransport* GetShaderSheetTransport()
{
    return s_Transport.load(std::memory_order_acquire);
}
