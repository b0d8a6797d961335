/*
 * Serves the generic collections with helpers that raise managed exceptions, a growth rule for
 * their arrays, and class records. The raise helpers are declared noreturn, so control leaves them
 * only through the exception. The definitions after them are tables filled in through macros and a
 * builder: the two open generics carry no methods here, while the interfaces list abstract methods
 * by name, return type, parameter types and flags. IList and IDictionary build on ICollection,
 * which supplies the count.
 */
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibList.h"
#include <limits>

namespace vo2rod_collections
{
// Works in two steps, since the object is created with the message alone. The parameter name has
// to be stored before the raise, which does not come back. The cast relies on m_paramName having
// the same offset in ArgumentOutOfRangeException as in System_ArgumentException.
void RaiseArgumentOutOfRange(const char* parameter, const char* message)
{
    ScriptingObject* exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                   "ArgumentOutOfRangeException", message);
    reinterpret_cast<System_ArgumentException*>(exception)->m_paramName = scripting_string_new(parameter);
    scripting_raise_exception(exception);
}

void RaiseCollectionModified()
{
    RaiseCorlibException("System", "InvalidOperationException",
                         "Collection was modified; enumeration operation may not execute.");
}

void RaiseArgument(const char* message)
{
    RaiseCorlibException("System", "ArgumentException", message);
}

void RaiseKeyNotFound()
{
    RaiseCorlibException("System.Collections.Generic", "KeyNotFoundException",
                         "The given key was not present in the dictionary.");
}

void RaiseArgumentNull(const char* parameter)
{
    scripting_raise_exception(scripting_exception_argument_null(parameter));
}

void RaiseNullReference()
{
    RaiseCorlibException("System", "NullReferenceException", "Object reference not set to an instance of an object.");
}

// Doubles the current capacity, starting at 4, and goes straight to the minimum when doubling
// falls short: (0, 1) gives 4, (8, 9) gives 16 and (10, 50) gives 50. It does not ask whether
// growth is needed, so (8, 3) still gives 16.
int32_t GrowCapacity(int32_t current, int32_t minimum)
{
    const int32_t kMaximum = std::numeric_limits<int32_t>::max() - 64;
    if (minimum < 0 || minimum > kMaximum)
        RaiseOutOfMemory();
    // Doubling in 64 bits, then clamped: never wraps to a negative size.
    int64_t next = current < 4 ? 4 : static_cast<int64_t>(current) * 2;
    // From 1073741824 the doubled value is 2147483648, cut here to 2147483583. The minimum was
    // checked against the same limit, so whichever is larger fits the cast below.
    if (next > kMaximum)
        next = kMaximum;
    return next < minimum ? minimum : static_cast<int32_t>(next);
}
} // namespace vo2rod_collections

// The open generic definitions; instances are registered by the templates.
VO2ROD_DEFINE_CLASS_(System_Collections_Generic_List_1, ScriptingObject, VO2ROD_CORLIB, "System.Collections.Generic",
                     "List`1", VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSerializable, 0u,
                     static_cast<uint32_t>(sizeof(System_Collections_Generic_List<ScriptingObject*>)))
    builder.GenericDefinition();
VO2ROD_CLASS_END()

VO2ROD_DEFINE_CLASS_(System_Collections_Generic_Dictionary_2, ScriptingObject, VO2ROD_CORLIB,
                     "System.Collections.Generic", "Dictionary`2", VO2ROD_DEF(System_Object),
                     kTypeAttrPublic | kTypeAttrSerializable, 0u, static_cast<uint32_t>(sizeof(ScriptingObject)))
    builder.GenericDefinition();
// Unlike List`1, whose size comes from its instantiation over object references, this definition
// is registered with just the size of ScriptingObject.
VO2ROD_CLASS_END()

VO2ROD_INTERFACE_BEGIN(System_IDisposable, VO2ROD_CORLIB, "System", "IDisposable", kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("Dispose", "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_INTERFACE_BEGIN(System_Collections_IEnumerator, VO2ROD_CORLIB, "System.Collections", "IEnumerator", kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("MoveNext", "System.Boolean", "", kMethodAttrPublic);
    // Property accessors are methods with a get_ or set_ prefix and the special-name flag. The
    // return type is System.Object, so value types come back boxed.
    VO2ROD_ABSTRACT_METHOD("get_Current", "System.Object", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_ABSTRACT_METHOD("Reset", "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_INTERFACE_BEGIN(System_Collections_IEnumerable, VO2ROD_CORLIB, "System.Collections", "IEnumerable", kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("GetEnumerator", "System.Collections.IEnumerator", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

// The non-generic collections' interfaces, without the enumeration and synchronisation members that
// nothing here asks for.
VO2ROD_INTERFACE_BEGIN(System_Collections_ICollection, VO2ROD_CORLIB, "System.Collections", "ICollection",
                       kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("get_Count", "System.Int32", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_INTERFACE_BEGIN(System_Collections_IList, VO2ROD_CORLIB, "System.Collections", "IList", kTypeAttrPublic)
    builder.Interface("System.Collections.ICollection");
    const uint32_t property = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_ABSTRACT_METHOD("get_Item", "System.Object", "System.Int32", property);
    // Parameter types form one comma-separated string in call order: the index first, then the
    // value.
    VO2ROD_ABSTRACT_METHOD("set_Item", "System.Void", "System.Int32,System.Object", property);
    VO2ROD_ABSTRACT_METHOD("Add", "System.Int32", "System.Object", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("Contains", "System.Boolean", "System.Object", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("IndexOf", "System.Int32", "System.Object", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("Insert", "System.Void", "System.Int32,System.Object", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("Remove", "System.Void", "System.Object", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("RemoveAt", "System.Void", "System.Int32", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("Clear", "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_INTERFACE_BEGIN(System_Collections_IDictionary, VO2ROD_CORLIB, "System.Collections", "IDictionary",
                       kTypeAttrPublic)
    builder.Interface("System.Collections.ICollection");
    const uint32_t property = kMethodAttrPublic | kMethodAttrSpecialName;
    // Indexed by a key object, not by an Int32 position as in IList; Contains and Remove below
    // take the key too.
    VO2ROD_ABSTRACT_METHOD("get_Item", "System.Object", "System.Object", property);
    VO2ROD_ABSTRACT_METHOD("set_Item", "System.Void", "System.Object,System.Object", property);
    VO2ROD_ABSTRACT_METHOD("Add", "System.Void", "System.Object,System.Object", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("Contains", "System.Boolean", "System.Object", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("Remove", "System.Void", "System.Object", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("Clear", "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
