#include "VuruzEngine/CoreModule/AttributeHelperEngine.h"
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

namespace
{
struct RequiredComponentsDeclaration
{
    const ScriptingClassDefinition* klass;
    std::vector<const char*> fullNames;
};

std::vector<RequiredComponentsDeclaration>& GetRequiredComponentsDeclarations()
{
    static std::vector<RequiredComponentsDeclaration> s_Declarations;
    return s_Declarations;
}

// The declared types of the class, then of each base up to MonoBehaviour; null when there are none.
ScriptingArray* AttributeHelperEngine_GetRequiredComponents(ScriptingObject* type)
{
    std::vector<ScriptingObjectPtr> types;
    ScriptingClassPtr stop = VO2ROD_CLASS(VuruzEngine_MonoBehaviour);
    for (ScriptingClassPtr klass = scripting_class_from_reflection_type(type); klass != nullptr && klass != stop;
         klass = scripting_class_get_parent(klass))
        for (const RequiredComponentsDeclaration& declaration : GetRequiredComponentsDeclarations())
            if (declaration.klass->klass == klass)
                for (const char* fullName : declaration.fullNames)
                    if (ScriptingClassPtr required = scripting_class_from_full_name(fullName))
                        types.push_back(scripting_class_get_type_object(required));
    if (types.empty())
        return nullptr;
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(System_Type), sizeof(void*), types.size());
    for (size_t i = 0; i < types.size(); ++i)
        *static_cast<ScriptingObjectPtr*>(scripting_array_element_address(array, sizeof(void*), i)) = types[i];
    return array;
}

// The class itself or the nearest base that carries DisallowMultipleComponent; null for none.
ScriptingObject* AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion(ScriptingObject* type)
{
    ScriptingClassPtr attribute = VO2ROD_CLASS(VuruzEngine_DisallowMultipleComponent);
    ScriptingClassPtr stop = VO2ROD_CLASS(VuruzEngine_MonoBehaviour);
    for (ScriptingClassPtr klass = scripting_class_from_reflection_type(type); klass != nullptr && klass != stop;
         klass = scripting_class_get_parent(klass))
        if (scripting_class_has_attribute(klass, attribute))
            return scripting_class_get_type_object(klass);
    return nullptr;
}

int32_t AttributeHelperEngine_GetDefaultExecutionOrderFor(ScriptingObject*)
{
    return 0;
}

bool AttributeHelperEngine_CheckIsEditorScript(ScriptingObject*)
{
    return false;
}
} // namespace

void DeclareRequiredComponents(const ScriptingClassDefinition* klass, const char* const* fullNames, size_t count)
{
    GetRequiredComponentsDeclarations().push_back(
        RequiredComponentsDeclaration{klass, std::vector<const char*>(fullNames, fullNames + count)});
}

VO2ROD_CLASS_BEGIN(VuruzEngine_AttributeHelperEngine, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "AttributeHelperEngine",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_METHOD("GetRequiredComponents", AttributeHelperEngine_GetRequiredComponents, "System.Type[]", "System.Type",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("GetParentTypeDisallowingMultipleInclusion",
                  AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion, "System.Type", "System.Type",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("GetDefaultExecutionOrderFor", AttributeHelperEngine_GetDefaultExecutionOrderFor, "System.Int32",
                  "System.Type", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("CheckIsEditorScript", AttributeHelperEngine_CheckIsEditorScript, "System.Boolean", "System.Type",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
