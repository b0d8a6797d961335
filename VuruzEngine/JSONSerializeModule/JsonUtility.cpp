/*
 * Creates managed objects from JSON text, checking the request first and leaving the parsing to
 * the engine. The typed template in the header calls the untyped reader, then passes its result
 * through the converter before casting or unboxing it. Managed callers reach the untyped reader
 * through a small wrapper.
 */
#include "VuruzEngine/JSONSerializeModule/JsonUtility.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"
#include "VuruzEngine/JSONSerializeModule/JSONSerializeModuleImage.h"

namespace
{
ScriptingObject* FromJsonOfType(ScriptingString* json, ScriptingObject* type)
{
    return JsonUtility_FromJson(json, type);
}
} // namespace

ScriptingObject* JsonUtility_FromJson(ScriptingString* json, ScriptingObject* type)
{
    // Tested before the type, so empty text with a null type returns null and raises nothing.
    if (json == nullptr || scripting_string_length(json) == 0)
        return nullptr;
    if (type == nullptr)
        vo2rod_collections::RaiseArgumentNull("type");
    // The class lookup needs a real type object, hence the null check above it.
    ScriptingClass* klass = scripting_class_from_type_object(type);
    // Engine objects belong to the engine's object model and abstract types cannot be made.
    if ((scripting_class_get_flags(klass) & kTypeAttrAbstract) != 0 ||
        scripting_class_is_subclass_of(klass, VO2ROD_CLASS(VuruzEngine_Object)) ||
        klass == VO2ROD_CLASS(VuruzEngine_Object))
    {
        // The full stop sits inside the closing quote: a class named Enemy ends the message with
        // 'Enemy.'.
        const std::string message = std::string("Cannot deserialize JSON to new instances of type '") +
                                    scripting_class_get_name(klass) + ".'";
        vo2rod_collections::RaiseArgument(message.c_str());
    }
    return Binding::JsonUtility_FromJsonInternal::Call(json, nullptr, type);
}

ScriptingObject* JsonUtility_ConvertResult(ScriptingObject* result, ScriptingClass* klass, bool reference)
{
    // A reference type that does not match becomes null here, with no exception.
    if (reference)
        return EngineObject_AsType(result, klass);
    // A value type has no null form, and the typed reader dereferences the unboxed pointer, so
    // null must be stopped before the cast.
    if (result == nullptr)
        RaiseCorlibException("System", "NullReferenceException", "");
    return EngineObject_CastTo(result, klass);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_JsonUtility, VUZ_JSON_SERIALIZE_MODULE_IMAGE, "VuruzEngine", "JsonUtility",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_METHOD("FromJson", FromJsonOfType, "System.Object", "System.String,System.Type",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
