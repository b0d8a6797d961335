#include "VuruzEngine/CoreModule/AttributeHelperEngine.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

namespace
{
// No required-component attributes exist in this module: there are none to report.
ScriptingArray* AttributeHelperEngine_GetRequiredComponents(ScriptingObject*)
{
    return nullptr;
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

void VuruzSynchronizationContext_InitializeSynchronizationContext()
{
    VO2ROD_STATICS(VuruzEngine_VuruzSynchronizationContext)->initialized = true;
}

void VuruzSynchronizationContext_ExecuteTasks()
{
    VO2ROD_STATICS(VuruzEngine_VuruzSynchronizationContext)->executions += 1;
}
} // namespace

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

VO2ROD_CLASS_BEGIN(VuruzEngine_VuruzSynchronizationContext, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "VuruzSynchronizationContext", VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrSealed)
    VO2ROD_STATIC_FIELD(VuruzEngine_VuruzSynchronizationContext_StaticFields, initialized, "System.Boolean",
                        kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_VuruzSynchronizationContext_StaticFields, executions, "System.Int32",
                        kFieldAttrPrivate);
    VO2ROD_METHOD("InitializeSynchronizationContext", VuruzSynchronizationContext_InitializeSynchronizationContext,
                  "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("ExecuteTasks", VuruzSynchronizationContext_ExecuteTasks, "System.Void", "",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
