/*
 * Holds four trigger names, one per selectable state, and registers their class with the scripting
 * runtime. AnimationTriggers_New allocates the object and then runs the constructor, which fills
 * in the default names. The accessors read and write the fields with no check and no notification,
 * so replacing a name does not by itself restart a selectable's transition.
 */
#include "UI/Selectables/AnimationTriggers.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Selectables/SelectableTriggerNames.h"

namespace
{
typedef VuruzEngine_UI_AnimationTriggers Triggers;

// Makes one getter and setter per field. The class record below pastes the same function names
// together again, so a property has to be spelled alike in both lists.
#define VUZ_TRIGGER_ACCESSORS(Name, field)                                          \
    ScriptingString* Triggers_get_##Name(Triggers* self) { return self->field; }    \
    void Triggers_set_##Name(Triggers* self, ScriptingString* value) { self->field = value; }
VUZ_TRIGGER_ACCESSORS(normalTrigger, m_NormalTrigger)
VUZ_TRIGGER_ACCESSORS(highlightedTrigger, m_HighlightedTrigger)
VUZ_TRIGGER_ACCESSORS(pressedTrigger, m_PressedTrigger)
VUZ_TRIGGER_ACCESSORS(disabledTrigger, m_DisabledTrigger)
#undef VUZ_TRIGGER_ACCESSORS
} // namespace

VuruzEngine_UI_AnimationTriggers* AnimationTriggers_New()
{
    Triggers* self = vo2rod_collections::NewObject<Triggers>(VO2ROD_CLASS(VuruzEngine_UI_AnimationTriggers));
    AnimationTriggers_ctor(self);
    return self;
}

// Kept apart from the allocation so that it can also be registered as ".ctor" and run on an object
// created elsewhere.
void AnimationTriggers_ctor(VuruzEngine_UI_AnimationTriggers* self)
{
    self->m_NormalTrigger = scripting_string_new(VUZ_SELECTABLE_TRIGGER_NORMAL);
    self->m_HighlightedTrigger = scripting_string_new(VUZ_SELECTABLE_TRIGGER_HIGHLIGHTED);
    self->m_PressedTrigger = scripting_string_new(VUZ_SELECTABLE_TRIGGER_PRESSED);
    self->m_DisabledTrigger = scripting_string_new(VUZ_SELECTABLE_TRIGGER_DISABLED);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_AnimationTriggers, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "AnimationTriggers",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(m_NormalTrigger, "System.String", kFieldAttrPrivate);
    // The call names no field, so it has to follow directly after the field it marks.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_HighlightedTrigger, "System.String", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_PressedTrigger, "System.String", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_DisabledTrigger, "System.String", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", AnimationTriggers_ctor, "System.Void", "", accessor);
// The #undef above frees the macro name for this second form, which takes only the property name
// and registers both accessors.
#define VUZ_TRIGGER_ACCESSORS(Name)                                                                   \
    VO2ROD_METHOD("get_" #Name, Triggers_get_##Name, "System.String", "", accessor);                  \
    VO2ROD_METHOD("set_" #Name, Triggers_set_##Name, "System.Void", "System.String", accessor);
    VUZ_TRIGGER_ACCESSORS(normalTrigger)
    VUZ_TRIGGER_ACCESSORS(highlightedTrigger)
    VUZ_TRIGGER_ACCESSORS(pressedTrigger)
    VUZ_TRIGGER_ACCESSORS(disabledTrigger)
#undef VUZ_TRIGGER_ACCESSORS
VO2ROD_CLASS_END()
