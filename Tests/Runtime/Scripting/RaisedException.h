#pragma once
#include <string>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"

// What a call raised: the exception's class, message and (for argument exceptions) parameter name;
// all empty when it returned.
struct RaisedException
{
    std::string klass;
    std::string message;
    std::string parameter;
    int32_t hresult = 0;

    bool Raised() const { return !klass.empty(); }
};

template <typename F> RaisedException RaisedBy(F call)
{
    try
    {
        call();
    }
    catch (const ManagedException& thrown)
    {
        System_Exception* exception = reinterpret_cast<System_Exception*>(thrown.GetException());
        RaisedException raised{exception->header.klass->fullName, scripting_string_to_utf8(exception->_message), "",
                               exception->_HResult};
        if (raised.klass.find("Argument") != std::string::npos)
            raised.parameter =
                scripting_string_to_utf8(reinterpret_cast<System_ArgumentException*>(exception)->m_paramName);
        return raised;
    }
    return {};
}
