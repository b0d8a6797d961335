#pragma once
#include <cstdint>

// The GL calls the shell makes on its own (surfaces, resolves, discards), as one table so that a
// recording table can stand in for decision tests. Types are GL's, spelt out so that callers need no
// GL header.
struct GLFunctions
{
    typedef unsigned GLenum;
    typedef unsigned GLuint;
    typedef int GLint;
    typedef int GLsizei;

    void (*genFramebuffers)(GLsizei, GLuint*);
    void (*deleteFramebuffers)(GLsizei, const GLuint*);
    void (*bindFramebuffer)(GLenum, GLuint);
    void (*framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint);
    void (*framebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint);
    GLenum (*checkFramebufferStatus)(GLenum);
    void (*genRenderbuffers)(GLsizei, GLuint*);
    void (*deleteRenderbuffers)(GLsizei, const GLuint*);
    void (*bindRenderbuffer)(GLenum, GLuint);
    void (*renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei);
    void (*renderbufferStorageMultisample)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
    // The OpenGL ES 2 extension forms.
    void (*renderbufferStorageMultisampleAPPLE)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
    void (*resolveMultisampleFramebufferAPPLE)();
    void (*discardFramebufferEXT)(GLenum, GLsizei, const GLenum*);
    void (*invalidateFramebuffer)(GLenum, GLsizei, const GLenum*);
    void (*blitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, unsigned, GLenum);
    void (*genTextures)(GLsizei, GLuint*);
    void (*deleteTextures)(GLsizei, const GLuint*);
    void (*bindTexture)(GLenum, GLuint);
    void (*texParameteri)(GLenum, GLenum, GLint);
    void (*texImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    void (*texSubImage2D)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*);
    void (*getIntegerv)(GLenum, GLint*);
    void (*readPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
};

// The platform's GL library: the extension forms map onto the core calls of Mesa's OpenGL ES 3 (the
// multisample storage and invalidation as they are; the resolve as a blit of the read framebuffer's
// colour over its whole size). Null when the library is missing.
const GLFunctions* GetPlatformGLFunctions();
