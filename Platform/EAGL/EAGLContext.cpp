#include "Platform/EAGL/EAGLContext.h"
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#include <mutex>

namespace
{
EGLDisplay s_Display = EGL_NO_DISPLAY;
EGLConfig s_Config = nullptr;
std::once_flag s_DisplayOnce;
thread_local EAGLContext* t_Current = nullptr;

void OpenDisplay()
{
    // The GL library is the platform's GL framework: loaded into the global scope, where the engine
    // looks its functions up by name.
    dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_GLOBAL);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
        return;
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &s_Config, 1, &count) || count < 1)
        s_Config = nullptr;
    s_Display = display;
}
} // namespace

EAGLContext* EAGLContext::Create(RenderingAPI api, EAGLContext* shareContext)
{
    std::call_once(s_DisplayOnce, OpenDisplay);
    if (s_Display == EGL_NO_DISPLAY)
        return nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, api == kEAGLRenderingAPIOpenGLES3 ? 3 : 2, EGL_NONE};
    EGLContext share = shareContext != nullptr ? static_cast<EGLContext>(shareContext->m_Context) : EGL_NO_CONTEXT;
    EGLContext context = eglCreateContext(s_Display, s_Config, share, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        return nullptr;
    return new EAGLContext(api, context);
}

EAGLContext::~EAGLContext()
{
    if (t_Current == this)
        SetCurrentContext(nullptr);
    eglDestroyContext(s_Display, static_cast<EGLContext>(m_Context));
}

bool EAGLContext::SetCurrentContext(EAGLContext* context)
{
    if (s_Display == EGL_NO_DISPLAY)
        return context == nullptr;
    EGLContext egl = context != nullptr ? static_cast<EGLContext>(context->m_Context) : EGL_NO_CONTEXT;
    if (!eglMakeCurrent(s_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl))
        return false;
    t_Current = context;
    return true;
}

EAGLContext* EAGLContext::CurrentContext()
{
    return t_Current;
}

namespace
{
// The GL entry points the layer stand-in needs, from the GL library the display opened.
typedef void (*RenderbufferStorageFunction)(unsigned, unsigned, int, int);
typedef void (*FinishFunction)();
const unsigned kRGBA8 = 0x8058;
} // namespace

bool EAGLContext::RenderbufferStorageFromDrawable(unsigned target, const EAGLDrawable* drawable)
{
    if (t_Current != this)
        return false;
    auto storage = reinterpret_cast<RenderbufferStorageFunction>(eglGetProcAddress("glRenderbufferStorage"));
    if (storage == nullptr)
        return false;
    const int width = drawable != nullptr ? drawable->width : 0;
    const int height = drawable != nullptr ? drawable->height : 0;
    if (width < 0 || height < 0)
        return false;
    storage(target, kRGBA8, width, height);
    return true;
}

bool EAGLContext::PresentRenderbuffer(unsigned)
{
    if (t_Current != this)
        return false;
    auto finish = reinterpret_cast<FinishFunction>(eglGetProcAddress("glFlush"));
    if (finish != nullptr)
        finish();
    return true;
}
