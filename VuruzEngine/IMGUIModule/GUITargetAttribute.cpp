#include "VuruzEngine/IMGUIModule/GUITargetAttribute.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibAttribute.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

namespace
{
// All displays unless a display list narrows it.
void Ctor(VuruzEngine_GUITargetAttribute* self)
{
    self->displayMask = -1;
}
} // namespace

int32_t GUITargetAttribute_GetGUITargetAttrValue(ScriptingObject* type, ScriptingString* methodName)
{
    ScriptingClass* klass = scripting_class_from_type_object(type);
    if (klass == nullptr || methodName == nullptr)
        return -1;
    const std::string name = scripting_string_to_utf8(methodName);
    // Instance methods, public and not, inherited ones included.
    bool isInstance = false;
    ScriptingMethodPtr method =
        scripting_class_get_method_from_name_ex(klass, name.c_str(), -1, kMethodFilterInstanceOnly, &isInstance);
    if (method == nullptr)
        return -1;
    for (ScriptingClass* attribute : method->attributes)
    {
        if (attribute != VO2ROD_CLASS(VuruzEngine_GUITargetAttribute))
            continue;
        ScriptingObject* exception = nullptr;
        ScriptingObject* instance = scripting_object_new_and_construct(attribute, &exception);
        if (exception != nullptr)
            scripting_raise_exception(exception);
        return reinterpret_cast<VuruzEngine_GUITargetAttribute*>(instance)->displayMask;
    }
    return -1;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUITargetAttribute, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUITargetAttribute",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic)
    VO2ROD_FIELD(displayMask, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("GetGUITargetAttrValue", GUITargetAttribute_GetGUITargetAttrValue, "System.Int32",
                  "System.Type,System.String", kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
