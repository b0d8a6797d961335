#pragma once
#include <cstdint>
#include <map>
#include <vector>

class FrameSink;

// What a layer offers as drawable storage: the size of the window's pixels. There is no window here; the
// layer's pixels are ordinary renderbuffer storage of that size, and a present hands them to the sink.
struct EAGLDrawable
{
    int width = 0;
    int height = 0;
    bool opaque = false;
    // None: presented frames stay in the renderbuffer.
    FrameSink* sink = nullptr;
};

// The platform's GL context object, over Mesa EGL without a window system: contexts render only into
// framebuffer objects. Each thread has its own current context.
class EAGLContext
{
public:
    enum RenderingAPI
    {
        kEAGLRenderingAPIOpenGLES2 = 2,
        kEAGLRenderingAPIOpenGLES3 = 3,
    };

    // Null when the platform cannot make a context of that API. A context made with a share context
    // shares its buffers, textures and programs (not its framebuffers or vertex arrays).
    static EAGLContext* Create(RenderingAPI api, EAGLContext* shareContext = nullptr);
    // Opens the display on a thread of its own: loading the GL driver takes tens of milliseconds the
    // caller can spend on other work. The first Create waits for it. Threads that the caller starts
    // meanwhile wait too, while the driver's libraries load: start them before.
    static void BeginOpeningDisplay();
    ~EAGLContext();
    EAGLContext(const EAGLContext&) = delete;
    EAGLContext& operator=(const EAGLContext&) = delete;

    RenderingAPI GetAPI() const { return m_API; }

    // Gives the renderbuffer bound at target (GL_RENDERBUFFER) the drawable's colour storage (RGBA8);
    // a null drawable takes the storage away. The context must be current.
    bool RenderbufferStorageFromDrawable(unsigned target, const EAGLDrawable* drawable);
    // Shows the renderbuffer bound at target: the frame is finished and, when the renderbuffer's
    // storage came from a drawable with a sink, read back into it (bottom row first, RGBA).
    bool PresentRenderbuffer(unsigned target);

    // Null clears the calling thread's context; false when the platform refused.
    static bool SetCurrentContext(EAGLContext* context);
    static EAGLContext* CurrentContext();

private:
    EAGLContext(RenderingAPI api, void* context) : m_API(api), m_Context(context) {}

    RenderingAPI m_API;
    void* m_Context;
    // Renderbuffer name to the drawable whose storage it holds.
    std::map<unsigned, const EAGLDrawable*> m_Drawables;
    std::vector<uint8_t> m_ReadBack;
};
