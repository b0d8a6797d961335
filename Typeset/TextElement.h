#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

// Typeset.TYP_TextElement: the base record of glyph and sprite records. The atlas rectangle is in
// pixels; the offsets place the quad relative to the pen and the baseline.
struct Typeset_TYP_TextElement
{
    ScriptingObject header;
    uint32_t id;
    float x;
    float y;
    float width;
    float height;
    float xOffset;
    float yOffset;
    float xAdvance;
    float scale;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_TextElement);

// Every field 0.
Typeset_TYP_TextElement* TYP_TextElement_New();
// Copies the nine fields into a record of the given class (a text element or a class derived from it).
Typeset_TYP_TextElement* TYP_TextElement_CloneAs(const Typeset_TYP_TextElement* source, ScriptingClassPtr klass);
