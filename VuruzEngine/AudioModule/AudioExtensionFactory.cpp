/*
 * Creates an extension object first and checks its class afterwards, so a failed creation and a
 * wrong type both give null.
 */
#include "VuruzEngine/AudioModule/AudioExtensionFactory.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/ScriptableObject.h"

ScriptingObject* NewAudioExtension(ScriptingObject* type, ScriptingClass* baseClass)
{
    ScriptingObject* created = ScriptableObject_CreateInstance(type);
    if (created == nullptr || !scripting_class_is_assignable_from(baseClass, scripting_object_get_class(created)))
        return nullptr;
    return created;
}
