/*
 * Fills one process-wide table of GL entry points on first request and hands out the same pointer
 * from then on. Loading is all or nothing: one missing function makes every request return null,
 * and the load is not tried again. The resolve entry is a local function that builds the operation
 * from other entries of the table plus two query functions kept beside it.
 */
#include "Platform/EAGL/GLFunctions.h"
#include <EGL/egl.h>
#include <dlfcn.h>
#include <mutex>

namespace
{
GLFunctions s_Functions;
bool s_Loaded = false;
std::once_flag s_Once;

const GLFunctions::GLenum kReadFramebuffer = 0x8CA8;
const GLFunctions::GLenum kColorAttachment0 = 0x8CE0;
const GLFunctions::GLenum kAttachmentObjectType = 0x8CD0;
const GLFunctions::GLenum kAttachmentObjectName = 0x8CD1;
const GLFunctions::GLenum kRenderbuffer = 0x8D41;
const GLFunctions::GLenum kRenderbufferBinding = 0x8CA7;
const GLFunctions::GLenum kRenderbufferWidth = 0x8D42;
const GLFunctions::GLenum kRenderbufferHeight = 0x8D43;
const GLFunctions::GLenum kColorBufferBit = 0x4000;
const GLFunctions::GLenum kNearest = 0x2600;

typedef void (*GetFramebufferAttachmentParameterivFunction)(GLFunctions::GLenum, GLFunctions::GLenum,
                                                            GLFunctions::GLenum, GLFunctions::GLint*);
typedef void (*GetRenderbufferParameterivFunction)(GLFunctions::GLenum, GLFunctions::GLenum, GLFunctions::GLint*);
// Used only by the resolve, so they stay out of the table, but the table is not handed out unless
// they load too.
GetFramebufferAttachmentParameterivFunction s_GetAttachmentParameter = nullptr;
GetRenderbufferParameterivFunction s_GetRenderbufferParameter = nullptr;

// The function type is deduced from the slot, so each pointer is cast to exactly the signature its
// slot declares.
template <class Function> bool Load(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(eglGetProcAddress(name));
    return function != nullptr;
}

// The read framebuffer's colour renderbuffer resolved into the draw framebuffer at its full size.
void ResolveAsBlit()
{
    // Takes no arguments, so everything comes from GL state: the caller must have bound the read
    // and draw framebuffers beforehand.
    GLFunctions::GLint type = 0, name = 0;
    s_GetAttachmentParameter(kReadFramebuffer, kColorAttachment0, kAttachmentObjectType, &type);
    s_GetAttachmentParameter(kReadFramebuffer, kColorAttachment0, kAttachmentObjectName, &name);
    // With a texture or nothing attached there is no renderbuffer to measure, and the call does
    // nothing.
    if (GLFunctions::GLenum(type) != kRenderbuffer)
        return;
    GLFunctions::GLint previous = 0, width = 0, height = 0;
    // Size queries act on the bound renderbuffer, so the source is bound for a moment and the
    // caller's binding put back afterwards.
    s_Functions.getIntegerv(kRenderbufferBinding, &previous);
    s_Functions.bindRenderbuffer(kRenderbuffer, GLFunctions::GLuint(name));
    s_GetRenderbufferParameter(kRenderbuffer, kRenderbufferWidth, &width);
    s_GetRenderbufferParameter(kRenderbuffer, kRenderbufferHeight, &height);
    s_Functions.bindRenderbuffer(kRenderbuffer, GLFunctions::GLuint(previous));
    // Both rectangles are identical, as OpenGL ES requires when the source is multisampled: a 1024
    // by 768 buffer goes from 0, 0, 1024, 768 to the same corners.
    s_Functions.blitFramebuffer(0, 0, width, height, 0, 0, width, height, kColorBufferBit, kNearest);
}

void LoadAll()
{
    // The GL library is the one the context stand-in opened into the global scope.
    dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_GLOBAL);
    GLFunctions& f = s_Functions;
    // The chain stops at the first name that fails, leaving the later slots null; s_Loaded then
    // stays false and keeps the partial table from callers.
    s_Loaded = Load(f.genFramebuffers, "glGenFramebuffers") && Load(f.deleteFramebuffers, "glDeleteFramebuffers") &&
               Load(f.bindFramebuffer, "glBindFramebuffer") &&
               Load(f.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
               Load(f.framebufferTexture2D, "glFramebufferTexture2D") &&
               Load(f.checkFramebufferStatus, "glCheckFramebufferStatus") &&
               Load(f.genRenderbuffers, "glGenRenderbuffers") && Load(f.deleteRenderbuffers, "glDeleteRenderbuffers") &&
               Load(f.bindRenderbuffer, "glBindRenderbuffer") && Load(f.renderbufferStorage, "glRenderbufferStorage") &&
               Load(f.renderbufferStorageMultisample, "glRenderbufferStorageMultisample") &&
               Load(f.renderbufferStorageMultisampleAPPLE, "glRenderbufferStorageMultisample") &&
               Load(f.discardFramebufferEXT, "glInvalidateFramebuffer") &&
               Load(f.invalidateFramebuffer, "glInvalidateFramebuffer") &&
               Load(f.blitFramebuffer, "glBlitFramebuffer") && Load(f.genTextures, "glGenTextures") &&
               Load(f.deleteTextures, "glDeleteTextures") && Load(f.bindTexture, "glBindTexture") &&
               Load(f.texParameteri, "glTexParameteri") && Load(f.texImage2D, "glTexImage2D") &&
               Load(f.texSubImage2D, "glTexSubImage2D") && Load(f.getIntegerv, "glGetIntegerv") &&
               Load(f.readPixels, "glReadPixels") &&
               Load(s_GetAttachmentParameter, "glGetFramebufferAttachmentParameteriv") &&
               Load(s_GetRenderbufferParameter, "glGetRenderbufferParameteriv");
    f.resolveMultisampleFramebufferAPPLE = &ResolveAsBlit;
}
} // namespace

const GLFunctions* GetPlatformGLFunctions()
{
    // call_once also makes threads arriving during the load wait, so s_Loaded and the table are
    // complete when read here.
    std::call_once(s_Once, LoadAll);
    return s_Loaded ? &s_Functions : nullptr;
}
