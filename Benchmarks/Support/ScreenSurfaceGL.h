#pragma once
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/EAGL/GLFunctions.h"

// The main display's surface as the player's display makes it on OpenGL ES 3, in the current context:
// the screen's renderbuffer (storage from a drawable) on its framebuffer, and the multisampled colour
// and packed depth-stencil renderbuffers on the framebuffer the engine draws into. Mesa fills each new
// storage with zeros, which is most of the cost of making one.
class ScreenSurfaceGL
{
public:
    ScreenSurfaceGL() {}
    ~ScreenSurfaceGL();
    ScreenSurfaceGL(const ScreenSurfaceGL&) = delete;
    ScreenSurfaceGL& operator=(const ScreenSurfaceGL&) = delete;

    // False without GL functions or when the drawable's storage was refused.
    bool Create(EAGLContext& context, int width, int height, int samples);
    void Destroy();

    GLFunctions::GLuint GetScreenRenderbuffer() const { return m_Renderbuffers[0]; }
    GLFunctions::GLuint GetDrawFramebuffer() const { return m_Framebuffers[1]; }

private:
    EAGLDrawable m_Drawable;
    GLFunctions::GLuint m_Renderbuffers[3] = {};
    GLFunctions::GLuint m_Framebuffers[2] = {};
};
