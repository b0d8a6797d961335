/*
 * Turns text names into managed classes, methods and fields. The outermost class comes from the
 * installed manager hooks; nested classes, methods and parents are then reached through the
 * scripting API. Each Require function calls its Get counterpart and adds only the error line, so
 * the two give the same result for the same input. The other helpers start from a class or field
 * already in hand and walk its parents or inspect its metadata.
 */
#include "Runtime/Scripting/ScriptingLookup.h"
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Platform/VO2ROD/ScriptingField.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingManagerHooks.h"

ScriptingClassPtr FindScriptingClassInAssembly(const char* assembly, const char* namespaze, const char* name)
{
    const ScriptingManagerHooks* hooks = GetScriptingManagerHooks();
    // An installed table may still have this entry null, so both are tested; either case looks to
    // the caller like a class that was not found.
    if (hooks == nullptr || hooks->getScriptingClass == nullptr)
        return nullptr;
    return hooks->getScriptingClass(assembly, namespaze, name);
}

ScriptingClassPtr GetScriptingClassByName(const char* assembly, const char* namespaze, const char* classPath)
{
    if (classPath == nullptr)
        return nullptr;
    const char* slash = std::strchr(classPath, '/');
    if (slash == nullptr)
        return FindScriptingClassInAssembly(assembly, namespaze, classPath);

    // The hook takes a terminated string, so the part before the first slash is copied out. For
    // "A/B/C" the outer name is "A" and the walk below starts at "B/C".
    const std::string outer(classPath, slash);
    ScriptingClassPtr klass = FindScriptingClassInAssembly(assembly, namespaze, outer.c_str());
    std::vector<ScriptingClassPtr> nested;
    const char* piece = slash + 1;
    // A '/' at the very end adds no piece; "A//B" asks for a nested class with an empty name.
    while (klass != nullptr && *piece != '\0')
    {
        const char* end = std::strchr(piece, '/');
        const size_t length = end != nullptr ? static_cast<size_t>(end - piece) : std::strlen(piece);
        // Emptied for each level so that no class nested in the previous one can match here.
        nested.clear();
        scripting_class_get_nested_types(klass, nested);
        ScriptingClassPtr found = nullptr;
        for (ScriptingClassPtr candidate : nested)
        {
            const char* name = scripting_class_get_name(candidate);
            // The piece is not terminated where its slash stands, so the length is compared before
            // the bytes: "Auto" does not match "AutoScope", and memcmp stays inside both strings.
            if (std::strlen(name) == length && std::memcmp(name, piece, length) == 0)
            {
                found = candidate;
                break;
            }
        }
        // A miss sets the class to null, which ends the loop. A path that resolves only in part
        // therefore gives null, not the last class reached.
        klass = found;
        if (end == nullptr)
            break;
        piece = end + 1;
    }
    return klass;
}

ScriptingClassPtr RequireScriptingClassByName(const char* assembly, const char* namespaze, const char* classPath)
{
    ScriptingClassPtr klass = GetScriptingClassByName(assembly, namespaze, classPath);
    if (klass == nullptr)
    {
        const core::string message = Format("Unable to find type [%s]%s.%s", assembly, namespaze, classPath);
        ErrorString(message.c_str());
    }
    return klass;
}

ScriptingMethodPtr GetScriptingMethodByName(const char* assembly, const char* namespaze, const char* classPath,
                                            const char* methodName)
{
    ScriptingClassPtr klass = GetScriptingClassByName(assembly, namespaze, classPath);
    if (klass == nullptr)
        return nullptr;
    return scripting_class_get_method_from_name(klass, methodName, -1);
}

ScriptingMethodPtr RequireScriptingMethodByName(const char* assembly, const char* namespaze, const char* classPath,
                                                const char* methodName)
{
    ScriptingMethodPtr method = GetScriptingMethodByName(assembly, namespaze, classPath, methodName);
    if (method == nullptr)
    {
        const core::string message =
            Format("Unable to find method %s in [%s]%s.%s", methodName, assembly, namespaze, classPath);
        ErrorString(message.c_str());
    }
    return method;
}

ScriptingMethodPtr FindMethodInClassHierarchyUntil(const char* methodName, ScriptingClassPtr klass,
                                                   ScriptingClassPtr stopClass)
{
    // The stop test comes before the search, so starting at the stop class gives null at once, and
    // a null stop class lets the walk run to the root. The first hit is the most derived one.
    for (ScriptingClassPtr current = klass; current != nullptr && current != stopClass;
         current = scripting_class_get_parent(current))
    {
        // The filter is what makes the stop class effective: a query that also looked at bases
        // could return a method from the stop class or above it.
        ScriptingMethodPtr method =
            scripting_class_get_method_from_name_ex(current, methodName, -1, kMethodFilterThisClassOnly, nullptr);
        if (method != nullptr)
            return method;
    }
    return nullptr;
}

ScriptingClassPtr FindFirstNonGenericClassUpTo(ScriptingClassPtr klass, ScriptingClassPtr stopClass)
{
    // The null test has to come first, because a chain that ends before the stop class is reached
    // makes the result null. A generic class with a non-generic parent gives that parent.
    while (klass != nullptr && klass != stopClass && scripting_class_is_generic(klass))
        klass = scripting_class_get_parent(klass);
    return klass;
}

namespace
{
bool IsCoreGenericClass(ScriptingClassPtr klass, const char* arityName)
{
    // Comparing the image as well as the name keeps out a class of the same name defined in
    // another assembly. Null is accepted and gives false.
    return klass != nullptr && std::strcmp(scripting_class_get_name(klass), arityName) == 0 &&
           scripting_class_get_image(klass) == scripting_get_corlib();
}
} // namespace

bool IsGenericListClass(ScriptingClassPtr klass)
{
    return IsCoreGenericClass(klass, "List`1");
}

bool IsGenericDictionaryClass(ScriptingClassPtr klass)
{
    return IsCoreGenericClass(klass, "Dictionary`2");
}

ScriptingFieldPtr GetGenericListItemsField(ScriptingClassPtr klass)
{
    if (!IsGenericListClass(klass))
        return nullptr;
    std::vector<ScriptingFieldPtr> fields;
    scripting_class_get_fields(klass, fields);
    // The field is recognised by its position, not its name. Static fields are skipped because
    // their offsets do not count from the object's start and could equal the header size by
    // chance.
    for (ScriptingFieldPtr field : fields)
        if (scripting_field_get_offset(field) == kScriptingObjectHeaderSize &&
            (scripting_field_get_flags(field) & kFieldAttrStatic) == 0)
            return field;
    return nullptr;
}

core::string FormatUnsupportedEnumTypeMessage(ScriptingFieldPtr field)
{
    // The type name is a heap string that belongs to this function, so it is freed, but only after
    // the message has copied its text. A null name is replaced by empty text because "%s" needs a
    // valid string.
    char* typeName = scripting_type_get_name(scripting_field_get_type(field));
    const core::string message =
        Format("Unsupported enum type '%s' used for field '%s' in class '%s'", typeName != nullptr ? typeName : "",
               scripting_field_get_name(field), scripting_class_get_name(scripting_field_get_parent(field)));
    std::free(typeName);
    return message;
}
