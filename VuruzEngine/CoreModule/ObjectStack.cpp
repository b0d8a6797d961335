/*
 * Gives the runtime a stack class of the engine's own, with construction handed on to the corlib
 * stack it embeds and derives from.
 */
#include "VuruzEngine/CoreModule/ObjectStack.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

void ObjectStack_ctor(VuruzEngine_ObjectStack* self)
{
    Stack_ctor(&self->base);
}

VuruzEngine_ObjectStack* ObjectStack_New()
{
    // Allocation and construction are separate steps; the stack is ready for use only after
    // ObjectStack_ctor has run.
    VuruzEngine_ObjectStack* stack =
        vo2rod_collections::NewObject<VuruzEngine_ObjectStack>(VO2ROD_CLASS(VuruzEngine_ObjectStack));
    ObjectStack_ctor(stack);
    return stack;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_ObjectStack, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "ObjectStack",
                   VO2ROD_DEF(System_Collections_Stack), kTypeAttrPublic)
    VO2ROD_METHOD(".ctor", ObjectStack_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
