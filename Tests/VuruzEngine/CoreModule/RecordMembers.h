#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"

// A member as a script reaches it: by name and parameter classes in its class's record, or null.
inline ScriptingMethodPtr FindRecordMember(ScriptingClassPtr klass, const char* name,
                                           const std::vector<ScriptingClassPtr>& parameters)
{
    std::vector<ScriptingMethodPtr> methods;
    scripting_class_collect_methods(klass, methods);
    for (ScriptingMethodPtr method : methods)
    {
        if (std::strcmp(scripting_method_get_name(method), name) != 0 ||
            scripting_method_get_param_count(method) != parameters.size())
            continue;
        bool same = true;
        for (uint32_t i = 0; i < parameters.size(); ++i)
            same = same && scripting_class_from_type(scripting_method_get_param_type(method, i)) == parameters[i];
        if (same)
            return method;
    }
    return nullptr;
}

// Calls the member through its record's invoker; a managed exception fails the test.
inline ScriptingObjectPtr InvokeRecordMember(ScriptingMethodPtr member, void* receiver, std::vector<void*> arguments)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = scripting_method_invoke(member, receiver, arguments.data(), &exception);
    EXPECT_EQ(nullptr, exception);
    return result;
}
