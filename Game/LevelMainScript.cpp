/*
 * Lets piece scripts reach a level's main script by name through the scripting runtime. Call
 * resolves the operation on the object's actual class, by way of a cache, invokes it and raises
 * again whatever it raised. Field resolves a field the same way but without a cache, and returns
 * its address inside the object.
 */
#include "Game/LevelMainScript.h"
#include <string>
#include <unordered_map>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"

namespace
{
struct MethodKey
{
    // Part of the key because each level's main script may have its own class, with its own method
    // under the same name.
    ScriptingClass* klass;
    // Compared by address, not by text. Equal texts at two addresses only make two entries, but a
    // reused buffer holding a new name would find the method cached for the old one.
    const char* name; // the callers' constants, so the pointer names the operation
    int32_t count;
    bool operator==(const MethodKey& other) const
    {
        return klass == other.klass && name == other.name && count == other.count;
    }
};
struct MethodKeyHash
{
    size_t operator()(const MethodKey& key) const
    {
        // Hashes the same three values that equality compares, so equal keys share a hash; hashing
        // the name's text instead would gain nothing here.
        return std::hash<const void*>()(key.klass) * 31u ^ std::hash<const void*>()(key.name) ^ size_t(key.count);
    }
};

// Scripts run on the main thread only; a class's methods never change once registered.
std::unordered_map<MethodKey, const ScriptingMethod*, MethodKeyHash>& MethodCache()
{
    static std::unordered_map<MethodKey, const ScriptingMethod*, MethodKeyHash> cache;
    return cache;
}

const ScriptingMethod* FindOperation(ScriptingClass* klass, const char* operation, int32_t count)
{
    const MethodKey key{klass, operation, count};
    auto found = MethodCache().find(key);
    if (found != MethodCache().end())
        return found->second;
    const ScriptingMethod* method = scripting_class_get_method_from_name_ex(klass, operation, count, kMethodFilterInstanceOnly,
                                                                      nullptr);
    // Misses are not stored, so a missing operation is looked up again on each call.
    if (method != nullptr)
        MethodCache().emplace(key, method);
    return method;
}
} // namespace

Game_LevelSceneController* LevelMainScript_Find()
{
    return EngineObject_FindObjectOfType<Game_LevelSceneController>();
}

ScriptingObject* LevelMainScript_Call(Game_LevelSceneController* main, const char* operation, void** arguments,
                                      int32_t count)
{
    if (main == nullptr)
        vo2rod_collections::RaiseNullReference();
    ScriptingObject* object = reinterpret_cast<ScriptingObject*>(main);
    ScriptingClass* klass = scripting_object_get_class(object);
    const ScriptingMethod* method = FindOperation(klass, operation, count);
    if (method == nullptr)
        RaiseCorlibException("System", "MissingMethodException",
                             (std::string(scripting_class_get_name(klass)) + "." + operation).c_str());
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObject* result = scripting_method_invoke(method, object, arguments, &exception);
    // The invoke hands a managed exception back through the pointer; without this step it would be
    // lost and the piece would go on with the result.
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return result;
}

void* LevelMainScript_Field(Game_LevelSceneController* main, const char* field)
{
    if (main == nullptr)
        vo2rod_collections::RaiseNullReference();
    ScriptingObject* object = reinterpret_cast<ScriptingObject*>(main);
    const ScriptingField* found = scripting_class_get_field_from_name(scripting_object_get_class(object), field);
    if (found == nullptr)
        RaiseCorlibException("System", "MissingFieldException", field);
    // The address is untyped and unchecked: the caller must cast it to the field's real type and
    // use it only while the main script is alive.
    return reinterpret_cast<char*>(object) + scripting_field_get_offset(found);
}
