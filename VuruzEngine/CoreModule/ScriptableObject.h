#pragma once
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.ScriptableObject's members: a script's data object, whose native side the engine makes
// when the managed constructor runs or when it is created by type.
void ScriptableObject_ctor(VuruzEngine_ScriptableObject* self);
ScriptingObject* ScriptableObject_CreateInstance(ScriptingObject* type);
void DescribeScriptableObjectMembers(ClassBuilder& builder);
