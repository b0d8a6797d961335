/*
 * Allocates text element records and copies them, optionally into a derived class, and registers
 * the type with the scripting runtime.
 */
#include "Typeset/TextElement.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/TypesetImage.h"

// No constructor is called; the zero fields come from the allocation itself.
Typeset_TYP_TextElement* TYP_TextElement_New()
{
    return reinterpret_cast<Typeset_TYP_TextElement*>(scripting_object_new(VO2ROD_CLASS(Typeset_TYP_TextElement)));
}

// The class must begin with the layout of a text element, because the new object is written
// through that type. Fields that a derived class adds are not filled here, so the caller has to
// set them. A field added to the record must be added to this list too.
Typeset_TYP_TextElement* TYP_TextElement_CloneAs(const Typeset_TYP_TextElement* source, ScriptingClassPtr klass)
{
    Typeset_TYP_TextElement* copy = reinterpret_cast<Typeset_TYP_TextElement*>(scripting_object_new(klass));
    copy->id = source->id;
    copy->x = source->x;
    copy->y = source->y;
    copy->width = source->width;
    copy->height = source->height;
    copy->xOffset = source->xOffset;
    copy->yOffset = source->yOffset;
    copy->xAdvance = source->xAdvance;
    copy->scale = source->scale;
    return copy;
}

namespace
{
// Has nothing to set, since zero is the wanted start value.
void Ctor(Typeset_TYP_TextElement*)
{
}
} // namespace

VO2ROD_CLASS_BEGIN(Typeset_TYP_TextElement, VUZ_TYPESET_IMAGE, "Typeset", "TYP_TextElement", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSerializable)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(id, "System.UInt32", field);
    VO2ROD_FIELD(x, "System.Single", field);
    VO2ROD_FIELD(y, "System.Single", field);
    VO2ROD_FIELD(width, "System.Single", field);
    VO2ROD_FIELD(height, "System.Single", field);
    VO2ROD_FIELD(xOffset, "System.Single", field);
    VO2ROD_FIELD(yOffset, "System.Single", field);
    VO2ROD_FIELD(xAdvance, "System.Single", field);
    VO2ROD_FIELD(scale, "System.Single", field);
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
