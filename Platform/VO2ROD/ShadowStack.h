#pragma once
#include <cstdint>
#include <string>

struct ScriptingMethod;

// The managed frames of one thread, newest last. Pushing and popping cost a store and an increment;
// the frames are only read when an exception is raised or a trace is asked for.
struct ShadowStack
{
    static constexpr uint32_t kMaxFrames = 256;
    const ScriptingMethod* frames[kMaxFrames];
    uint32_t depth; // may exceed kMaxFrames; the frames beyond are not recorded
};

inline thread_local ShadowStack t_ShadowStack;

class ShadowStackFrame
{
public:
    explicit ShadowStackFrame(const ScriptingMethod* method)
    {
        ShadowStack& stack = t_ShadowStack;
        if (stack.depth < ShadowStack::kMaxFrames)
            stack.frames[stack.depth] = method;
        ++stack.depth;
    }
    ~ShadowStackFrame() { --t_ShadowStack.depth; }
    ShadowStackFrame(const ShadowStackFrame&) = delete;
    ShadowStackFrame& operator=(const ShadowStackFrame&) = delete;
};

// One line per frame, newest first: "  at NS.Class.Method (System.Int32,System.String)".
std::string FormatShadowStackTrace();
std::string FormatStackFrame(const ScriptingMethod* method);
