#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"

struct CommonScriptingClasses;
namespace Vuruz
{
class Type;
}

// The scripting manager (Runtime/Mono) lives above this library; it installs these while it exists
// so that look-ups by assembly name and the exception helpers reach its assembly list.
struct ScriptingManagerHooks
{
    // MonoManager::GetScriptingClass.
    ScriptingClassPtr (*getScriptingClass)(const char* assembly, const char* namespaze, const char* name);
    // The image of the first listed assembly whose name is exactly this text; null when none.
    ScriptingImage* (*findAssemblyImageByName)(const char* assembly);
    const CommonScriptingClasses* (*getCommonScriptingClasses)();
    // The class registered for exactly this native type (no base walk); null for none.
    ScriptingClassPtr (*getScriptingClassForNativeType)(const Vuruz::Type* type);
};

// Null (or a table of null entries) means no manager: look-ups then find nothing.
void SetScriptingManagerHooks(const ScriptingManagerHooks* hooks);
const ScriptingManagerHooks* GetScriptingManagerHooks();
