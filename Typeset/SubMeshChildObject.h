#pragma once
#include <initializer_list>
#include "Platform/VO2ROD/ScriptingAPI.h"

struct VuruzEngine_Component;
struct VuruzEngine_GameObject;
struct VuruzEngine_Material;
struct VuruzEngine_Transform;

// The object a sub-mesh child lives on: named "<prefix><material's name>]", made with those
// components, put under parent without moving in the world, on the layer of the text's object.
VuruzEngine_GameObject* TYP_SubMeshChildObject_New(const char* prefix, VuruzEngine_Material* material,
                                                   std::initializer_list<ScriptingClass*> components,
                                                   VuruzEngine_Transform* parent, VuruzEngine_Component* text);
