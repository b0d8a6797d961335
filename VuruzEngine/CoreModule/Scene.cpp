/*
 * Wraps the engine's scene handle in a value type of one integer. Comparing and hashing use that
 * number alone, while the name is asked from the engine by handle on each call. The table at the
 * end publishes the functions to the scripting runtime under their managed names.
 */
#include "VuruzEngine/CoreModule/Scene.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

int32_t Scene_get_handle(VuruzEngine_SceneManagement_Scene* self)
{
    return self->m_Handle;
}

ScriptingString* Scene_get_name(VuruzEngine_SceneManagement_Scene* self)
{
    return Binding::SceneManagement_Scene_GetNameInternal::Call(self->m_Handle);
}

bool Scene_op_Equality(VuruzEngine_SceneManagement_Scene lhs, VuruzEngine_SceneManagement_Scene rhs)
{
    // Two values that both hold 0 compare equal, although neither names a scene.
    return lhs.m_Handle == rhs.m_Handle;
}

bool Scene_op_Inequality(VuruzEngine_SceneManagement_Scene lhs, VuruzEngine_SceneManagement_Scene rhs)
{
    return lhs.m_Handle != rhs.m_Handle;
}

bool Scene_Equals(VuruzEngine_SceneManagement_Scene* self, ScriptingObject* other)
{
    // The class test has to come before the unboxing, which would otherwise read another type's
    // data as a handle. A boxed System.Int32 with the same number as the handle is therefore not
    // equal.
    if (other == nullptr || scripting_object_get_class(other) != VO2ROD_CLASS(VuruzEngine_SceneManagement_Scene))
        return false;
    return self->m_Handle == static_cast<VuruzEngine_SceneManagement_Scene*>(scripting_object_unbox(other))->m_Handle;
}

int32_t Scene_GetHashCode(VuruzEngine_SceneManagement_Scene* self)
{
    // Equal scenes have equal handles, so the hash agrees with Equals, as hashed collections
    // require.
    return self->m_Handle;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_SceneManagement_Scene, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.SceneManagement", "Scene",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD("get_handle", Scene_get_handle, "System.Int32", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_name", Scene_get_name, "System.String", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("op_Equality", Scene_op_Equality, "System.Boolean",
                  "VuruzEngine.SceneManagement.Scene,VuruzEngine.SceneManagement.Scene",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("op_Inequality", Scene_op_Inequality, "System.Boolean",
                  "VuruzEngine.SceneManagement.Scene,VuruzEngine.SceneManagement.Scene",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Equals", Scene_Equals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", Scene_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
