#include "Platform/VO2ROD/ShadowStack.h"
#include "Platform/VO2ROD/ScriptingClass.h"

std::string FormatStackFrame(const ScriptingMethod* method)
{
    std::string line = "  at ";
    if (method->klass != nullptr)
    {
        line += method->klass->fullName;
        line += '.';
    }
    line += method->name;
    line += " (";
    for (size_t i = 0; i < method->parameters.size(); ++i)
    {
        if (i != 0)
            line += ',';
        const ScriptingType* type = method->parameters[i];
        line += type->klass->fullName;
        if (type->byref)
            line += '&';
    }
    line += ')';
    return line;
}

std::string FormatShadowStackTrace()
{
    const ShadowStack& stack = t_ShadowStack;
    uint32_t recorded = stack.depth < ShadowStack::kMaxFrames ? stack.depth : ShadowStack::kMaxFrames;
    std::string trace;
    for (uint32_t i = recorded; i > 0; --i)
    {
        if (!trace.empty())
            trace += '\n';
        trace += FormatStackFrame(stack.frames[i - 1]);
    }
    return trace;
}
