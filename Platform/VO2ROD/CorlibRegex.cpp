/*
 * Wraps a heap-allocated std::regex in the managed Regex object. Both constructors and Regex_New
 * go through Regex_ctor_options, which translates the options, compiles the pattern and stores the
 * pointer as an integer in m_Compiled. Regex_IsMatch reads that pointer back, so it needs a
 * constructor that has completed, and Regex_Finalize frees it.
 */
#include "Platform/VO2ROD/CorlibRegex.h"
#include <regex>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

namespace
{
// Gives a reference to the regex the object owns; it is valid until Regex_Finalize runs.
const std::regex& Compiled(System_Text_RegularExpressions_Regex* self)
{
    return *reinterpret_cast<const std::regex*>(self->m_Compiled);
}

void Regex_ctor_options(System_Text_RegularExpressions_Regex* self, ScriptingString* pattern, int32_t options)
{
    if (pattern == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("pattern"));
    std::regex::flag_type flags = std::regex::ECMAScript;
    if ((options & kRegexOptionsIgnoreCase) != 0)
        flags |= std::regex::icase;
    // std::regex reports a bad pattern by a C++ exception. It is caught here and raised again as a
    // managed one, with the pattern and the library's own text in the message.
    try
    {
        self->m_Compiled = reinterpret_cast<intptr_t>(new std::regex(scripting_string_to_utf8(pattern), flags));
    }
    catch (const std::regex_error& error)
    {
        const std::string message = "Invalid pattern '" + scripting_string_to_utf8(pattern) + "': " + error.what();
        RaiseArgumentException(message.c_str(), nullptr);
    }
    // Reached only once compilation has succeeded, so a refused pattern is not recorded in the
    // object.
    self->pattern = pattern;
    self->roptions = options;
}

void Regex_ctor(System_Text_RegularExpressions_Regex* self, ScriptingString* pattern)
{
    Regex_ctor_options(self, pattern, kRegexOptionsNone);
}

void Regex_Finalize(System_Text_RegularExpressions_Regex* self)
{
    delete reinterpret_cast<std::regex*>(self->m_Compiled);
    // Cleared so that a second run would delete a null pointer, which C++ defines as doing
    // nothing.
    self->m_Compiled = 0;
}

ScriptingString* Regex_ToString(System_Text_RegularExpressions_Regex* self)
{
    return self->pattern;
}
} // namespace

System_Text_RegularExpressions_Regex* Regex_New(ScriptingString* pattern, int32_t options)
{
    auto* regex = reinterpret_cast<System_Text_RegularExpressions_Regex*>(
        scripting_object_new(VO2ROD_CLASS(System_Text_RegularExpressions_Regex)));
    // Allocation does not run a constructor, so it is called here by hand, as managed code would
    // through .ctor.
    Regex_ctor_options(regex, pattern, options);
    return regex;
}

bool Regex_IsMatch(System_Text_RegularExpressions_Regex* self, ScriptingString* input)
{
    if (input == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("input"));
    const std::string text = scripting_string_to_utf8(input);
    // regex_search accepts a match inside the text: pattern "b" matches "abc", where regex_match
    // would demand the whole string.
    return std::regex_search(text, Compiled(self));
}

VO2ROD_CLASS_BEGIN(System_Text_RegularExpressions_Regex, "System.dll", "System.Text.RegularExpressions", "Regex",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(pattern, "System.String", kFieldAttrFamily);
    VO2ROD_FIELD(roptions, "System.Int32", kFieldAttrFamily);
    VO2ROD_FIELD(m_Compiled, "System.IntPtr", kFieldAttrPrivate);
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    // The two constructors share a name and are told apart by their parameter lists.
    VO2ROD_METHOD(".ctor", Regex_ctor, "System.Void", "System.String", ctor);
    VO2ROD_METHOD(".ctor", Regex_ctor_options, "System.Void", "System.String,System.Int32", ctor);
    VO2ROD_METHOD("IsMatch", Regex_IsMatch, "System.Boolean", "System.String", kMethodAttrPublic);
    VO2ROD_METHOD("ToString", Regex_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Finalize", Regex_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
VO2ROD_CLASS_END()
