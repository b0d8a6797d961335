/*
 * Tracks the GL contexts the device renders into and holds the framebuffers and vertex array of
 * each. Activate selects a context and its record, and the GetCurrent calls then answer from that
 * record. The verified pair remembers which vertex array GL last confirmed. After
 * ReleaseAllContextObjects no record is current until the next Activate, but the records
 * themselves stay.
 */
#include "Runtime/GfxDevice/opengles/GLESContextRegistry.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESContextServices.h"

GLESContextHandle GetCurrentGLContextOrSentinel()
{
    EAGLContext* current = GetCurrentGLESContext();
    return current != nullptr ? reinterpret_cast<GLESContextHandle>(current) : kNoGLContext;
}

GLESRegisteredContext::GLESRegisteredContext(ApiGLES& api, GLESContextHandle contextHandle)
    : handle(contextHandle), framebuffers(api, this)
{
    if (GetGraphicsCaps().gles.useVertexArrayObjects)
        state.vertexArray = api.GenVertexArray();
}

GLESRegisteredContext& GLESContextRegistry::Activate(ApiGLES& api, GLESContextHandle handle)
{
    GLESContextHandle key = handle;
    if (handle == kMainGLContextHandle)
    {
        api.SetCurrentContext(GetCurrentGLContextOrSentinel());
        if (!m_Records.empty())
        {
            m_CurrentHandle = m_MainHandle;
            m_CurrentRecord = m_MainRecord;
            return *m_CurrentRecord;
        }
    }
    else
        api.SetCurrentContext(handle);

    // The record is tested too, since a release clears it and the handle alone would not prove
    // that one is selected.
    if (key == m_CurrentHandle && m_CurrentRecord != nullptr)
        return *m_CurrentRecord;

    auto found = m_Records.find(key);
    if (found == m_Records.end())
    {
        const bool first = m_Records.empty();
        // The context was made current above, before this constructor may generate a vertex array
        // in it. Records sit behind unique_ptr, so the raw pointers kept here survive later
        // insertions.
        found = m_Records.emplace(key, std::make_unique<GLESRegisteredContext>(api, key)).first;
        if (first)
        {
            m_MainHandle = key;
            m_MainRecord = found->second.get();
        }
    }
    m_CurrentHandle = key;
    m_CurrentRecord = found->second.get();
    return *m_CurrentRecord;
}

GLESObjectPair GLESContextRegistry::GetCurrentVertexArray(ApiGLES& api)
{
    if (m_CurrentRecord == nullptr)
        return GLESObjectPair();
    GLESObjectPair& vertexArray = m_CurrentRecord->state.vertexArray;
    // Asked on every draw: GL is only queried when the context or its vertex array changed, or the
    // state was reset since the last look.
    if (GetGraphicsCaps().gles.useVertexArrayObjects &&
        (m_VerifiedRecord != m_CurrentRecord || m_VerifiedVertexArray != vertexArray))
    {
        // The reference writes a replacement back into the record, so later state resets bind the
        // new array too.
        if (!api.IsVertexArray(vertexArray))
            vertexArray = api.GenVertexArray();
        m_VerifiedRecord = m_CurrentRecord;
        m_VerifiedVertexArray = vertexArray;
    }
    return vertexArray;
}

GLESObjectPair GLESContextRegistry::GetCurrentDefaultFramebuffer() const
{
    return m_CurrentRecord != nullptr ? m_CurrentRecord->framebuffers.GetDefaultFramebuffer() : GLESObjectPair();
}

void GLESContextRegistry::NotifySurfaceDestroyed(RenderSurfaceBase* surface)
{
    for (auto& entry : m_Records)
        if (entry.first != m_CurrentHandle)
            entry.second->framebuffers.OnSurfaceDestroyedElsewhere(surface);
}

void GLESContextRegistry::ReleaseAllContextObjects()
{
    for (auto& entry : m_Records)
    {
        entry.second->framebuffers.ForgetAll();
        // The vertex array died with its context; the next reset makes a new one.
        entry.second->state.vertexArray = GLESObjectPair();
    }
    m_CurrentHandle = 0;
    m_CurrentRecord = nullptr;
    ForgetVerifiedVertexArray();
}

void GLESContextRegistry::ForgetVerifiedVertexArray()
{
    m_VerifiedRecord = nullptr;
    m_VerifiedVertexArray = GLESObjectPair();
}
