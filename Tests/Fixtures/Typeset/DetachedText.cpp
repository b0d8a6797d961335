/*
 * Registers a text class whose dirty-marking and array-sizing overrides do nothing, and builds
 * instances of it straight from native code. The class table binds the empty functions to the
 * virtual methods of the base text, so base code that calls those methods ends up here.
 * NewDetachedText allocates, constructs and adds the text info before it returns the base part.
 */
#include "Tests/Fixtures/Typeset/DetachedText.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TypesetImage.h"

namespace
{
struct TypesetFixtures_DetachedText
{
    Typeset_TYP_Text base;
};

void Ctor(TypesetFixtures_DetachedText* self)
{
    TYP_Text_ctor(&self->base);
}
void Nothing(TypesetFixtures_DetachedText*) {}
// Reports zero elements and leaves the text info's arrays as they are.
int32_t NoSizes(TypesetFixtures_DetachedText*, ScriptingArray*)
{
    return 0;
}
} // namespace

VO2ROD_DECLARE_CLASS(TypesetFixtures_DetachedText);
VO2ROD_CLASS_BEGIN(TypesetFixtures_DetachedText, VUZ_TYPESET_IMAGE, "TypesetFixtures", "DetachedText",
                   VO2ROD_DEF(Typeset_TYP_Text), kTypeAttrPublic)
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("SetVerticesDirty", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutDirty", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("SetArraySizes", NoSizes, "System.Int32", "System.Int32[]", kMethodAttrFamily | kMethodAttrVirtual);
VO2ROD_CLASS_END()

Typeset_TYP_Text* NewDetachedText()
{
    TypesetFixtures_DetachedText* text = reinterpret_cast<TypesetFixtures_DetachedText*>(
        scripting_object_new(VO2ROD_CLASS(TypesetFixtures_DetachedText)));
    Ctor(text);
    text->base.m_textInfo = TYP_TextInfo_New();
    // The handle is not returned, so a caller has nothing to release.
    scripting_gchandle_new(reinterpret_cast<ScriptingObject*>(text), false);
    return &text->base;
}
