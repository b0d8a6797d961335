#include "Platform/EAGL/EAGLContext.h"
#include <vector>
#include "Platform/EAGL/GLFunctions.h"
#include "Platform/FrameSink/FrameSink.h"
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>

namespace
{
// Written once, by whichever thread opens the display; read without the once flag where no context
// exists yet.
std::atomic<EGLDisplay> s_Display{EGL_NO_DISPLAY};
EGLConfig s_Config = nullptr;
std::once_flag s_DisplayOnce;
thread_local EAGLContext* t_Current = nullptr;

// The contexts alive, destroyed at exit when their owners never delete them: a context still alive at
// exit holds the textures its last frames drew with, which a leak check then reports as lost.
std::mutex s_LiveMutex;
std::set<void*>* s_Live = nullptr;

void DestroyLiveContexts()
{
    std::lock_guard<std::mutex> lock(s_LiveMutex);
    if (s_Live == nullptr)
        return;
    eglMakeCurrent(s_Display.load(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    t_Current = nullptr;
    for (void* context : *s_Live)
        eglDestroyContext(s_Display.load(), static_cast<EGLContext>(context));
    // Left allocated: a context deleted by a later static destructor finds it empty.
    s_Live->clear();
}

void AddLiveContext(void* context)
{
    std::lock_guard<std::mutex> lock(s_LiveMutex);
    if (s_Live == nullptr)
    {
        s_Live = new std::set<void*>();
        std::atexit(DestroyLiveContexts);
    }
    s_Live->insert(context);
}

// False when the context was already destroyed at exit.
bool RemoveLiveContext(void* context)
{
    std::lock_guard<std::mutex> lock(s_LiveMutex);
    return s_Live != nullptr && s_Live->erase(context) == 1;
}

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
    s_Display.store(display);
}

void OpenDisplayOnce()
{
    std::call_once(s_DisplayOnce, OpenDisplay);
}

std::mutex s_DisplayOpenerMutex;
pthread_t s_DisplayOpener;
bool s_DisplayOpenerStarted = false;
// The processors the starting thread may use, which the opener takes back once it runs.
cpu_set_t s_OpenerProcessors;
bool s_OpenerMoved = false;

void* RunDisplayOpener(void*)
{
    // Every processor again before the driver loads: the threads it makes take the opener's processors.
    if (s_OpenerMoved)
        pthread_setaffinity_np(pthread_self(), sizeof(s_OpenerProcessors), &s_OpenerProcessors);
    OpenDisplayOnce();
    return nullptr;
}

// A new thread is queued on its creator's processor and, while the creator keeps that one busy, waits
// there for the next scheduler tick, milliseconds later; started on one of the others, it runs at once.
void StartOnAnotherProcessor(pthread_attr_t& attributes)
{
    s_OpenerMoved = false;
    if (sched_getaffinity(0, sizeof(s_OpenerProcessors), &s_OpenerProcessors) != 0)
        return;
    const int current = sched_getcpu();
    if (current < 0 || current >= CPU_SETSIZE || !CPU_ISSET(current, &s_OpenerProcessors) ||
        CPU_COUNT(&s_OpenerProcessors) < 2)
        return;
    cpu_set_t others = s_OpenerProcessors;
    CPU_CLR(current, &others);
    s_OpenerMoved = pthread_attr_setaffinity_np(&attributes, sizeof(others), &others) == 0;
}

void JoinDisplayOpener()
{
    std::lock_guard<std::mutex> lock(s_DisplayOpenerMutex);
    if (!s_DisplayOpenerStarted)
        return;
    pthread_join(s_DisplayOpener, nullptr);
    s_DisplayOpenerStarted = false;
}

// An exit before the first context (a start-up that failed) waits for the opener: the starting thread's
// thread-local destructors run before the exit handlers, which hold the static destructors of the
// driver's libraries the opener may still be loading.
struct DisplayOpenerJoin
{
    ~DisplayOpenerJoin() { JoinDisplayOpener(); }
};
} // namespace

void EAGLContext::BeginOpeningDisplay()
{
    // Registered before the thread starts: registering takes the loader's lock, which the opener holds.
    static thread_local DisplayOpenerJoin s_Join;
    (void)s_Join;
    std::lock_guard<std::mutex> lock(s_DisplayOpenerMutex);
    if (s_DisplayOpenerStarted)
        return;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    StartOnAnotherProcessor(attributes);
    // Without a thread to spare the first Create opens the display.
    s_DisplayOpenerStarted = pthread_create(&s_DisplayOpener, &attributes, &RunDisplayOpener, nullptr) == 0;
    pthread_attr_destroy(&attributes);
}

EAGLContext* EAGLContext::Create(RenderingAPI api, EAGLContext* shareContext)
{
    OpenDisplayOnce();
    JoinDisplayOpener();
    const EGLDisplay display = s_Display.load();
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, api == kEAGLRenderingAPIOpenGLES3 ? 3 : 2, EGL_NONE};
    EGLContext share = shareContext != nullptr ? static_cast<EGLContext>(shareContext->m_Context) : EGL_NO_CONTEXT;
    EGLContext context = eglCreateContext(display, s_Config, share, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        return nullptr;
    AddLiveContext(context);
    return new EAGLContext(api, context);
}

EAGLContext::~EAGLContext()
{
    if (t_Current == this)
        SetCurrentContext(nullptr);
    if (RemoveLiveContext(m_Context))
        eglDestroyContext(s_Display.load(), static_cast<EGLContext>(m_Context));
}

bool EAGLContext::SetCurrentContext(EAGLContext* context)
{
    const EGLDisplay display = s_Display.load();
    if (display == EGL_NO_DISPLAY)
        return context == nullptr;
    EGLContext egl = context != nullptr ? static_cast<EGLContext>(context->m_Context) : EGL_NO_CONTEXT;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl))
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
const unsigned kRGBA8 = 0x8058;
const unsigned kRenderbufferBinding = 0x8CA7;
const unsigned kFramebufferBinding = 0x8CA6;
const unsigned kFramebuffer = 0x8D40;
const unsigned kReadFramebuffer = 0x8CA8;
const unsigned kDrawFramebuffer = 0x8CA9;
const unsigned kReadFramebufferBinding = 0x8CAA;
const unsigned kRenderbuffer = 0x8D41;
const unsigned kColorAttachment0 = 0x8CE0;
const unsigned kPackAlignment = 0x0D05;
const unsigned kRGBA = 0x1908;
const unsigned kUnsignedByte = 0x1401;
typedef void (*FlushFunction)();
typedef void (*PixelStoreiFunction)(unsigned, int);
} // namespace

bool EAGLContext::RenderbufferStorageFromDrawable(unsigned target, const EAGLDrawable* drawable)
{
    const GLFunctions* gl = GetPlatformGLFunctions();
    if (t_Current != this || gl == nullptr)
        return false;
    const int width = drawable != nullptr ? drawable->width : 0;
    const int height = drawable != nullptr ? drawable->height : 0;
    if (width < 0 || height < 0)
        return false;
    gl->renderbufferStorage(target, kRGBA8, width, height);
    GLFunctions::GLint bound = 0;
    gl->getIntegerv(kRenderbufferBinding, &bound);
    if (drawable != nullptr)
        m_Drawables[unsigned(bound)] = drawable;
    else
        m_Drawables.erase(unsigned(bound));
    return true;
}

bool EAGLContext::PresentRenderbuffer(unsigned)
{
    const GLFunctions* gl = GetPlatformGLFunctions();
    if (t_Current != this || gl == nullptr)
        return false;
    GLFunctions::GLint bound = 0;
    gl->getIntegerv(kRenderbufferBinding, &bound);
    auto found = m_Drawables.find(unsigned(bound));
    if (found != m_Drawables.end() && found->second->sink != nullptr && found->second->sink->WantsFrame() &&
        found->second->width > 0 && found->second->height > 0)
    {
        const EAGLDrawable& drawable = *found->second;
        GLFunctions::GLint previousDraw = 0, previousRead = 0;
        gl->getIntegerv(kFramebufferBinding, &previousDraw);
        gl->getIntegerv(kReadFramebufferBinding, &previousRead);
        GLFunctions::GLuint framebuffer = 0;
        gl->genFramebuffers(1, &framebuffer);
        gl->bindFramebuffer(kFramebuffer, framebuffer);
        gl->framebufferRenderbuffer(kFramebuffer, kColorAttachment0, kRenderbuffer, unsigned(bound));
        auto pixelStore = reinterpret_cast<PixelStoreiFunction>(eglGetProcAddress("glPixelStorei"));
        if (pixelStore != nullptr)
            pixelStore(kPackAlignment, 4);
        // Kept between presents: a frame-sized allocation each present costs more than the read.
        std::vector<uint8_t>& pixels = m_ReadBack;
        pixels.resize(size_t(drawable.width) * size_t(drawable.height) * 4);
        gl->readPixels(0, 0, drawable.width, drawable.height, kRGBA, kUnsignedByte, pixels.data());
        gl->bindFramebuffer(kDrawFramebuffer, unsigned(previousDraw));
        gl->bindFramebuffer(kReadFramebuffer, unsigned(previousRead));
        gl->deleteFramebuffers(1, &framebuffer);
        FrameImage frame;
        frame.width = drawable.width;
        frame.height = drawable.height;
        frame.rowBytes = drawable.width * 4;
        frame.order = FrameImage::kRGBA8;
        frame.bottomRowFirst = true;
        frame.pixels = pixels.data();
        drawable.sink->PresentFrame(frame);
        return true;
    }
    if (auto flush = reinterpret_cast<FlushFunction>(eglGetProcAddress("glFlush")))
        flush();
    return true;
}
