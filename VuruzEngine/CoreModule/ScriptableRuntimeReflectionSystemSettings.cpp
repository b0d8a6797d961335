/*
 * Keeps a single wrapper object in a static field and swaps the reflection system held inside it.
 * The class constructor creates the wrapper, and both the setter and the getter reach it through
 * one accessor that initialises the class first. Because only the wrapper's content changes, a
 * pointer to the wrapper obtained earlier goes on showing the current system.
 */
#include "VuruzEngine/CoreModule/ScriptableRuntimeReflectionSystemSettings.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/ScriptableRuntimeReflectionSystem.h"

namespace
{
ReflectionSystemWrapper* Instance()
{
    // Must come before the static read: the class constructor is what fills s_Instance.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_ScriptableRuntimeReflectionSystemSettings));
    return VO2ROD_STATICS(VuruzEngine_Experimental_Rendering_ScriptableRuntimeReflectionSystemSettings)->s_Instance;
}

// Writes the static directly, not through Instance(), because it runs as part of the class
// initialisation that Instance() asks for.
void Settings_cctor()
{
    VO2ROD_STATICS(VuruzEngine_Experimental_Rendering_ScriptableRuntimeReflectionSystemSettings)->s_Instance =
        ScriptableRuntimeReflectionSystemWrapper_New();
}
} // namespace

void ScriptableRuntimeReflectionSystemSettings_set_Internal_ScriptableRuntimeReflectionSystemSettings_system(
    ScriptingObject* value)
{
    ReflectionSystemWrapper* wrapper = Instance();
    ScriptingObject* current = ScriptableRuntimeReflectionSystemWrapper_get_implementation(wrapper);
    // With A held, setting B disposes A and then stores B; setting null disposes A and empties the
    // slot; setting A again skips the disposal, which would otherwise leave a disposed system in
    // use. An empty slot has nothing to dispose.
    if (current != value && current != nullptr)
        IScriptableRuntimeReflectionSystem_Dispose(current);
    // The wrapper's setter only overwrites its field, so the old system has to be disposed before
    // this line, while it is still known.
    ScriptableRuntimeReflectionSystemWrapper_set_implementation(wrapper, value);
}

ReflectionSystemWrapper* ScriptableRuntimeReflectionSystemSettings_get_Internal_ScriptableRuntimeReflectionSystemSettings_instance()
{
    return Instance();
}

void ScriptableRuntimeReflectionSystemSettings_ScriptingDirtyReflectionSystemInstance()
{
    Binding::Experimental_Rendering_ScriptableRuntimeReflectionSystemSettings_ScriptingDirtyReflectionSystemInstance::Call();
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Experimental_Rendering_ScriptableRuntimeReflectionSystemSettings, VUZ_CORE_MODULE_IMAGE,
                   "VuruzEngine.Experimental.Rendering", "ScriptableRuntimeReflectionSystemSettings",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    typedef VuruzEngine_Experimental_Rendering_ScriptableRuntimeReflectionSystemSettings_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, s_Instance, "VuruzEngine.Experimental.Rendering.ScriptableRuntimeReflectionSystemWrapper",
                        kFieldAttrPrivate | kFieldAttrStatic);
    builder.ClassConstructor(&Settings_cctor);
    // Special-name flag for the property accessors; the plain method further down is registered
    // without it.
    const uint32_t entry = kMethodAttrPrivate | kMethodAttrStatic | kMethodAttrSpecialName;
    VO2ROD_METHOD("set_Internal_ScriptableRuntimeReflectionSystemSettings_system",
                  ScriptableRuntimeReflectionSystemSettings_set_Internal_ScriptableRuntimeReflectionSystemSettings_system,
                  "System.Void", "VuruzEngine.Experimental.Rendering.IScriptableRuntimeReflectionSystem", entry);
    VO2ROD_METHOD("get_Internal_ScriptableRuntimeReflectionSystemSettings_instance",
                  ScriptableRuntimeReflectionSystemSettings_get_Internal_ScriptableRuntimeReflectionSystemSettings_instance,
                  "VuruzEngine.Experimental.Rendering.ScriptableRuntimeReflectionSystemWrapper", "", entry);
    VO2ROD_METHOD("ScriptingDirtyReflectionSystemInstance",
                  ScriptableRuntimeReflectionSystemSettings_ScriptingDirtyReflectionSystemInstance, "System.Void", "",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
