#include "Typeset/SelectionCaret.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Typeset/TypesetImage.h"

void TYP_SelectionCaret_ctor(Typeset_TYP_SelectionCaret* self)
{
    MaskableGraphic_ctor(&self->base);
}

void TYP_SelectionCaret_UpdateGeometry(Typeset_TYP_SelectionCaret*) {}

VO2ROD_CLASS_BEGIN(Typeset_TYP_SelectionCaret, VUZ_TYPESET_IMAGE, "Typeset", "TYP_SelectionCaret",
                   VO2ROD_DEF(VuruzEngine_UI_MaskableGraphic), kTypeAttrPublic)
    VO2ROD_METHOD(".ctor", TYP_SelectionCaret_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("UpdateGeometry", TYP_SelectionCaret_UpdateGeometry, "System.Void", "",
                  kMethodAttrFamily | kMethodAttrVirtual);
VO2ROD_CLASS_END()
