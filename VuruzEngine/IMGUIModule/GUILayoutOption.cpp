/*
 * Implements the layout option object, a type number paired with a boxed value. Reading goes
 * through Unbox, which checks the box before the number is taken out, so a value of the wrong kind
 * shows up when it is read and not when the option is made. Option arrays are walked with Count
 * and At, and a null array counts as empty.
 */
#include "VuruzEngine/IMGUIModule/GUILayoutOption.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

namespace
{
// Null raises a null reference, and the class must match exactly: 5 boxed as an int raises
// InvalidCastException when read as a float, with no conversion. The result points into the box.
void* Unbox(VuruzEngine_GUILayoutOption* option, ScriptingClass* expected)
{
    if (option->value == nullptr)
        vo2rod_collections::RaiseNullReference();
    if (scripting_object_get_class(option->value) != expected)
        RaiseCorlibException("System", "InvalidCastException", "Specified cast is not valid.");
    return scripting_object_unbox(option->value);
}

// Does not check that the value suits the type.
void Ctor(VuruzEngine_GUILayoutOption* self, int32_t type, ScriptingObject* value)
{
    self->type = type;
    self->value = value;
}
} // namespace

VuruzEngine_GUILayoutOption* GUILayoutOption_New(int32_t type, ScriptingObject* value)
{
    VuruzEngine_GUILayoutOption* option =
        vo2rod_collections::NewObject<VuruzEngine_GUILayoutOption>(VO2ROD_CLASS(VuruzEngine_GUILayoutOption));
    Ctor(option, type, value);
    return option;
}

ScriptingObject* GUILayoutOption_BoxFloat(float value)
{
    return scripting_value_box(VO2ROD_CLASS(System_Single), &value);
}

ScriptingObject* GUILayoutOption_BoxInt(int32_t value)
{
    return scripting_value_box(VO2ROD_CLASS(System_Int32), &value);
}

float GUILayoutOption_FloatValue(VuruzEngine_GUILayoutOption* option)
{
    return *static_cast<float*>(Unbox(option, VO2ROD_CLASS(System_Single)));
}

int32_t GUILayoutOption_IntValue(VuruzEngine_GUILayoutOption* option)
{
    return *static_cast<int32_t*>(Unbox(option, VO2ROD_CLASS(System_Int32)));
}

// Null gives 0, so loops over absent options simply do not run.
int32_t GUILayoutOption_Count(ScriptingArray* options)
{
    return options != nullptr ? scripting_array_length32(options) : 0;
}

// The array holds references, so the element address is that of a slot, which is read once to get
// the option. Callers keep index below Count.
VuruzEngine_GUILayoutOption* GUILayoutOption_At(ScriptingArray* options, int32_t index)
{
    return *static_cast<VuruzEngine_GUILayoutOption**>(
        scripting_array_element_address(options, sizeof(VuruzEngine_GUILayoutOption*), static_cast<uintptr_t>(index)));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUILayoutOption, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUILayoutOption",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(type, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(value, "System.Object", kFieldAttrPrivate);
    // The argument list must follow the parameters of Ctor after self.
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "System.Int32,System.Object",
                  kMethodAttrPrivate | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
