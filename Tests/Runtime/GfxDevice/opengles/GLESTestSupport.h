/*
 * Gives the GL tests a real context and ways to watch what code does with it. GLESTestBase makes
 * the main context current, initialises a wrapper on it and afterwards resets the pool, the caps
 * and the command line. GLCallCounter swaps the wrapper's entry points for counting ones, and
 * CapturedOutput hooks the log and print callbacks. Both work through static state and undo their
 * hooks when destroyed, so they are meant to be short-lived locals.
 */
#pragma once
#include <gtest/gtest.h>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GLESBufferPool.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

// Counts GL calls by wrapping every filled entry-point slot of a wrapper with a trampoline that counts and
// forwards. One counter at a time.
namespace glcount
{
// Expands the entry-point list into one enumerator per GL function, numbered from 0, so kSlotCount
// comes out as the number of functions. The list is included again below with other macros, which
// keeps both uses in step.
enum Slot
{
#define GLES_CORE_ENTRY_POINT(name, type) k_##name,
#define GLES_EXTENSION_ENTRY_POINT(name, type) k_##name,
#include "Runtime/GfxDevice/opengles/GLESEntryPoints.inc"
#undef GLES_CORE_ENTRY_POINT
#undef GLES_EXTENSION_ENTRY_POINT
    kSlotCount
};

// Being inline, this is one array for all test files that include the header.
inline int g_Counts[kSlotCount];

// Id is part of the type so that two GL functions with the same signature still get separate
// counters and forwarding pointers.
template <int Id, typename F> struct Trampoline;
template <int Id, typename R, typename... A> struct Trampoline<Id, R (*)(A...)>
{
    // The entry point that was in the slot before. It is set before Call goes into the slot, since
    // Call forwards to it without a null test.
    static inline R (*real)(A...) = nullptr;
    static R Call(A... args)
    {
        ++g_Counts[Id];
        return real(args...);
    }
};
} // namespace glcount

class GLCallCounter
{
public:
    // Copies the whole table before changing it, so the destructor can restore it in one
    // assignment.
    explicit GLCallCounter(ApiGLES& api) : m_Api(api), m_Saved(api.gl)
    {
// Empty slots stay null, so code that tests for a missing function takes the same path with or
// without a counter.
#define GLES_CORE_ENTRY_POINT(name, type)                                                                              \
    if (api.gl.name != nullptr)                                                                                        \
    {                                                                                                                  \
        glcount::Trampoline<glcount::k_##name, type>::real = api.gl.name;                                              \
        api.gl.name = &glcount::Trampoline<glcount::k_##name, type>::Call;                                             \
    }
#define GLES_EXTENSION_ENTRY_POINT(name, type) GLES_CORE_ENTRY_POINT(name, type)
#include "Runtime/GfxDevice/opengles/GLESEntryPoints.inc"
#undef GLES_CORE_ENTRY_POINT
#undef GLES_EXTENSION_ENTRY_POINT
        Reset();
    }
    // Puts back every slot, including those changed while the counter lived. The wrapper has to
    // outlive the counter.
    ~GLCallCounter() { m_Api.gl = m_Saved; }
    GLCallCounter(const GLCallCounter&) = delete;
    GLCallCounter& operator=(const GLCallCounter&) = delete;

    void Reset()
    {
        for (int& count : glcount::g_Counts)
            count = 0;
    }
    int Total() const
    {
        int total = 0;
        for (int count : glcount::g_Counts)
            total += count;
        return total;
    }
    int Count(glcount::Slot slot) const
    {
        return glcount::g_Counts[slot];
    }

private:
    ApiGLES& m_Api;
    GLESEntryPoints m_Saved;
};

// Collects log messages and console lines while it lives.
class CapturedOutput
{
public:
    CapturedOutput()
    {
        // Set before the print hook goes in, because Print gets no user pointer and finds its
        // object through this. The destructor undoes the steps in reverse order.
        s_Current = this;
        GetGlobalCallbacks().logCallbacks.Register(&CapturedOutput::Capture, this);
        SetPrintHook(&CapturedOutput::Print);
    }
    ~CapturedOutput()
    {
        SetPrintHook(nullptr);
        GetGlobalCallbacks().logCallbacks.Unregister(&CapturedOutput::Capture, this);
        s_Current = nullptr;
    }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    // At most prefix.size() characters of a line are compared, so a line shorter than the prefix
    // does not match.
    bool HasConsoleLineStartingWith(const std::string& prefix) const
    {
        for (const std::string& line : console)
            if (line.compare(0, prefix.size(), prefix) == 0)
                return true;
        return false;
    }
    // Counts exact matches of the whole text, not messages that merely contain it.
    int CountMessages(const std::string& text) const
    {
        int count = 0;
        for (const std::string& message : messages)
            count += message == text ? 1 : 0;
        return count;
    }

    std::vector<std::string> messages;
    std::vector<std::string> console;

private:
    static void Capture(void* userData, const LogRecord& record, LogType, bool)
    {
        // userData is the pointer given to Register. A null message is kept as an empty string,
        // since a std::string cannot be built from null.
        static_cast<CapturedOutput*>(userData)->messages.push_back(record.message != nullptr ? record.message : "");
    }
    static bool Print(LogType type, const char* format, va_list args)
    {
        // Only debug-type output is kept as console lines. The return value is false either way.
        if (type != kLogTypeDebug || s_Current == nullptr)
            return false;
        char buffer[4096];
        // Longer lines are cut to 4095 characters plus the terminating zero.
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        s_Current->console.push_back(buffer);
        return false;
    }
    static inline CapturedOutput* s_Current = nullptr;
};

// The shell's context services installed into the device as the player installs them, then the main
// context made current; false when there is no GL context.
inline bool InitMainGLESTestContext()
{
    InstallGLESContextServices();
    return GLESContext_InitMain();
}

// A wrapper initialised on the main context at the requested level, with its state reset.
class GLESTestBase : public ::testing::Test
{
protected:
    void InitApi(int requestedLevel)
    {
        // A failed assertion returns from InitApi only; when that happens within SetUp, gtest
        // skips the test body but still runs TearDown.
        ASSERT_TRUE(InitMainGLESTestContext()) << "no GL context";
        ResetGraphicsCaps();
        level = requestedLevel;
        {
            CapturedOutput quiet;
            // Init can lower the level, so from here on the member holds the level in use and not
            // the one requested.
            api.Init(context, level);
        }
        api.ResetState(context);
        // glGetError returns one flag per call, so it is called until none is left; an error from
        // the setup would otherwise show up in a test's own check.
        while (api.gl.glGetError() != GL_NO_ERROR)
        {
        }
    }
    void TearDown() override
    {
        // Done while the wrapper, a member of the fixture, still exists.
        DestroyGLESBufferPool();
        // The slot is tested first because TearDown also runs after an InitApi that stopped before
        // filling the table.
        while (api.gl.glGetError != nullptr && api.gl.glGetError() != GL_NO_ERROR)
        {
        }
        ResetGraphicsCaps();
        // The parsed arguments are kept by pointer.
        static const char* const args[] = {"test"};
        // Replaces whatever arguments a test parsed with just a program name, so its switches do
        // not affect later tests.
        ParseCommandLine(1, args);
    }
    GraphicsCapsGLES& Caps() { return GetGraphicsCapsForUpdate().gles; }

    ApiGLES api;
    GLESContextRecord context;
    int level = 0;
};

// An RGBA8 texture attached to a framebuffer bound for both drawing and reading.
struct RenderTargetGLES
{
    RenderTargetGLES(ApiGLES& api, int width, int height) : api(api), width(width), height(height)
    {
        texture = api.CreateGLTexture(kFormatRGBA8_UNorm, GL_TEXTURE_2D, 1, 1, width, height, 1);
        framebuffer = api.GenFramebuffer();
        // Both bindings are needed: attaching the texture and checking completeness go through the
        // draw binding, while glReadPixels takes its pixels from the read binding.
        api.BindFramebuffer(0, framebuffer);
        api.BindFramebuffer(1, framebuffer);
        api.gl.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        api.gl.glViewport(0, 0, width, height);
    }
    ~RenderTargetGLES()
    {
        // The framebuffer goes first, so the texture is no longer attached to it when it is
        // deleted.
        api.DeleteFramebuffer(framebuffer, GLESObjectPair());
        api.DeleteGLTexture(texture);
    }
    std::vector<uint8_t> Read()
    {
        // Four bytes per pixel, so a 16 by 16 target gives 1024 bytes. Rows are then multiples of
        // four bytes long and need no padding under GL's default pack alignment.
        std::vector<uint8_t> pixels(size_t(width) * height * 4);
        api.gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    bool IsComplete() { return api.gl.glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

    // A reference that the destructor still uses, so the wrapper has to outlive the target.
    ApiGLES& api;
    int width, height;
    GLuint texture = 0;
    GLESObjectPair framebuffer;
};
