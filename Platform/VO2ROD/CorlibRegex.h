#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// System.Text.RegularExpressions.Regex over std::regex (ECMAScript grammar, matched on UTF-8 text).
// The compiled pattern lives outside the collected heap and goes with the finaliser.
struct System_Text_RegularExpressions_Regex
{
    ScriptingObject header;
    ScriptingString* pattern;
    int32_t roptions;
    intptr_t m_Compiled;
};
VO2ROD_DECLARE_CLASS(System_Text_RegularExpressions_Regex);

enum : int32_t
{
    kRegexOptionsNone = 0,
    kRegexOptionsIgnoreCase = 1,
};

// ArgumentNullException for null; ArgumentException for a pattern std::regex refuses.
System_Text_RegularExpressions_Regex* Regex_New(ScriptingString* pattern, int32_t options = kRegexOptionsNone);
// A match anywhere in the input, as IsMatch does. ArgumentNullException for null.
bool Regex_IsMatch(System_Text_RegularExpressions_Regex* self, ScriptingString* input);
