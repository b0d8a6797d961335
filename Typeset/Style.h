#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/ClassDefinition.h"

// Typeset.TYP_Style: a named pair of markup runs a style tag stands for. The hash and the tag
// arrays are derived by RefreshStyle.
struct Typeset_TYP_Style
{
    ScriptingObject header;
    ScriptingString* name;
    int32_t hashCode;
    ScriptingString* openingDefinition;
    ScriptingString* closingDefinition;
    ScriptingArray* openingTagArray; // int[], one entry per UTF-16 unit
    ScriptingArray* closingTagArray;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_Style);
VO2ROD_MANAGED_TYPE(Typeset_TYP_Style*, "Typeset.TYP_Style", Typeset_TYP_Style);

Typeset_TYP_Style* TYP_Style_New();
void TYP_Style_RefreshStyle(Typeset_TYP_Style* self);
// Stores only a different name.
void TYP_Style_set_name(Typeset_TYP_Style* self, ScriptingString* name);
void TYP_Style_set_hashCode(Typeset_TYP_Style* self, int32_t hashCode);
