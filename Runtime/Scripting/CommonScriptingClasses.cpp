/*
 * Resolves the core-library classes and methods that native code needs and gives access to the
 * finished table. Two helpers look a row up by name and post an error when it is missing, but they
 * don't stop: the row stays null and the remaining rows are still tried. The table itself belongs
 * to the scripting manager, and readers reach it through the manager's hooks.
 */
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingManagerHooks.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// The null is returned after the error, so it ends up in the table and users of the row must check
// it. A missing Int32 posts "Unable to find corlib type System.Int32".
ScriptingClassPtr RequireCorlibClass(const char* namespaze, const char* name)
{
    ScriptingClassPtr klass = scripting_class_from_name(scripting_get_corlib(), namespaze, name);
    if (klass == nullptr)
        ErrorString(Format("Unable to find corlib type %s.%s", namespaze, name).c_str());
    return klass;
}

ScriptingMethodPtr RequireCorlibMethod(const char* namespaze, const char* className, const char* methodName)
{
    ScriptingClassPtr klass = scripting_class_from_name(scripting_get_corlib(), namespaze, className);
    // A missing class and a missing method end in the same single message. Without IDisposable it
    // reads "Unable to find method Dispose in corlib System.IDisposable".
    ScriptingMethodPtr method =
        klass != nullptr ? scripting_class_get_method_from_name(klass, methodName, -1) : nullptr;
    if (method == nullptr)
        ErrorString(Format("Unable to find method %s in corlib %s.%s", methodName, namespaze, className).c_str());
    return method;
}
} // namespace

void InitializeCommonScriptingClasses(CommonScriptingClasses& table)
{
    // The order of the messages for missing rows is part of the contract; it is not the row order.
    table.iEnumerator = RequireCorlibClass("System.Collections", "IEnumerator");
    table.systemObject = RequireCorlibClass("System", "Object");
    table.systemType = RequireCorlibClass("System", "Type");
    table.valueType = RequireCorlibClass("System", "ValueType");
    table.attribute = RequireCorlibClass("System", "Attribute");
    table.string = RequireCorlibClass("System", "String");
    table.int32 = RequireCorlibClass("System", "Int32");
    table.floatSingle = RequireCorlibClass("System", "Single");
    table.floatDouble = RequireCorlibClass("System", "Double");
    table.sByte = RequireCorlibClass("System", "SByte");
    table.byteClass = RequireCorlibClass("System", "Byte");
    table.charClass = RequireCorlibClass("System", "Char");
    table.intPtr = RequireCorlibClass("System", "IntPtr");
    table.uInt16 = RequireCorlibClass("System", "UInt16");
    table.uInt32 = RequireCorlibClass("System", "UInt32");
    table.uInt64 = RequireCorlibClass("System", "UInt64");
    table.int16 = RequireCorlibClass("System", "Int16");
    table.int64 = RequireCorlibClass("System", "Int64");
    table.boolean = RequireCorlibClass("System", "Boolean");
    table.multicastDelegate = RequireCorlibClass("System", "MulticastDelegate");
    table.attributeUsageAttribute = RequireCorlibClass("System", "AttributeUsageAttribute");
    table.hashtable = RequireCorlibClass("System.Collections", "Hashtable");
    table.arrayList = RequireCorlibClass("System.Collections", "ArrayList");
    table.iList = RequireCorlibClass("System.Collections", "IList");
    table.iDictionary = RequireCorlibClass("System.Collections", "IDictionary");
    table.dateTime = RequireCorlibClass("System", "DateTime");
    table.fixedBufferAttribute = RequireCorlibClass("System.Runtime.CompilerServices", "FixedBufferAttribute");
    // The method rows look their class up again by name and don't use the rows above. A missing
    // IEnumerator therefore posts three messages: one for the class, one for MoveNext and one for
    // get_Current.
    table.iEnumeratorMoveNext = RequireCorlibMethod("System.Collections", "IEnumerator", "MoveNext");
    table.iEnumeratorGetCurrent = RequireCorlibMethod("System.Collections", "IEnumerator", "get_Current");
    table.iDisposableDispose = RequireCorlibMethod("System", "IDisposable", "Dispose");
    table.enumClass = RequireCorlibClass("System", "Enum");
    // Derived from the Single row, so it must come after it. When Single is missing this stays
    // null with no message of its own.
    table.floatSingleArray = table.floatSingle != nullptr ? scripting_array_class_get(table.floatSingle, 1) : nullptr;
}

const CommonScriptingClasses* GetCommonScriptingClassesIfAvailable()
{
    const ScriptingManagerHooks* hooks = GetScriptingManagerHooks();
    // Null has three sources: no hooks, an empty entry, or a manager that has no table to give.
    // Callers have to test the result before they read a row.
    return hooks != nullptr && hooks->getCommonScriptingClasses != nullptr ? hooks->getCommonScriptingClasses()
                                                                           : nullptr;
}
