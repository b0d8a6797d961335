/*
 * Forwards viewport, scissor, texture and blit state straight to the ApiGLES wrapper, for a device
 * that keeps no state caches of its own. It also holds the list of programs working through the
 * device, guarded by a mutex, so that the destructor can tell them the device is gone. A
 * process-wide pointer lets code without a device reference find the registered one.
 * DeviceSetProgram makes a program current: it updates the wrapper first and then notifies the
 * device.
 */
#include "Runtime/GfxDevice/opengles/GpuProgramDeviceGLES.h"
#include <algorithm>
#include <atomic>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"

namespace
{
std::atomic<GpuProgramDeviceGLES*> s_Device{nullptr};

// The GL rectangle state (viewport or scissor box) as the device's rectangle.
GfxRectInt GetIntegerRect(ApiGLES& api, GLenum state)
{
    GLint values[4] = {0, 0, 0, 0};
    api.gl.glGetIntegerv(state, values);
    GfxRectInt rect;
    rect.x = values[0];
    rect.y = values[1];
    rect.width = values[2];
    rect.height = values[3];
    return rect;
}
} // namespace

void SetGpuProgramDeviceGLES(GpuProgramDeviceGLES* device)
{
    // Pairs with the acquire load in the getter, so a thread that sees the pointer also sees what
    // was written before it was registered. The pointer is not owned.
    s_Device.store(device, std::memory_order_release);
}

GpuProgramDeviceGLES* GetGpuProgramDeviceGLES()
{
    return s_Device.load(std::memory_order_acquire);
}

GpuProgramDeviceGLES::~GpuProgramDeviceGLES()
{
    std::lock_guard<std::mutex> lock(m_ProgramsLock);
    // ForgetDevice runs with the lock held, so it must not call DetachProgram: std::mutex is not
    // recursive.
    for (GlslGpuProgramGLES* program : m_Programs)
        program->ForgetDevice();
    m_Programs.clear();
}

void GpuProgramDeviceGLES::AttachProgram(GlslGpuProgramGLES* program)
{
    std::lock_guard<std::mutex> lock(m_ProgramsLock);
    m_Programs.push_back(program);
}

void GpuProgramDeviceGLES::DetachProgram(GlslGpuProgramGLES* program)
{
    std::lock_guard<std::mutex> lock(m_ProgramsLock);
    const auto found = std::find(m_Programs.begin(), m_Programs.end(), program);
    // A program that is not in the list, such as one detached twice, is ignored.
    if (found == m_Programs.end())
        return;
    *found = m_Programs.back();
    // The last entry has taken the freed slot, so nothing is shifted but the list order is not
    // kept.
    m_Programs.pop_back();
}

void GpuProgramDeviceGLES::SetTextures(int32_t, const GfxTextureBinding*) {}

void GpuProgramDeviceGLES::BindComputeBuffer(uint32_t, int32_t, int32_t, int32_t, bool, bool) {}

bool GpuProgramDeviceGLES::GetDefaultVertexStream(uint32_t, GLuint&, uint32_t&)
{
    return false;
}

void GpuProgramDeviceGLES::ApplyBlitStates(const BlitStatesGLES&)
{
    m_Api.Disable(kGLESCapDepthTest);
    m_Api.Disable(kGLESCapStencilTest);
    m_Api.Disable(kGLESCapBlend);
    m_Api.Disable(kGLESCapSampleAlphaToCoverage);
    m_Api.Disable(kGLESCapPolygonOffsetFill);
    m_Api.SetColorMask(0xF);
    m_Api.SetCullMode(0);
}

void GpuProgramDeviceGLES::BindTexture(int unit, GLuint name, GLenum target)
{
    // A sampler object left on the unit would override the texture's own filter and wrap settings,
    // hence the unbind that follows.
    m_Api.BindTextureToUnit(unit, name, target);
    if (GetGraphicsCaps().gles.hasSamplerObjects)
        m_Api.BindSampler(unit, 0);
}

GfxRectInt GpuProgramDeviceGLES::GetViewport()
{
    return GetIntegerRect(m_Api, GL_VIEWPORT);
}

void GpuProgramDeviceGLES::SetViewport(const GfxRectInt& rect)
{
    m_Api.gl.glViewport(rect.x, rect.y, rect.width, rect.height);
}

bool GpuProgramDeviceGLES::IsScissorEnabled()
{
    return m_Api.IsCapabilityEnabled(kGLESCapScissorTest);
}

GfxRectInt GpuProgramDeviceGLES::GetScissorRect()
{
    return GetIntegerRect(m_Api, GL_SCISSOR_BOX);
}

void GpuProgramDeviceGLES::SetScissorRect(const GfxRectInt& rect)
{
    m_Api.Enable(kGLESCapScissorTest);
    m_Api.gl.glScissor(rect.x, rect.y, rect.width, rect.height);
}

void GpuProgramDeviceGLES::DisableScissor()
{
    m_Api.Disable(kGLESCapScissorTest);
}

void DeviceSetProgram(GpuProgramDeviceGLES& device, GLuint program, bool usesTessellation, int patchVertices,
                      uint32_t clipMask)
{
    ApiGLES& api = device.GetApi();
    if (api.GetProgram() != program)
        api.UseProgram(program, usesTessellation);
    if (usesTessellation && (GetGraphicsCaps().shaderCaps & kShaderCapTessellation) != 0)
        api.SetPatchVertices(patchVertices);
    api.SetClipDistances(clipMask);
    // Runs even when the program was already current, as the patch size and clip mask may still
    // have changed.
    device.OnProgramChanged();
}
