#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.SceneManagement.Scene: the engine's handle of a scene; 0 names none.
struct VuruzEngine_SceneManagement_Scene
{
    int32_t m_Handle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SceneManagement_Scene);

int32_t Scene_get_handle(VuruzEngine_SceneManagement_Scene* self);
// Null when the handle names no scene.
ScriptingString* Scene_get_name(VuruzEngine_SceneManagement_Scene* self);
bool Scene_op_Equality(VuruzEngine_SceneManagement_Scene lhs, VuruzEngine_SceneManagement_Scene rhs);
bool Scene_op_Inequality(VuruzEngine_SceneManagement_Scene lhs, VuruzEngine_SceneManagement_Scene rhs);
// Only a boxed Scene (exact type) can be equal.
bool Scene_Equals(VuruzEngine_SceneManagement_Scene* self, ScriptingObject* other);
int32_t Scene_GetHashCode(VuruzEngine_SceneManagement_Scene* self);
