#pragma once
#include <cstdint>
#include <mutex>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"

class ApiGLES;
class GlslGpuProgramGLES;
class UniformBufferCacheGLES;
struct DeviceTextureUnitsGLES;
struct GfxTextureBinding;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;

// The blit program's fixed render states, owned by the device's state caches.
struct BlitStatesGLES
{
    DeviceDepthState* depth = nullptr;
    DeviceStencilState* stencil = nullptr;
    DeviceBlendState* blend = nullptr;
    DeviceRasterState* raster = nullptr;
};

// What the GLSL programs and the blit program need of the OpenGL ES device. The device implements it and
// registers itself; the defaults stand in for a device that keeps no state of its own above the wrapper.
class GpuProgramDeviceGLES
{
public:
    explicit GpuProgramDeviceGLES(ApiGLES& api) : m_Api(api) {}
    // The programs made on this device outlive it (shaders are assets); they are let go here.
    virtual ~GpuProgramDeviceGLES();
    GpuProgramDeviceGLES(const GpuProgramDeviceGLES&) = delete;
    GpuProgramDeviceGLES& operator=(const GpuProgramDeviceGLES&) = delete;

    ApiGLES& GetApi() const { return m_Api; }

    // Called after every program change, so that the device re-validates what depends on the program.
    virtual void OnProgramChanged() {}
    // The device's constant buffers; null when it has none.
    virtual UniformBufferCacheGLES* GetUniformBuffers() { return nullptr; }
    // The texture section of a parameter block.
    virtual void SetTextures(int32_t count, const GfxTextureBinding* bindings);
    // A compute buffer named by a parameter block, at its binding.
    virtual void BindComputeBuffer(uint32_t handle, int32_t binding, int32_t counterBinding, int32_t counterOffset,
                                   bool read, bool write);
    // The device's default vertex data for channels the mesh lacks; false when there is none.
    virtual bool GetDefaultVertexStream(uint32_t size, GLuint& buffer, uint32_t& stride);

    // Blit support: binding a texture to a unit (no sampler object), the fixed states, viewport and scissor.
    virtual void BindTexture(int unit, GLuint name, GLenum target);
    virtual void CreateBlitStates(BlitStatesGLES& states) { (void)states; }
    // Without state objects of its own, the fixed states go straight to the wrapper: no depth test, stencil,
    // blending or culling, every channel written.
    virtual void ApplyBlitStates(const BlitStatesGLES& states);
    virtual GfxRectInt GetViewport();
    virtual void SetViewport(const GfxRectInt& rect);
    virtual bool IsScissorEnabled();
    virtual GfxRectInt GetScissorRect();
    virtual void SetScissorRect(const GfxRectInt& rect);
    virtual void DisableScissor();

    // The programs that work through this device.
    void AttachProgram(GlslGpuProgramGLES* program);
    void DetachProgram(GlslGpuProgramGLES* program);

private:
    ApiGLES& m_Api;
    std::mutex m_ProgramsLock;
    std::vector<GlslGpuProgramGLES*> m_Programs;
};

// The device that programs made by the generic factory use; null until one registers.
void SetGpuProgramDeviceGLES(GpuProgramDeviceGLES* device);
GpuProgramDeviceGLES* GetGpuProgramDeviceGLES();

// Makes a program current with its tessellation patch size and clip distances.
void DeviceSetProgram(GpuProgramDeviceGLES& device, GLuint program, bool usesTessellation, int patchVertices,
                      uint32_t clipMask);
