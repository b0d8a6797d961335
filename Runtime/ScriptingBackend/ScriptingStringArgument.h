#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/CoreString.h"

// A managed string argument of an internal call, converted to UTF-8 only when the implementation
// first asks for the text, and then only once.
class ScriptingStringArgument
{
public:
    explicit ScriptingStringArgument(ScriptingStringPtr managed) : m_Converted(false), m_Managed(managed) {}
    ScriptingStringArgument(const ScriptingStringArgument&) = delete;
    ScriptingStringArgument& operator=(const ScriptingStringArgument&) = delete;

    // Calls that hand a null string on as "no text" test this before converting.
    bool IsNull() const { return m_Managed == nullptr; }
    ScriptingStringPtr GetManaged() const { return m_Managed; }
    // The text; empty for a null string.
    const core::string& ToUTF8();

private:
    bool m_Converted;
    core::string m_Text;
    ScriptingStringPtr m_Managed;
};
