/*
 * Binds textures and sampler objects to units while skipping GL calls whose result is already in
 * the device's record. SetDeviceTexture selects the unit, then the sampler, then the texture;
 * ForgetDeviceTexture must be called when a texture name dies, or a new texture given the same
 * name would be taken as already bound.
 */
#include "Runtime/GfxDevice/opengles/DeviceTextureUnitsGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include "Runtime/Logging/LogAssert.h"

void SetDeviceTexture(ApiGLES& api, DeviceTextureUnitsGLES& device, int unit, GLuint name, GLenum target,
                      int samplerState)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (unit < 0 || unit >= caps.gles.maxTexUnits || unit >= DeviceTextureUnitsGLES::kUnitCount)
    {
        ErrorString("OpenGL Error: Invalid texture unit!");
        return;
    }
    if (unit != device.activeUnit)
    {
        api.ActiveTexture(unit);
        device.activeUnit = unit;
    }
    DeviceTextureUnitsGLES::Unit& record = device.units[unit];
    if (samplerState != record.samplerState && (caps.shaderCaps & kShaderCapCompute) != 0)
    {
        GLuint sampler = 0;
        // Each field takes two bits: state 27 passes 3, 2, 1 and 0. States outside the cache bind
        // sampler 0, which leaves the texture's own parameters in charge.
        if (samplerState >= 0 && samplerState < DeviceTextureUnitsGLES::kSamplerCacheSize)
        {
            GLuint& cached = device.samplers[samplerState];
            if (cached == 0)
                cached = api.CreateGLSampler(target, samplerState & 3, (samplerState >> 2) & 3, (samplerState >> 4) & 3,
                                             (samplerState >> 6) & 3, 0);
            sampler = cached;
        }
        api.BindSampler(unit, sampler);
        record.samplerState = samplerState;
    }
    // A unit beyond the used range is always bound, whatever its record says.
    if (unit >= device.unitsInUse)
        device.unitsInUse = unit + 1;
    else if (record.name == name)
        return;
    api.BindTexture(name, target);
    record.name = name;
    record.target = target;
}

void ForgetDeviceTexture(DeviceTextureUnitsGLES& device, GLuint name)
{
    for (DeviceTextureUnitsGLES::Unit& unit : device.units)
        if (unit.name == name)
        {
            unit.name = GLuint(-1);
            unit.samplerState = 0;
        }
}
