/*
 * Forwards the device's context requests to functions installed by the shell. The table starts
 * with null entries, so each wrapper tests its entry first and gives a neutral answer until
 * SetGLESContextServices has run.
 */
#include "Runtime/GfxDevice/opengles/GLESContextServices.h"
#include "Runtime/GfxDevice/VuruzFrameStats.h"

namespace
{
GLESContextServices s_Services;
} // namespace

void SetGLESContextServices(const GLESContextServices& services)
{
    // The whole table is replaced, not merged: an entry left null in the new one falls back to the
    // neutral answer.
    s_Services = services;
}

const GLESContextServices& GetGLESContextServices()
{
    return s_Services;
}

bool InitMainGLESContext()
{
    return s_Services.initMain != nullptr && s_Services.initMain();
}

bool MakeMainGLESContextCurrent()
{
    return s_Services.makeMainCurrent != nullptr && s_Services.makeMainCurrent();
}

void ClearCurrentGLESContext()
{
    if (s_Services.clearCurrent != nullptr)
        s_Services.clearCurrent();
}

EAGLContext* GetCurrentGLESContext()
{
    return s_Services.getCurrent != nullptr ? s_Services.getCurrent() : nullptr;
}

bool IsGLESContextValid()
{
    return s_Services.isValid != nullptr && s_Services.isValid();
}

bool HandleInvalidGLESContext(bool* recreated)
{
    if (s_Services.handleInvalid != nullptr)
        return s_Services.handleInvalid(recreated);
    // The flag is optional in this fallback. An installed handler receives the pointer unchanged,
    // null included.
    if (recreated != nullptr)
        *recreated = false;
    return false;
}

void ReleaseGLESBlitProgram()
{
    if (s_Services.releaseBlitProgram != nullptr)
        s_Services.releaseBlitProgram();
}

void PresentFrameToShell(const GfxDeviceStats& frame)
{
    if (s_Services.notifyPresent != nullptr)
        s_Services.notifyPresent(MakeVuruzFrameStats(frame));
}

int32_t GetGLESShellDeviceGeneration()
{
    return s_Services.getDeviceGeneration != nullptr ? s_Services.getDeviceGeneration() : 0;
}

int32_t GetGLESShellGraphicsMemoryMB()
{
    return s_Services.getGraphicsMemoryMB != nullptr ? s_Services.getGraphicsMemoryMB() : 0;
}
