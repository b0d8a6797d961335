#pragma once
#include <cstdint>
#include <functional>
#include "Classes/Vuruz/DisplaySurface.h"

class EAGLContext;
struct EAGLDrawable;
struct GLFunctions;

// A display's OpenGL ES surface: the layer, the display's context, the system framebuffer over the
// layer's renderbuffer, optional rendering-size and multisampled framebuffers, the depth renderbuffer.
struct VuruzDisplaySurfaceGLES : VuruzDisplaySurfaceBase
{
    EAGLDrawable* layer;
    EAGLContext* context;
    uint32_t systemFramebuffer;
    uint32_t systemColorRenderbuffer;
    uint32_t targetFramebuffer;
    uint32_t targetColorTexture;
    uint32_t msaaFramebuffer;
    uint32_t msaaColorRenderbuffer;
    // Over targetColorTexture, only with both multisampling and a target texture.
    RenderSurfaceBase* resolvedColorBuffer;
    uint32_t depthRenderbuffer;
    uint32_t colorFormat;
    uint32_t depthFormat;
};

// Reads the extension flags once the device is ready: OpenGL ES 3 has all three; OpenGL ES 2 asks for
// each by name.
void InitRenderingGLES(int32_t api);
void InitRenderingGLES(int32_t api, const std::function<bool(const char*)>& hasExtension);
bool GLESMultisamplingSupported();
bool GLESDiscardSupported();
bool GLESPackedDepthStencilSupported();

// A context of the given context's API sharing its objects; without one, of api and sharing nothing.
EAGLContext* CreateEAGLContext(EAGLContext* context, int32_t api);

// Makes a context current for a scope and puts the previous one back.
class EAGLContextSetCurrentAutoRestore
{
public:
    explicit EAGLContextSetCurrentAutoRestore(EAGLContext* context);
    explicit EAGLContextSetCurrentAutoRestore(const VuruzDisplaySurfaceBase* surface);
    ~EAGLContextSetCurrentAutoRestore();
    EAGLContextSetCurrentAutoRestore(const EAGLContextSetCurrentAutoRestore&) = delete;
    EAGLContextSetCurrentAutoRestore& operator=(const EAGLContextSetCurrentAutoRestore&) = delete;

private:
    EAGLContext* m_Old;
    EAGLContext* m_New;
};

// The surface steps.
void CreateSystemRenderingSurfaceGLES(VuruzDisplaySurfaceGLES* surface);
void DestroySystemRenderingSurfaceGLES(VuruzDisplaySurfaceGLES* surface);
void CreateRenderingSurfaceGLES(VuruzDisplaySurfaceGLES* surface);
void DestroyRenderingSurfaceGLES(VuruzDisplaySurfaceGLES* surface);
void CreateSharedDepthbufferGLES(VuruzDisplaySurfaceGLES* surface);
void DestroySharedDepthbufferGLES(VuruzDisplaySurfaceGLES* surface);
void CreateVuruzRenderBuffersGLES(VuruzDisplaySurfaceGLES* surface);
void DestroyVuruzRenderBuffersGLES(VuruzDisplaySurfaceGLES* surface);
void PreparePresentGLES(VuruzDisplaySurfaceGLES* surface);
void PresentGLES(VuruzDisplaySurfaceGLES* surface);

// The OpenGL ES displays' steps, registered for API codes 2 and 3.
void RegisterDisplaySurfaceBackendGLES();
// Tests: the GL the steps call (null: the platform's); with another table, framebuffers are bound
// through it instead of through the engine.
void SetGlesHelperGLFunctions(const GLFunctions* functions);
