#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"

class ApiGLES;

// The device's own record of what each texture unit holds, above the wrapper's binding cache: it also
// remembers the sampler state, and makes the samplers of the small sampler states once.
struct DeviceTextureUnitsGLES
{
    struct Unit
    {
        GLuint name = GLuint(-1);
        int samplerState = -1;
        GLenum target = 0;
    };
    enum
    {
        kUnitCount = 64,
        kSamplerCacheSize = 512,
    };
    Unit units[kUnitCount];
    int unitsInUse = 0;
    int activeUnit = -1;
    GLuint samplers[kSamplerCacheSize] = {};
};

void SetDeviceTexture(ApiGLES& api, DeviceTextureUnitsGLES& device, int unit, GLuint name, GLenum target,
                      int samplerState);
void ForgetDeviceTexture(DeviceTextureUnitsGLES& device, GLuint name);
