#pragma once
#include "Platform/VO2ROD/CorlibDictionary.h"

// Typeset.LineBreakingRules: the characters that must not end a line (leading) and those that must
// not begin one (following), for breaks between ideographs.
struct Typeset_LineBreakingRules
{
    ScriptingObject header;
    ManagedDictionary<int32_t, System_Char>* leadingCharacters;
    ManagedDictionary<int32_t, System_Char>* followingCharacters;
};
VO2ROD_DECLARE_CLASS(Typeset_LineBreakingRules);
VO2ROD_MANAGED_TYPE(Typeset_LineBreakingRules*, "Typeset.LineBreakingRules", Typeset_LineBreakingRules);

Typeset_LineBreakingRules* LineBreakingRules_New();
