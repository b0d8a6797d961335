/*
 * Fills a GLFunctions table with lambdas that write text lines to a shared list instead of
 * drawing. Code under test calls through the table, and the test then reads the list whole or by
 * prefix. The list and the name counter live at file level because the lambdas capture nothing, so
 * all users of the table share one recording. Status and integer queries give fixed answers and
 * leave no line. Reset between scenarios, or lines and names carry over.
 */
#include "Platform/EAGL/RecordingGL.h"
#include <cstdio>
#include "Platform/EAGL/GLFunctions.h"

namespace
{
typedef GLFunctions::GLenum GLenum;
typedef GLFunctions::GLuint GLuint;
typedef GLFunctions::GLint GLint;
typedef GLFunctions::GLsizei GLsizei;

std::vector<std::string> s_Calls;
// Framebuffers, renderbuffers and textures all draw from this counter, so their numbers do not
// overlap within a recording: two framebuffers get 1 and 2, the next texture 3.
GLuint s_NextName = 1;

std::string Hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%X", value);
    return text;
}

void Record(const std::string& name, std::initializer_list<std::string> arguments)
{
    std::string line = name;
    for (const std::string& argument : arguments)
        line += " " + argument;
    s_Calls.push_back(line);
}

// Writes a line per name rather than per call: a request for three names leaves three lines, a
// count of zero none.
void Gen(const char* name, GLsizei count, GLuint* names)
{
    for (GLsizei i = 0; i < count; ++i)
    {
        names[i] = s_NextName++;
        Record(name, {std::to_string(names[i])});
    }
}

// Deleted numbers are not handed out again, and a name is recorded without checking that it was
// ever generated.
void Delete(const char* name, GLsizei count, const GLuint* names)
{
    for (GLsizei i = 0; i < count; ++i)
        Record(name, {std::to_string(names[i])});
}

// Unlike Gen and Delete this keeps the call on one line, attachments in the order passed; a count
// of zero leaves just the name and target.
void Attachments(const char* name, GLenum target, GLsizei count, const GLenum* attachments)
{
    std::string line = std::string(name) + " " + Hex(target);
    for (GLsizei i = 0; i < count; ++i)
        line += " " + Hex(attachments[i]);
    s_Calls.push_back(line);
}

GLFunctions MakeTable()
{
    GLFunctions f = {};
    f.genFramebuffers = [](GLsizei n, GLuint* names) { Gen("glGenFramebuffers", n, names); };
    f.deleteFramebuffers = [](GLsizei n, const GLuint* names) { Delete("glDeleteFramebuffers", n, names); };
    f.bindFramebuffer = [](GLenum target, GLuint name) {
        Record("glBindFramebuffer", {Hex(target), std::to_string(name)});
    };
    f.framebufferRenderbuffer = [](GLenum target, GLenum attachment, GLenum, GLuint name) {
        Record("glFramebufferRenderbuffer", {Hex(target), Hex(attachment), std::to_string(name)});
    };
    f.framebufferTexture2D = [](GLenum target, GLenum attachment, GLenum, GLuint name, GLint) {
        Record("glFramebufferTexture2D", {Hex(target), Hex(attachment), std::to_string(name)});
    };
    f.checkFramebufferStatus = [](GLenum) -> GLenum { return 0x8CD5; };
    f.genRenderbuffers = [](GLsizei n, GLuint* names) { Gen("glGenRenderbuffers", n, names); };
    f.deleteRenderbuffers = [](GLsizei n, const GLuint* names) { Delete("glDeleteRenderbuffers", n, names); };
    f.bindRenderbuffer = [](GLenum, GLuint name) { Record("glBindRenderbuffer", {std::to_string(name)}); };
    f.renderbufferStorage = [](GLenum, GLenum format, GLsizei width, GLsizei height) {
        Record("glRenderbufferStorage", {Hex(format), std::to_string(width), std::to_string(height)});
    };
    f.renderbufferStorageMultisample = [](GLenum, GLsizei samples, GLenum format, GLsizei width, GLsizei height) {
        Record("glRenderbufferStorageMultisample",
               {std::to_string(samples), Hex(format), std::to_string(width), std::to_string(height)});
    };
    f.renderbufferStorageMultisampleAPPLE = [](GLenum, GLsizei samples, GLenum format, GLsizei width,
                                               GLsizei height) {
        Record("glRenderbufferStorageMultisampleAPPLE",
               {std::to_string(samples), Hex(format), std::to_string(width), std::to_string(height)});
    };
    f.resolveMultisampleFramebufferAPPLE = [] { Record("glResolveMultisampleFramebufferAPPLE", {}); };
    f.discardFramebufferEXT = [](GLenum target, GLsizei n, const GLenum* attachments) {
        Attachments("glDiscardFramebufferEXT", target, n, attachments);
    };
    f.invalidateFramebuffer = [](GLenum target, GLsizei n, const GLenum* attachments) {
        Attachments("glInvalidateFramebuffer", target, n, attachments);
    };
    // The third and fourth arguments are the far corner of the source rectangle, so they equal its
    // size when it starts at 0, 0. The destination and filter are left out of the line.
    f.blitFramebuffer = [](GLint, GLint, GLint sourceWidth, GLint sourceHeight, GLint, GLint, GLint, GLint,
                           unsigned mask, GLenum) {
        Record("glBlitFramebuffer", {std::to_string(sourceWidth), std::to_string(sourceHeight), Hex(mask)});
    };
    f.genTextures = [](GLsizei n, GLuint* names) { Gen("glGenTextures", n, names); };
    f.deleteTextures = [](GLsizei n, const GLuint* names) { Delete("glDeleteTextures", n, names); };
    f.bindTexture = [](GLenum, GLuint name) { Record("glBindTexture", {std::to_string(name)}); };
    f.texParameteri = [](GLenum, GLenum name, GLint value) { Record("glTexParameteri", {Hex(name), Hex(value)}); };
    f.texImage2D = [](GLenum, GLint, GLint, GLsizei width, GLsizei height, GLint, GLenum, GLenum, const void*) {
        Record("glTexImage2D", {std::to_string(width), std::to_string(height)});
    };
    f.texSubImage2D = [](GLenum, GLint, GLint, GLint, GLsizei width, GLsizei height, GLenum, GLenum, const void*) {
        Record("glTexSubImage2D", {std::to_string(width), std::to_string(height)});
    };
    f.getIntegerv = [](GLenum, GLint* value) { *value = 0; };
    // Only the size is recorded; the caller's buffer keeps whatever it held.
    f.readPixels = [](GLint, GLint, GLsizei width, GLsizei height, GLenum, GLenum, void*) {
        Record("glReadPixels", {std::to_string(width), std::to_string(height)});
    };
    return f;
}
} // namespace

const GLFunctions* GetRecordingGLFunctions()
{
    static const GLFunctions table = MakeTable();
    return &table;
}

// Refers to the live list: later calls extend it and a reset empties it, so copy it to compare two
// recordings.
const std::vector<std::string>& GetRecordedGLCalls()
{
    return s_Calls;
}

// Names restart at 1 too, so objects kept from before the reset can share numbers with new ones.
void ResetRecordedGLCalls()
{
    s_Calls.clear();
    s_NextName = 1;
}

std::vector<std::string> FindRecordedGLCalls(const std::string& prefix)
{
    std::vector<std::string> found;
    // Longer function names match as well: "glRenderbufferStorage" also finds the multisample
    // lines, while a trailing space limits it to the plain call. An empty prefix returns the whole
    // list.
    for (const std::string& call : s_Calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            found.push_back(call);
    return found;
}
