/*
 * Counts how many tags of each nestable style are open, so that closing one of two nested bold
 * tags leaves bold on. Add and Remove both find their byte through CounterOf and return the new
 * count, where 0 means that the style is no longer open.
 */
#include "Typeset/FontStyleStack.h"
#include "Typeset/TypesetImage.h"

namespace
{
// The counter of a nestable style bit, or none.
uint8_t* CounterOf(Typeset_TYP_FontStyleStack* self, int32_t style)
{
    // The cases match single style values, so a combined value such as 3 (1 and 2 together) finds
    // no counter, and Add and Remove then change nothing.
    switch (style)
    {
        case 1: return &self->bold;
        case 2: return &self->italic;
        case 4: return &self->underline;
        case 64: return &self->strikethrough;
        case 128: return &self->superscript;
        case 256: return &self->subscript;
        case 512: return &self->highlight;
        default: return nullptr;
    }
}
} // namespace

void TYP_FontStyleStack_Clear(Typeset_TYP_FontStyleStack* self)
{
    *self = Typeset_TYP_FontStyleStack{};
}

uint8_t TYP_FontStyleStack_Add(Typeset_TYP_FontStyleStack* self, int32_t style)
{
    uint8_t* counter = CounterOf(self, style);
    if (counter == nullptr)
        return 0;
    return ++*counter;
}

// The test for a count below 2 keeps an unmatched closing tag from wrapping the byte: 2 becomes 1,
// 1 becomes 0, and 0 stays 0 instead of turning into 255.
uint8_t TYP_FontStyleStack_Remove(Typeset_TYP_FontStyleStack* self, int32_t style)
{
    uint8_t* counter = CounterOf(self, style);
    if (counter == nullptr)
        return 0;
    *counter = *counter < 2 ? 0 : static_cast<uint8_t>(*counter - 1);
    return *counter;
}

VO2ROD_VALUETYPE_BEGIN(Typeset_TYP_FontStyleStack, VUZ_TYPESET_IMAGE, "Typeset", "TYP_FontStyleStack", kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(bold, "System.Byte", field);
    VO2ROD_FIELD(italic, "System.Byte", field);
    VO2ROD_FIELD(underline, "System.Byte", field);
    VO2ROD_FIELD(strikethrough, "System.Byte", field);
    VO2ROD_FIELD(highlight, "System.Byte", field);
    VO2ROD_FIELD(superscript, "System.Byte", field);
    VO2ROD_FIELD(subscript, "System.Byte", field);
    VO2ROD_FIELD(uppercase, "System.Byte", field);
    VO2ROD_FIELD(lowercase, "System.Byte", field);
    VO2ROD_FIELD(smallcaps, "System.Byte", field);
    const uint32_t method = kMethodAttrPublic;
    VO2ROD_METHOD("Clear", TYP_FontStyleStack_Clear, "System.Void", "", method);
    VO2ROD_METHOD("Add", TYP_FontStyleStack_Add, "System.Byte", "System.Int32", method);
    VO2ROD_METHOD("Remove", TYP_FontStyleStack_Remove, "System.Byte", "System.Int32", method);
VO2ROD_CLASS_END()
