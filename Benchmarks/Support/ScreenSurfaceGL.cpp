/*
 * Builds the screen framebuffer and the multisampled drawing framebuffer from three renderbuffers,
 * and deletes them again. Create drops an earlier set first, so it can be called again for another
 * size or sample count. Both directions work on the current context, and a nonzero first
 * renderbuffer name is the sign that a set exists.
 */
#include "Benchmarks/Support/ScreenSurfaceGL.h"

namespace
{
const unsigned kFramebuffer = 0x8D40, kRenderbuffer = 0x8D41, kRGBA8 = 0x8058, kDepth24Stencil8 = 0x88F0;
const unsigned kColorAttachment0 = 0x8CE0, kDepthAttachment = 0x8D00, kStencilAttachment = 0x8D20;
} // namespace

ScreenSurfaceGL::~ScreenSurfaceGL()
{
    Destroy();
}

bool ScreenSurfaceGL::Create(EAGLContext& context, int width, int height, int samples)
{
    const GLFunctions* gl = GetPlatformGLFunctions();
    if (gl == nullptr)
        return false;
    Destroy();
    m_Drawable.width = width;
    m_Drawable.height = height;
    gl->genRenderbuffers(3, m_Renderbuffers);
    gl->genFramebuffers(2, m_Framebuffers);
    gl->bindRenderbuffer(kRenderbuffer, m_Renderbuffers[0]);
    // The size reaches the storage through m_Drawable, filled in above. A refusal is only
    // remembered: the rest is still built, and its names wait for Destroy.
    const bool screen = context.RenderbufferStorageFromDrawable(kRenderbuffer, &m_Drawable);
    gl->bindFramebuffer(kFramebuffer, m_Framebuffers[0]);
    gl->framebufferRenderbuffer(kFramebuffer, kColorAttachment0, kRenderbuffer, m_Renderbuffers[0]);
    gl->bindFramebuffer(kFramebuffer, m_Framebuffers[1]);
    gl->bindRenderbuffer(kRenderbuffer, m_Renderbuffers[1]);
    gl->renderbufferStorageMultisample(kRenderbuffer, samples, kRGBA8, width, height);
    gl->framebufferRenderbuffer(kFramebuffer, kColorAttachment0, kRenderbuffer, m_Renderbuffers[1]);
    gl->bindRenderbuffer(kRenderbuffer, m_Renderbuffers[2]);
    gl->renderbufferStorageMultisample(kRenderbuffer, samples, kDepth24Stencil8, width, height);
    // One packed renderbuffer serves both attachment points, depth here and stencil on the next
    // line.
    gl->framebufferRenderbuffer(kFramebuffer, kDepthAttachment, kRenderbuffer, m_Renderbuffers[2]);
    gl->framebufferRenderbuffer(kFramebuffer, kStencilAttachment, kRenderbuffer, m_Renderbuffers[2]);
    return screen;
}

void ScreenSurfaceGL::Destroy()
{
    const GLFunctions* gl = GetPlatformGLFunctions();
    if (gl == nullptr || m_Renderbuffers[0] == 0)
        return;
    gl->deleteFramebuffers(2, m_Framebuffers);
    gl->deleteRenderbuffers(3, m_Renderbuffers);
    // With the names back at zero a second Destroy, such as the destructor's after an explicit
    // call, returns early.
    for (GLFunctions::GLuint& name : m_Renderbuffers)
        name = 0;
    for (GLFunctions::GLuint& name : m_Framebuffers)
        name = 0;
}
