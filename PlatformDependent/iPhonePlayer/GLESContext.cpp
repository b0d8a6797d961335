/*
 * Supplies the OpenGL ES contexts that the engine's graphics device works with. One shared context
 * is created on first demand and doubles as the main display's context, so both pointers end up at
 * the same object. The device reaches the functions through a table of pointers that
 * InstallGLESContextServices fills in.
 */
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "Platform/EAGL/EAGLContext.h"
#include "PlatformDependent/iPhonePlayer/DeviceGeneration.h"
#include "PlatformDependent/iPhonePlayer/DeviceInformation.h"

namespace
{
EAGLContext* s_SharedContext = nullptr;
EAGLContext* s_MainDisplayContext = nullptr;
// The full-screen blit program is made by the blit code on first use; only its record lives here.
void* s_BlitProgram = nullptr;

// Tries OpenGL ES 3 and falls back to OpenGL ES 2. If both fail the pointer stays null, so the
// next call tries again and callers must expect null.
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
    s_BlitProgram = nullptr;
    return shared != nullptr;
}

bool GLESContext_MakeMainCurrent()
{
    // Fetched on demand, so this also works when GLESContext_InitMain has not run yet.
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
    // Forgets the record and deletes no GL object.
    s_BlitProgram = nullptr;
}

// Unlike SharedContext, this never creates anything: it returns null until some other call has
// made the context.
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
    services.getDeviceGeneration = &ShellDeviceGeneration;
    services.getGraphicsMemoryMB = &GetGraphicsMemoryMB;
    SetGLESContextServices(services);
}
