/*
 * Gives native code a way to call the character check of whichever concrete validator an input
 * field holds, and registers the abstract class that those validators derive from.
 */
#include "Typeset/InputValidator.h"
#include "Typeset/TypesetImage.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "VuruzEngine/CoreModule/ScriptableObject.h"

void TYP_InputValidator_ctor(Typeset_TYP_InputValidator* self)
{
    ScriptableObject_ctor(&self->base);
}

System_Char TYP_InputValidator_Validate(Typeset_TYP_InputValidator* self, ScriptingString** text, int32_t* pos,
                                        System_Char ch)
{
    typedef System_Char (*Validate)(Typeset_TYP_InputValidator*, ScriptingString**, int32_t*, System_Char);
    // The lookup goes by name and three arguments on the object's class, so native callers reach
    // the subclass's override. text and pos go on as pointers, which lets the override's changes
    // reach the caller.
    return UI_VIRTUAL(Validate, self, VO2ROD_CLASS(Typeset_TYP_InputValidator), "Validate", 3)(self, text, pos, ch);
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_InputValidator, VUZ_TYPESET_IMAGE, "Typeset", "TYP_InputValidator",
                   VO2ROD_DEF(VuruzEngine_ScriptableObject), kTypeAttrPublic | kTypeAttrAbstract)
    VO2ROD_METHOD(".ctor", TYP_InputValidator_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_ABSTRACT_METHOD("Validate", "System.Char", "System.String&,System.Int32&,System.Char",
                           kMethodAttrPublic | kMethodAttrNewSlot);
VO2ROD_CLASS_END()
