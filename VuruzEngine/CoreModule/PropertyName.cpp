/*
 * Turns text into an engine id and from then on works with the id alone. Both conversions end in
 * the same 4-byte struct, so equality is an integer comparison and never looks at the text. Equals
 * and ToString are registered as virtual methods for boxed values.
 */
#include "VuruzEngine/CoreModule/PropertyName.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"

static_assert(sizeof(VuruzEngine_PropertyName) == 4, "one 32-bit id");

void PropertyName_ctor(VuruzEngine_PropertyName* self, ScriptingString* name)
{
    // The binding writes into a zeroed local, and self is assigned only after the call returns.
    VuruzEngine_PropertyName result = {};
    Binding::PropertyNameUtils_PropertyNameFromString_Injected::Call(name, &result);
    *self = result;
}

VuruzEngine_PropertyName PropertyName_op_Implicit(ScriptingString* name)
{
    VuruzEngine_PropertyName result;
    PropertyName_ctor(&result, name);
    return result;
}

VuruzEngine_PropertyName PropertyName_op_Implicit(int32_t id)
{
    // No engine call is made, so an id that no text was ever interned for is accepted too.
    return VuruzEngine_PropertyName{id};
}

bool PropertyName_op_Equality(VuruzEngine_PropertyName lhs, VuruzEngine_PropertyName rhs)
{
    return lhs.id == rhs.id;
}

bool PropertyName_op_Inequality(VuruzEngine_PropertyName lhs, VuruzEngine_PropertyName rhs)
{
    return !PropertyName_op_Equality(lhs, rhs);
}

bool PropertyName_Equals(VuruzEngine_PropertyName* self, ScriptingObject* other)
{
    // The class is compared before unboxing, since the unboxed bytes are read as a PropertyName.
    if (other == nullptr || other->klass != VO2ROD_CLASS(VuruzEngine_PropertyName))
        return false;
    return PropertyName_op_Equality(*self, *static_cast<VuruzEngine_PropertyName*>(ScriptingObjectUnbox(other)));
}

ScriptingString* PropertyName_ToString(VuruzEngine_PropertyName* self)
{
    ScriptingArray* args = scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(ScriptingObject*), 1);
    *static_cast<ScriptingObject**>(scripting_array_element_address(args, sizeof(ScriptingObject*), 0)) =
        scripting_value_box(VO2ROD_CLASS(System_Int32), &self->id);
    return FormatHelper_Format(scripting_string_new("PropertyName({0})"), args);
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_PropertyName, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "PropertyName",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(id, "System.Int32", kFieldAttrPrivate);
    // Boxed names (hash containers, composite formatting) reach these through the method table.
    VO2ROD_METHOD("Equals", PropertyName_Equals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", PropertyName_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
