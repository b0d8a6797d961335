/*
 * Stores the label text of an attribute and registers the attribute class with its one-argument
 * constructor.
 */
#include "Game/InspectorLabelAttribute.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void InspectorLabelAttribute_ctor(Game_InspectorLabelAttribute* self, ScriptingString* label)
{
    // Keeps the pointer as passed, without a null check. The order starts at 0 and is set through
    // its public field.
    self->label = label;
    self->order = 0;
}

VO2ROD_CLASS_BEGIN(Game_InspectorLabelAttribute, VUZ_GAME_IMAGE, "", "InspectorLabelAttribute",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(label, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(order, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", InspectorLabelAttribute_ctor, "System.Void", "System.String",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
