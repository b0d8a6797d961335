#include "Modules/JSONSerialize/JsonFromJson.h"
#include <cstring>
#include "Modules/JSONSerialize/JSONSerializeModule.h"
#include "Modules/JSONSerialize/JsonParseObjectText.h"
#include "Modules/JSONSerialize/JsonRead.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldAddress.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace
{
// Engine-object scripts keep their command lists in their class's script record; any other class
// is read through a list made for the call.
void ReadObjectFields(JSONRead& reader, ScriptingObjectPtr object, ScriptingClassPtr klass)
{
    ScriptingClassPtr engineObject = GetCoreScriptingClasses().object;
    const bool scriptClass =
        klass != nullptr && engineObject != nullptr && scripting_class_is_subclass_of(klass, engineObject);
    MonoScriptCache* cache = scriptClass ? GetScriptCacheForClass(klass, nullptr, 0) : nullptr;
    RunJSONReadCommands(reader, object, klass, cache);
    if (cache != nullptr)
        cache->Release();
}
} // namespace

ScriptingObjectPtr FromJsonNewObject(char* text, ScriptingClassPtr klass, core::string& error, bool textPadded)
{
    JSONRead* reader = ParseJsonObjectText(text, error, 0, textPadded);
    if (reader == nullptr)
        return nullptr;
    ScriptingObjectPtr object = CreateConstructedScriptingObject(klass);
    ReadObjectFields(*reader, object, klass);
    DestroyJsonRead(reader);
    return object;
}

bool FromJsonOverwrite(char* text, ScriptingObjectPtr object, core::string& error, bool textPadded)
{
    ScriptingClassPtr klass = object != nullptr ? scripting_object_get_class(object) : nullptr;
    JSONRead* reader = ParseJsonObjectText(text, error, 0, textPadded);
    if (reader == nullptr)
        return false;
    ReadObjectFields(*reader, object, klass);
    DestroyJsonRead(reader);
    return true;
}

ScriptingObjectPtr JsonFromJson(const core::string& text, ScriptingObjectPtr overwrite, ScriptingClassPtr klass,
                                ScriptingExceptionPtr* exception)
{
    // The parse rewrites the text it decodes; the caller's string stays as it was. The copy ends in
    // zeros, so that the parse may scan it a block at a time.
    dynamic_array<char> copy(text.size() + 1 + kJsonTextPadding, kMemTempAlloc);
    std::memcpy(copy.data(), text.c_str(), text.size());
    std::memset(copy.data() + text.size(), 0, 1 + kJsonTextPadding);
    core::string error(kMemTempAlloc);
    ScriptingObjectPtr result = nullptr;
    if (overwrite != nullptr)
    {
        FromJsonOverwrite(copy.data(), overwrite, error, true);
        result = overwrite;
    }
    else
        result = FromJsonNewObject(copy.data(), klass, error, true);
    if (error.empty())
        return result;
    if (exception != nullptr)
        *exception = CreateArgumentException("%s", error.c_str());
    return nullptr;
}
