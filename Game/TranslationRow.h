#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// TranslationRow: a key and its text in the ten interface languages, in column order. In a text "@"
// stands for a line break and "#" separates parts.
struct TranslationRow
{
    ScriptingString* key;
    ScriptingString* tc;
    ScriptingString* sc;
    ScriptingString* en;
    ScriptingString* fr;
    ScriptingString* de;
    ScriptingString* ja;
    ScriptingString* ko;
    ScriptingString* ru;
    ScriptingString* pt;
    ScriptingString* it;
};
VO2ROD_DECLARE_CLASS(TranslationRow);
VO2ROD_MANAGED_TYPE(TranslationRow, "TranslationRow", TranslationRow);

constexpr int kTranslationColumns = 10;
