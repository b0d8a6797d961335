/*
 * Constructors, accessors and runtime class tables for a set of managed attribute types. The
 * constructors run when an attribute object is made and store their arguments, the shorter
 * overloads handing fixed defaults to the longer ones. Most types are plain data after that; the
 * parameter default also defines equality and a hash, which have to agree, and the inference rule
 * is read back through ToString. The tables at the end tell the runtime the layout, base class and
 * named methods of each type.
 */
#include "VuruzEngine/CoreModule/AnnotationAttributes.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

void ParameterDefaultAttribute_ctor(VuruzEngine_ParameterDefaultAttribute* self, ScriptingString* value)
{
    // The field is typed as a plain object, so Equals and GetHashCode reach the string's own
    // versions by virtual call.
    self->value = reinterpret_cast<ScriptingObject*>(value);
}

ScriptingObject* ParameterDefaultAttribute_get_Value(VuruzEngine_ParameterDefaultAttribute* self)
{
    return self->value;
}

bool ParameterDefaultAttribute_Equals(VuruzEngine_ParameterDefaultAttribute* self, ScriptingObject* other)
{
    // The null test must come first, because the class test reads other->klass. A failed test
    // means unequal, not an error.
    if (other == nullptr ||
        !scripting_class_is_assignable_from(VO2ROD_CLASS(VuruzEngine_ParameterDefaultAttribute), other->klass))
        return false;
    // This cast is valid only after the class test above.
    ScriptingObject* otherValue = reinterpret_cast<VuruzEngine_ParameterDefaultAttribute*>(other)->value;
    // A null value has no object to dispatch a virtual call on, so it is settled here: null
    // against null is equal, null against "5" is not.
    if (self->value == nullptr)
        return otherValue == nullptr;
    // otherValue may still be null here. Two separate string objects that both hold "5" compare
    // equal, since strings compare by text and not by address.
    return VirtualEquals(self->value, otherValue);
}

int32_t ParameterDefaultAttribute_GetHashCode(VuruzEngine_ParameterDefaultAttribute* self)
{
    // Attributes with a null value are all equal, so they share one hash; the class library's
    // attribute base would hash the object's address and split them.
    if (self->value == nullptr)
        return 0;
    // The value's own hash goes with the value's own Equals used above, so two attributes that
    // both hold "5" get the same hash. Change one method only together with the other.
    return VirtualGetHashCode(self->value);
}

void FieldHintAttribute_ctor(VuruzEngine_FieldHintAttribute* self, ScriptingString* hint)
{
    self->hint = hint;
}

void MultilineFieldAttribute_ctor(VuruzEngine_MultilineFieldAttribute* self, int32_t minimum, int32_t maximum)
{
    // Both bounds are stored as given. Their order is not checked here, so code that reads them
    // can't take minimum <= maximum for granted.
    self->minimum = minimum;
    self->maximum = maximum;
}

void FieldSpacingAttribute_ctor(VuruzEngine_FieldSpacingAttribute* self)
{
    // The default lives in this one call; the constructor in the class table comes through here
    // too.
    FieldSpacingAttribute_ctor(self, 8.0f);
}

void FieldSpacingAttribute_ctor(VuruzEngine_FieldSpacingAttribute* self, float amount)
{
    self->amount = amount;
}

void ComponentMenuPathAttribute_ctor(VuruzEngine_ComponentMenuPathAttribute* self, ScriptingString* menuPath)
{
    ComponentMenuPathAttribute_ctor(self, menuPath, 0);
}

void ComponentMenuPathAttribute_ctor(VuruzEngine_ComponentMenuPathAttribute* self, ScriptingString* menuPath,
                                     int32_t order)
{
    self->menuPath = menuPath;
    self->order = order;
}

void TypeInferenceAttribute_ctor(VuruzEngine_TypeInferenceAttribute* self, ScriptingString* rule)
{
    self->rule = rule;
}

void TypeInferenceAttribute_ctor(VuruzEngine_TypeInferenceAttribute* self, ScriptingObject* rule)
{
    // The text is taken once, at construction, and the object itself is not kept. After this the
    // attribute is the same as one built from a string.
    self->rule = VirtualToString(rule);
}

ScriptingString* TypeInferenceAttribute_ToString(VuruzEngine_TypeInferenceAttribute* self)
{
    // Hands back the stored string itself, whichever constructor set it.
    return self->rule;
}

namespace
{
// The constructors the runtime runs when it makes an attribute object for reflection.
void DocsExclusionAttribute_ctor(VuruzEngine_DocsExclusionAttribute*)
{
}

void FieldDrawerAttribute_ctor(VuruzEngine_FieldDrawerAttribute*)
{
}

// The constructor name is overloaded, so the class table gets this wrapper, whose name stands for
// one function only.
void FieldSpacingAttribute_ctorDefault(VuruzEngine_FieldSpacingAttribute* self)
{
    FieldSpacingAttribute_ctor(self);
}
} // namespace

VO2ROD_CLASS_BEGIN(VuruzEngine_ParameterDefaultAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "ParameterDefaultAttribute", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(value, "System.Object", kFieldAttrPrivate);
    // Equals and GetHashCode are registered as virtual under the names and signatures of
    // System.Object, so that callers holding the attribute as a plain object reach these versions.
    VO2ROD_METHOD("Equals", ParameterDefaultAttribute_Equals, "System.Boolean", "System.Object",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", ParameterDefaultAttribute_GetHashCode, "System.Int32", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_DocsExclusionAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "DocsExclusionAttribute",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_METHOD(".ctor", DocsExclusionAttribute_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_FieldDrawerAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "FieldDrawerAttribute",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic)
    VO2ROD_METHOD(".ctor", FieldDrawerAttribute_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_FieldHintAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "FieldHintAttribute",
                   VO2ROD_DEF(VuruzEngine_FieldDrawerAttribute), kTypeAttrPublic)
    VO2ROD_FIELD(hint, "System.String", kFieldAttrPublic | kFieldAttrInitOnly);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_MultilineFieldAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "MultilineFieldAttribute", VO2ROD_DEF(VuruzEngine_FieldDrawerAttribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(minimum, "System.Int32", kFieldAttrPublic | kFieldAttrInitOnly);
    VO2ROD_FIELD(maximum, "System.Int32", kFieldAttrPublic | kFieldAttrInitOnly);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_FieldSpacingAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "FieldSpacingAttribute",
                   VO2ROD_DEF(VuruzEngine_FieldDrawerAttribute), kTypeAttrPublic)
    VO2ROD_FIELD(amount, "System.Single", kFieldAttrPublic | kFieldAttrInitOnly);
    // This entry takes no arguments, so an object built through it starts with an amount of 8.
    VO2ROD_METHOD(".ctor", FieldSpacingAttribute_ctorDefault, "System.Void", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_ComponentMenuPathAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "ComponentMenuPathAttribute", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(menuPath, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(order, "System.Int32", kFieldAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_TypeInferenceAttribute, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "TypeInferenceAttribute",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(rule, "System.String", kFieldAttrPrivate);
    // Overrides the ToString of System.Object, so the text of the attribute is its rule.
    VO2ROD_METHOD("ToString", TypeInferenceAttribute_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
