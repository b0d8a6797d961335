#include <string>
#include "Modules/JSONSerialize/JsonFromJson.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallTypes.h"

// The native side of the JSON utility's internal call, declared from its row as the other modules'
// bindings do: a definition whose signature drifts from its row fails to compile.
namespace InternalCalls
{
#define JSON_INTERNAL_CALL_DECLARE_Native(id) id##_Function id;
#define JSON_INTERNAL_CALL_DECLARE_Stub(id)
#define INTERNAL_CALL(id, name, parameters, type, native) \
    using id##_Function = type;                           \
    JSON_INTERNAL_CALL_DECLARE_##native(id)
#include "Runtime/Export/InternalCalls/InternalCallList.inc"
#undef INTERNAL_CALL
#undef JSON_INTERNAL_CALL_DECLARE_Stub
#undef JSON_INTERNAL_CALL_DECLARE_Native
} // namespace InternalCalls

ScriptingObjectPtr InternalCalls::JsonUtility_FromJsonInternal(ScriptingStringPtr json, ScriptingObjectPtr objectToOverwrite,
                                                               ScriptingObjectPtr type)
{
    const std::string utf8 = json != nullptr ? scripting_string_to_utf8(json) : std::string();
    ScriptingClassPtr klass = type != nullptr ? scripting_class_from_type_object(type) : nullptr;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result;
    {
        const core::string text(utf8.data(), utf8.size(), kMemTempAlloc);
        result = JsonFromJson(text, objectToOverwrite, klass, &exception);
    }
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return result;
}
