/*
 * Decides which fields of a script class are serialized and which classes may be nested by value.
 * The class walk asks ShouldSerializeScriptField about a field: outright refusals run first, then
 * the depth limit, then access and attributes. IsSerializableScriptClass judges a class on its
 * own. The one state passed along is the list's reported flag, which holds the depth warning to at
 * most one per list.
 */
#include "Runtime/Mono/ScriptFieldFilter.h"
#include <cstring>
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/ScriptingBackend/ScriptingClassQueries.h"

namespace
{
const char* const kLogFile = "./Runtime/Mono/ScriptFieldFilter";

// Script assets are PPtrs that only the main thread may resolve.
int32_t ScriptInstanceIDForClass(ScriptingClassPtr klass)
{
    // Off the main thread the warning is still logged, with 0 in place of the script's instance
    // ID.
    if (!CurrentThreadIsMainThread())
        return 0;
    MonoScript* script = FindMonoScriptForClass(klass);
    return script != nullptr ? script->GetInstanceID() : 0;
}

void LogDepthLimitExceeded(const ManagedFieldInfo& field)
{
    core::string hierarchy;
    int32_t number = field.depth;
    // Walks outward from the refused field, so the deepest comes first: a field at depth 8 prints
    // as 8, the field enclosing it as 7, until no enclosing field is left.
    for (const ManagedFieldInfo* at = &field; at != nullptr; at = at->enclosing, --number)
        hierarchy += Format("%i: %s\n", number, FormatScriptFieldPath(*at).c_str());
    const core::string message =
        Format("Serialization depth limit %i exceeded at '%s'. There may be an object composition cycle in one or "
               "more of your serialized classes.\n\nSerialization hierarchy:\n%s",
               kScriptSerializationDepthLimit, FormatScriptFieldPath(field).c_str(), hierarchy.c_str());
    DebugStringToFile(message.c_str(), kLogFile, 0, kLogModeScriptingWarning,
                      ScriptInstanceIDForClass(scripting_field_get_parent(field.field)));
}
} // namespace

bool ShouldSerializeScriptField(SerializationCommandList& list, ScriptingClassPtr klass, int32_t depth,
                                ManagedFieldInfo& field, const CoreScriptingClasses& core)
{
    if ((field.attributeFlags & (kFieldAttrStatic | kFieldAttrInitOnly | kFieldAttrNotSerialized)) != 0)
        return false;
    if (IsGenericDictionaryClass(field.typeClass))
        return false;

    if (field.typeCode == kTypeKindClass)
    {
        // While the common classes are not available the delegate test is skipped, and the later
        // rules decide.
        const CommonScriptingClasses* common = GetCommonScriptingClassesIfAvailable();
        if (common != nullptr && ScriptingClassIsOrDerivesFrom(field.typeClass, common->multicastDelegate))
            return false;
        // A class holding itself by value would nest without end; a reference to an engine object does not.
        if (scripting_field_get_parent(field.field) == field.typeClass && !ScriptingClassIsOrDerivesFrom(field.typeClass, core.object))
            return false;
    }

    // With the limit at 7, a class, array or list field at depth 7 can still pass and one at depth
    // 8 is refused. A plain number at depth 8 goes on to the tests below, as it opens no further
    // level.
    if (depth > kScriptSerializationDepthLimit &&
        (field.typeCode == kTypeKindClass || field.typeCode == kTypeKindSZArray || IsGenericListClass(field.typeClass)))
    {
        if (list.reported == 0)
        {
            list.reported = 1;
            LogDepthLimitExceeded(field);
        }
        return false;
    }

    // Backing fields of explicit interface implementations.
    if (std::strchr(field.name, '.') != nullptr)
        return false;

    // The low three bits are one access value, not separate flags, so they are compared whole:
    // family access (4) shares a bit with public (6).
    if ((field.attributeFlags & 7u) == kFieldAttrPublic)
        return true;
    // The attribute on the walked class admits its remaining non-public fields at once; without it
    // a field needs its own.
    if (core.serializePrivateVariables != nullptr && scripting_class_has_attribute(klass, core.serializePrivateVariables))
        return true;
    return core.serializeField != nullptr && scripting_field_has_attribute(klass, field.field, core.serializeField);
}

bool IsSerializableScriptClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return false;
    const uint32_t flags = scripting_class_get_flags(klass);
    if ((flags & kTypeAttrSerializable) == 0 || (flags & kTypeAttrAbstract) != 0 || scripting_class_is_interface(klass))
        return false;
    ScriptingImage* image = scripting_class_get_image(klass);
    if (image == scripting_get_corlib())
        return false;
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr && manager->GetAssemblyIndexOfImage(image) >= 0;
}

core::string FormatScriptFieldPath(const ManagedFieldInfo& field)
{
    ScriptingClassPtr declaring = scripting_field_get_parent(field.field);
    // Without a declaring class both names are empty and the result is just ".health"; with one it
    // is, for example, "Game::Enemy.health".
    const char* className = declaring != nullptr ? scripting_class_get_name(declaring) : "";
    const char* namespaze = declaring != nullptr ? scripting_class_get_namespace(declaring) : "";
    if (namespaze != nullptr && namespaze[0] != '\0')
        return Format("%s::%s.%s", namespaze, className, field.name);
    return Format("%s.%s", className, field.name);
}
