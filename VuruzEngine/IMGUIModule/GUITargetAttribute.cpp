/*
 * Stores a bit mask of displays on an attribute and looks it up by reflection for a named method.
 * The constructors build the mask, bit 0 standing for display 0, and the static lookup reads it
 * back; -1, with all bits set, also serves as the answer when nothing is found.
 */
#include "VuruzEngine/IMGUIModule/GUITargetAttribute.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibReflection.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

namespace
{
// All displays unless a display list narrows it.
void Ctor(VuruzEngine_GUITargetAttribute* self)
{
    self->displayMask = -1;
}

// One bit per listed display; numbers outside 0 to 31 name no display bit.
void CtorDisplays(VuruzEngine_GUITargetAttribute* self, ScriptingArray* displays)
{
    // The displays 0, 2 and 40 give 1 | 4 = 5, as 40 is skipped. A null or empty list gives 0,
    // which selects no display.
    int32_t mask = 0;
    const int32_t* display = displays != nullptr ? reinterpret_cast<const int32_t*>(ScriptingArrayElements(displays)) : nullptr;
    for (uintptr_t i = 0; displays != nullptr && i < displays->length; ++i)
        if (display[i] >= 0 && display[i] < 32)
            mask |= static_cast<int32_t>(1u << display[i]);
    self->displayMask = mask;
}
} // namespace

int32_t GUITargetAttribute_GetGUITargetAttrValue(ScriptingObject* type, ScriptingString* methodName)
{
    System_Reflection_MethodInfo* method =
        Type_GetMethod(type, methodName, kBindingInstance | kBindingPublic | kBindingNonPublic);
    if (method == nullptr)
        return -1;
    // The true argument asks for inherited attributes as well.
    ScriptingArray* attributes = MethodInfo_GetCustomAttributes(method, true);
    ScriptingObject* const* attribute = reinterpret_cast<ScriptingObject* const*>(ScriptingArrayElements(attributes));
    // Classes are compared by identity, so an attribute of a derived class is passed over and the
    // search goes on.
    for (uintptr_t i = 0; i < attributes->length; ++i)
        if (attribute[i] != nullptr && attribute[i]->klass == VO2ROD_CLASS(VuruzEngine_GUITargetAttribute))
            return reinterpret_cast<VuruzEngine_GUITargetAttribute*>(attribute[i])->displayMask;
    return -1;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUITargetAttribute, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUITargetAttribute",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic)
    VO2ROD_FIELD(displayMask, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD(".ctor", CtorDisplays, "System.Void", "System.Int32[]", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("GetGUITargetAttrValue", GUITargetAttribute_GetGUITargetAttrValue, "System.Int32",
                  "System.Type,System.String", kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
