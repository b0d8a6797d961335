#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/BindingResults.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

ScriptingStringPtr InternalCalls::TextAsset_get_text(ScriptingObjectPtr self)
{
    const core::string& text = GetRequiredEngineObject<TextAsset>(self).GetText();
    return CreateScriptingString(text);
}

ScriptingArrayPtr InternalCalls::TextAsset_get_bytes(ScriptingObjectPtr self)
{
    const core::string& text = GetRequiredEngineObject<TextAsset>(self).GetText();
    const CommonScriptingClasses* classes = GetCommonScriptingClassesIfAvailable();
    // Without a scripting manager there is no byte class, which the result array reports as it does
    // for every element class it lacks.
    return CreateScriptingArrayOfValues(text.c_str(), text.size(), 1,
                                        classes != nullptr ? classes->byteClass : nullptr);
}
