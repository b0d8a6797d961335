#pragma once
#include <map>
#include <memory>
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"

// The handle that stands for the shell's main context, whatever its real value is.
const GLESContextHandle kMainGLContextHandle = 1;

// One GL context the device renders into; framebuffers and vertex arrays live per context.
struct GLESRegisteredContext
{
    GLESRegisteredContext(ApiGLES& api, GLESContextHandle handle);

    GLESContextHandle handle;
    // What the wrapper's state reset binds: the default framebuffer and the vertex array.
    GLESContextRecord state;
    FramebufferGLES framebuffers;
};

// The contexts seen so far, by handle. Records are only ever added; the first one is the main context.
class GLESContextRegistry
{
public:
    GLESContextRegistry() = default;
    GLESContextRegistry(const GLESContextRegistry&) = delete;
    GLESContextRegistry& operator=(const GLESContextRegistry&) = delete;

    // Makes the context current in the wrapper (kMainGLContextHandle: the shell's main context),
    // registering it on first sight.
    GLESRegisteredContext& Activate(ApiGLES& api, GLESContextHandle handle);

    GLESRegisteredContext* GetCurrent() const { return m_CurrentRecord; }
    GLESContextHandle GetCurrentHandle() const { return m_CurrentHandle; }
    GLESRegisteredContext* GetMain() const { return m_MainRecord; }
    size_t GetCount() const { return m_Records.size(); }

    GLESObjectPair GetCurrentVertexArray(ApiGLES& api);
    GLESObjectPair GetCurrentDefaultFramebuffer() const;
    // Other contexts forget their framebuffers of the surface the next time they are current.
    void NotifySurfaceDestroyed(RenderSurfaceBase* surface);
    // The contexts are gone: forget every GL object without touching GL.
    void ReleaseAllContextObjects();
    // The next GetCurrentVertexArray asks GL again whether the vertex array still exists.
    void ForgetVerifiedVertexArray();

private:
    std::map<GLESContextHandle, std::unique_ptr<GLESRegisteredContext>> m_Records;
    GLESContextHandle m_CurrentHandle = kNoGLContext;
    GLESRegisteredContext* m_CurrentRecord = nullptr;
    GLESContextHandle m_MainHandle = kNoGLContext;
    GLESRegisteredContext* m_MainRecord = nullptr;
    GLESRegisteredContext* m_VerifiedRecord = nullptr;
    GLESObjectPair m_VerifiedVertexArray;
};

// The calling thread's GL context from the shell, kNoGLContext when there is none.
GLESContextHandle GetCurrentGLContextOrSentinel();
