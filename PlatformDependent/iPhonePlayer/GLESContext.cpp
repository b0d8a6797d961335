#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/EAGL/GLFunctions.h"
#include "PlatformDependent/iPhonePlayer/DeviceGeneration.h"
#include "PlatformDependent/iPhonePlayer/DeviceInformation.h"
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace
{
EAGLContext* s_SharedContext = nullptr;
EAGLContext* s_MainDisplayContext = nullptr;
// The full-screen blit program is made by the blit code on first use; only its record lives here.
void* s_BlitProgram = nullptr;

EAGLContext* SharedContext()
{
    if (s_SharedContext == nullptr)
    {
        s_SharedContext = EAGLContext::Create(EAGLContext::kEAGLRenderingAPIOpenGLES3);
        if (s_SharedContext == nullptr)
            s_SharedContext = EAGLContext::Create(EAGLContext::kEAGLRenderingAPIOpenGLES2);
    }
    return s_SharedContext;
}

EAGLDrawable s_MainDrawable;
GLESMainDisplaySurface s_MainSurface;
bool s_HasMainSurface = false;

// The system framebuffer over the layer's renderbuffer, and the depth renderbuffer on it. Bindings are
// put back as they were, so the engine's cached bindings stay right.
bool CreateMainSurface(EAGLContext* context)
{
    const GLFunctions* functions = GetPlatformGLFunctions();
    if (context == nullptr || s_MainDrawable.width <= 0 || s_MainDrawable.height <= 0 || functions == nullptr)
        return false;
    const GLFunctions& gl = *functions;
    GLint previousFramebuffer = 0, previousRenderbuffer = 0;
    gl.getIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    gl.getIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
    GLESMainDisplaySurface surface;
    surface.width = s_MainDrawable.width;
    surface.height = s_MainDrawable.height;
    gl.genRenderbuffers(1, &surface.colorRenderbuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, surface.colorRenderbuffer);
    context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, &s_MainDrawable);
    gl.genRenderbuffers(1, &surface.depthRenderbuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, surface.depthRenderbuffer);
    gl.renderbufferStorage(GL_RENDERBUFFER, surface.depthFormat, surface.width, surface.height);
    gl.genFramebuffers(1, &surface.framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface.colorRenderbuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface.depthRenderbuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface.depthRenderbuffer);
    const bool complete = gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.bindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
    gl.bindRenderbuffer(GL_RENDERBUFFER, GLuint(previousRenderbuffer));
    if (!complete)
    {
        gl.deleteFramebuffers(1, &surface.framebuffer);
        gl.deleteRenderbuffers(1, &surface.colorRenderbuffer);
        gl.deleteRenderbuffers(1, &surface.depthRenderbuffer);
        return false;
    }
    s_MainSurface = surface;
    s_HasMainSurface = true;
    return true;
}

} // namespace

// Without a window system the main display renders through the shared context itself.
EAGLContext* ShellMainDisplayGLESContext()
{
    return SharedContext();
}

bool GLESContext_InitMain()
{
    EAGLContext* shared = SharedContext();
    s_MainDisplayContext = ShellMainDisplayGLESContext();
    if (s_MainDisplayContext != nullptr)
        EAGLContext::SetCurrentContext(s_MainDisplayContext);
    // The display's surface is made once, when the shell knows the layer's size.
    if (!s_HasMainSurface && s_MainDisplayContext != nullptr)
        CreateMainSurface(s_MainDisplayContext);
    s_BlitProgram = nullptr;
    return shared != nullptr;
}

void GLESContext_SetMainDisplaySize(int width, int height)
{
    s_MainDrawable.width = width > 0 ? width : 0;
    s_MainDrawable.height = height > 0 ? height : 0;
}

const GLESMainDisplaySurface* GLESContext_GetMainDisplaySurface()
{
    return s_HasMainSurface ? &s_MainSurface : nullptr;
}

void GLESContext_DestroyMainDisplaySurface()
{
    const GLFunctions* functions = GetPlatformGLFunctions();
    if (!s_HasMainSurface || functions == nullptr)
        return;
    const GLFunctions& gl = *functions;
    EAGLContext* previous = EAGLContext::CurrentContext();
    EAGLContext::SetCurrentContext(s_MainDisplayContext);
    gl.bindRenderbuffer(GL_RENDERBUFFER, s_MainSurface.colorRenderbuffer);
    s_MainDisplayContext->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, nullptr);
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.deleteRenderbuffers(1, &s_MainSurface.colorRenderbuffer);
    gl.deleteRenderbuffers(1, &s_MainSurface.depthRenderbuffer);
    gl.deleteFramebuffers(1, &s_MainSurface.framebuffer);
    s_MainSurface = GLESMainDisplaySurface();
    s_HasMainSurface = false;
    EAGLContext::SetCurrentContext(previous);
}

bool GLESContext_PresentMainDisplay()
{
    if (!s_HasMainSurface || s_MainDisplayContext == nullptr)
        return false;
    const GLFunctions* functions = GetPlatformGLFunctions();
    if (functions == nullptr)
        return false;
    const GLFunctions& gl = *functions;
    GLint previous = 0;
    gl.getIntegerv(GL_RENDERBUFFER_BINDING, &previous);
    gl.bindRenderbuffer(GL_RENDERBUFFER, s_MainSurface.colorRenderbuffer);
    const bool presented = s_MainDisplayContext->PresentRenderbuffer(GL_RENDERBUFFER);
    gl.bindRenderbuffer(GL_RENDERBUFFER, GLuint(previous));
    return presented;
}

bool GLESContext_MakeMainCurrent()
{
    if (s_MainDisplayContext == nullptr)
        s_MainDisplayContext = ShellMainDisplayGLESContext();
    EAGLContext::SetCurrentContext(s_MainDisplayContext);
    return true;
}

void GLESContext_ClearCurrent()
{
    EAGLContext::SetCurrentContext(nullptr);
}

EAGLContext* GLESContext_GetCurrent()
{
    return EAGLContext::CurrentContext();
}

bool GLESContext_IsValid()
{
    return true;
}

bool GLESContext_HandleInvalid(bool* recreated)
{
    if (recreated != nullptr)
        *recreated = false;
    return true;
}

void GLESContext_ReleaseBlitProgram()
{
    s_BlitProgram = nullptr;
}

EAGLContext* GLESContext_MainEAGLContext()
{
    return s_SharedContext;
}

void InstallGLESContextServices()
{
    GLESContextServices services;
    services.initMain = &GLESContext_InitMain;
    services.makeMainCurrent = &GLESContext_MakeMainCurrent;
    services.clearCurrent = &GLESContext_ClearCurrent;
    services.getCurrent = &GLESContext_GetCurrent;
    services.isValid = &GLESContext_IsValid;
    services.handleInvalid = &GLESContext_HandleInvalid;
    services.releaseBlitProgram = &GLESContext_ReleaseBlitProgram;
    services.getMainDisplaySurface = &GLESContext_GetMainDisplaySurface;
    services.presentMainDisplay = &GLESContext_PresentMainDisplay;
    services.getDeviceGeneration = &ShellDeviceGeneration;
    services.getGraphicsMemoryMB = &GetGraphicsMemoryMB;
    SetGLESContextServices(services);
}
