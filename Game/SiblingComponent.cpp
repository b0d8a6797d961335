/*
 * Looks up a component beside another by turning the runtime class into the type object the engine
 * expects.
 */
#include "Game/SiblingComponent.h"
#include "Game/LevelScriptWiring.h"
#include "VuruzEngine/CoreModule/Component.h"

ScriptingObject* SiblingComponent(void* component, ScriptingClass* klass)
{
    return Component_GetComponent(Need(static_cast<VuruzEngine_Component*>(component)),
                                  scripting_class_get_type_object(klass));
}
