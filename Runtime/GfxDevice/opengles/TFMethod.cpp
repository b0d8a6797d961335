/*
 * Chooses how bone matrices reach the skinning shader by trying the carriers in a fixed order.
 */
#include "Runtime/GfxDevice/opengles/TFMethod.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/opengles/TextureTFMethod.h"
#include "Runtime/GfxDevice/opengles/UniformBufferTFMethod.h"
#include "Runtime/GfxDevice/opengles/UniformTFMethod.h"

TFMethod* CreateTFMethod(ApiGLES& api, uint32_t boneCount)
{
    if (UniformTFMethod::Fits(boneCount))
        return VZ_NEW(UniformTFMethod, kMemGfxDevice)(api);
    if (UniformBufferTFMethod::Fits(boneCount))
        return VZ_NEW(UniformBufferTFMethod, kMemGfxDevice)(api);
    // Taken without a size test; the texture's own limit is checked in CanHandle.
    return VZ_NEW(TextureTFMethod, kMemGfxDevice)(api);
}
