#include "UI/Effects/BaseVertexEffect.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
void BaseVertexEffect_ctor(VuruzEngine_UI_BaseVertexEffect* self)
{
    UIBehaviour_ctor(&self->base);
}
} // namespace

#define VERTEX_LIST "System.Collections.Generic.List`1<VuruzEngine.UIVertex>"

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_BaseVertexEffect, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "BaseVertexEffect",
                   VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic | kTypeAttrAbstract)
    VO2ROD_METHOD(".ctor", BaseVertexEffect_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_ABSTRACT_METHOD("ModifyVertices", "System.Void", VERTEX_LIST, kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_INTERFACE_BEGIN(VuruzEngine_UI_IVertexModifier, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "IVertexModifier",
                       kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("ModifyVertices", "System.Void", VERTEX_LIST, kMethodAttrPublic);
VO2ROD_CLASS_END()
#undef VERTEX_LIST
