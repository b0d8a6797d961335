/*
 * Allocates managed sprite records and registers their class on top of the text element, whose
 * data comes first in the struct.
 */
#include "Typeset/Sprite.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/TypesetImage.h"

Typeset_TYP_Sprite* TYP_Sprite_New()
{
    return reinterpret_cast<Typeset_TYP_Sprite*>(scripting_object_new(VO2ROD_CLASS(Typeset_TYP_Sprite)));
}

namespace
{
// Sets nothing, so a new sprite's name, hash and code have to be filled in by whoever creates it.
void Ctor(Typeset_TYP_Sprite*)
{
}
} // namespace

VO2ROD_CLASS_BEGIN(Typeset_TYP_Sprite, VUZ_TYPESET_IMAGE, "Typeset", "TYP_Sprite", VO2ROD_DEF(Typeset_TYP_TextElement),
                   kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(name, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(hashCode, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(unicode, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
