/*
 * Builds the object for a sub-mesh child in a fixed order: the name and the component types are
 * ready before the constructor runs, and the parent and layer are set once the object exists.
 */
#include "Typeset/SubMeshChildObject.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Typeset/ObjectChecks.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"

using namespace typeset_objects;

VuruzEngine_GameObject* TYP_SubMeshChildObject_New(const char* prefix, VuruzEngine_Material* material,
                                                   std::initializer_list<ScriptingClass*> components,
                                                   VuruzEngine_Transform* parent, VuruzEngine_Component* text)
{
    // The opening bracket belongs to the prefix, so a prefix has to end with it: "TYP UI SubObject
    // [" and a material named "Ink" give "TYP UI SubObject [Ink]".
    ScriptingString* name = String_Concat3(scripting_string_new(prefix), EngineObject_get_name(AsObject(material)),
                                           scripting_string_new("]"));
    ScriptingArray* types = vo2rod_collections::NewArray<ScriptingObject*>(static_cast<int32_t>(components.size()));
    ScriptingObject** elements = vo2rod_collections::Elements<ScriptingObject*>(types);
    for (ScriptingClass* component : components)
        *elements++ = TypeOf(component);
    auto* go = reinterpret_cast<VuruzEngine_GameObject*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_GameObject)));
    GameObject_ctor(go, name, types);
    // False keeps the local transform instead of the world one, so the new object follows its
    // parent's position and scale.
    Transform_SetParent(reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(go)), parent, false);
    GameObject_set_layer(go, GameObject_get_layer(reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(text))));
    return go;
}
