/*
 * Describes the core library's basic classes to the runtime: the object root, value types and
 * primitives, strings, arrays, attributes, types, exceptions, delegates and some threading
 * classes. A record ties a managed name, parent and flags to a C++ layout, and its body hands
 * fields and methods to a ClassBuilder. The small functions above the records are native bodies
 * for those methods. A parent is named by its definition, not by a finished record, because
 * ClassRegistry links the records later. The table at the end keeps records from other files in
 * the binary.
 */
#include <string>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/CorlibReflection.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingMonitor.h"
#include "Platform/VO2ROD/ScriptingAPI.h"


namespace
{
void Object_ctor(System_Object*)
{
}

// Overrides mark a class for finalization; System.Object's own Finalize does nothing.
void Object_Finalize(System_Object*)
{
}

// The class comes from the object's header, so the answer is the run-time class, not the type of
// the variable that holds it.
ScriptingObject* Object_GetType(System_Object* self)
{
    return scripting_class_get_type_object(self->header.klass);
}

// Leaves _message as it is. While that field is null, the message getter makes up a text, so an
// exception made without a message still has one.
void Exception_ctor(System_Exception*)
{
}

// Shared by the exception classes below through VO2ROD_EXCEPTION_CLASS, so it may touch just the
// System_Exception part of the object. A null message counts as none given.
void Exception_ctor_message(System_Exception* self, ScriptingString* message)
{
    self->_message = message;
}

// A stored message is returned as it is, even when empty. Otherwise the text is built from the
// object's run-time class, for example "Exception of type 'System.FormatException' was thrown.",
// and the result is not stored in _message.
ScriptingString* Exception_get_Message(System_Exception* self)
{
    if (self->_message != nullptr)
        return self->_message;
    std::string text = "Exception of type '" + self->header.klass->fullName + "' was thrown.";
    return scripting_string_new_len(text.data(), text.size());
}

ScriptingString* Exception_get_StackTrace(System_Exception* self)
{
    return self->_stackTraceString;
}

System_Exception* Exception_get_InnerException(System_Exception* self)
{
    return self->_innerException;
}

// Class name, then a colon and the message unless it is empty, then the stack trace on a new line
// if there is one. A FormatException with the message "bad" and no trace gives
// "System.FormatException: bad"; without a message the made-up text stands in its place.
ScriptingString* Exception_ToString(System_Exception* self)
{
    std::string text = self->header.klass->fullName;
    ScriptingString* message = Exception_get_Message(self);
    if (message != nullptr && message->length != 0)
        text += ": " + scripting_string_to_utf8(message);
    if (self->_stackTraceString != nullptr)
        text += "\n" + scripting_string_to_utf8(self->_stackTraceString);
    return scripting_string_new_len(text.data(), text.size());
}

// May be null: the constructors bound below do not set it, while C++ code such as the array checks
// writes the field directly.
ScriptingString* ArgumentException_get_ParamName(System_ArgumentException* self)
{
    return self->m_paramName;
}

// The handle is a ScriptingType pointer carried as an integer. Zero gives a null type object
// instead of a read through null.
ScriptingObject* Type_GetTypeFromHandle(intptr_t handle)
{
    const ScriptingType* type = reinterpret_cast<const ScriptingType*>(handle);
    return type != nullptr ? scripting_class_get_type_object(type->klass) : nullptr;
}
} // namespace

// The null parent makes this the root, where walks along the parent chain stop.
VO2ROD_CLASS_BEGIN(System_Object, VO2ROD_CORLIB, "System", "Object", nullptr, kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_METHOD(".ctor", Object_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Finalize", Object_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("GetType", Object_GetType, "System.Type", "", kMethodAttrPublic);
    DescribeObjectMethods(builder);
VO2ROD_CLASS_END()

VO2ROD_DEFINE_CLASS_(System_ValueType, System_Object, VO2ROD_CORLIB, "System", "ValueType", VO2ROD_DEF(System_Object),
                     kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSerializable, 0u,
                     static_cast<uint32_t>(sizeof(System_Object)))
    DescribeValueTypeMethods(builder);
// ValueType describes no fields of its own, so the record borrows System_Object as its C++ type
// and size.
VO2ROD_CLASS_END()

VO2ROD_DEFINE_CLASS_(System_Enum, System_Object, VO2ROD_CORLIB, "System", "Enum", VO2ROD_DEF(System_ValueType),
                     kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSerializable, 0u,
                     static_cast<uint32_t>(sizeof(System_Object)))
    DescribeEnumMethods(builder);
VO2ROD_CLASS_END()

namespace
{
struct System_Void
{
    uint8_t unused;
};
} // namespace

VO2ROD_VALUETYPE_BEGIN(System_Void, VO2ROD_CORLIB, "System", "Void", kTypeAttrPublic)
    builder.PrimitiveKind(kTypeKindVoid);
// Void gets a kind but no m_value field and no primitive methods, which is why it does not go
// through VO2ROD_PRIMITIVE below.
VO2ROD_CLASS_END()

#define VO2ROD_PRIMITIVE(S, name, kind)                                        \
    VO2ROD_VALUETYPE_BEGIN(S, VO2ROD_CORLIB, "System", name, kTypeAttrPublic | kTypeAttrSerializable) \
        builder.PrimitiveKind(kind);                                           \
        VO2ROD_FIELD(m_value, "System." name, kFieldAttrPrivate);              \
        DescribePrimitiveMethods<S>(builder);                                  \
    VO2ROD_CLASS_END()

VO2ROD_PRIMITIVE(System_Boolean, "Boolean", kTypeKindBoolean)
VO2ROD_PRIMITIVE(System_Char, "Char", kTypeKindChar)
VO2ROD_PRIMITIVE(System_SByte, "SByte", kTypeKindI1)
VO2ROD_PRIMITIVE(System_Byte, "Byte", kTypeKindU1)
VO2ROD_PRIMITIVE(System_Int16, "Int16", kTypeKindI2)
VO2ROD_PRIMITIVE(System_UInt16, "UInt16", kTypeKindU2)
VO2ROD_PRIMITIVE(System_Int32, "Int32", kTypeKindI4)
VO2ROD_PRIMITIVE(System_UInt32, "UInt32", kTypeKindU4)
VO2ROD_PRIMITIVE(System_Int64, "Int64", kTypeKindI8)
VO2ROD_PRIMITIVE(System_UInt64, "UInt64", kTypeKindU8)
VO2ROD_PRIMITIVE(System_Single, "Single", kTypeKindR4)
VO2ROD_PRIMITIVE(System_Double, "Double", kTypeKindR8)
VO2ROD_PRIMITIVE(System_IntPtr, "IntPtr", kTypeKindI)
VO2ROD_PRIMITIVE(System_UIntPtr, "UIntPtr", kTypeKindU)

VO2ROD_DEFINE_CLASS_(System_String, ScriptingString, VO2ROD_CORLIB, "System", "String", VO2ROD_DEF(System_Object),
                     kTypeAttrPublic | kTypeAttrSealed | kTypeAttrSerializable, 0u,
                     static_cast<uint32_t>(sizeof(ScriptingString)))
    builder.Field("m_stringLength", "System.Int32", static_cast<uint32_t>(offsetof(ScriptingString, length)),
                  kFieldAttrPrivate);
    // Name and offset are given apart because the C++ member is called firstChar and the managed
    // field m_firstChar. The field marks the first UTF-16 unit of the text; the size in the record
    // is that of the fixed struct, not of a particular string.
    builder.Field("m_firstChar", "System.Char", static_cast<uint32_t>(offsetof(ScriptingString, firstChar)),
                  kFieldAttrPrivate);
    DescribeStringMethods(builder);
VO2ROD_CLASS_END()

VO2ROD_DEFINE_CLASS_(System_Array, ScriptingArray, VO2ROD_CORLIB, "System", "Array", VO2ROD_DEF(System_Object),
                     kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSerializable, 0u,
                     static_cast<uint32_t>(sizeof(ScriptingArray)))
    DescribeArrayMethods(builder);
VO2ROD_CLASS_END()

VO2ROD_DEFINE_CLASS_(System_Attribute, System_Object, VO2ROD_CORLIB, "System", "Attribute", VO2ROD_DEF(System_Object),
                     kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSerializable, 0u,
                     static_cast<uint32_t>(sizeof(System_Object)))
    DescribeAttributeMethods(builder);
VO2ROD_CLASS_END()

namespace
{
// Adds no data to the object; a marker attribute is told by its class alone.
struct System_SerializableAttribute
{
    System_Object base;
};
} // namespace

VO2ROD_CLASS_BEGIN(System_SerializableAttribute, VO2ROD_CORLIB, "System", "SerializableAttribute",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(System_Type, VO2ROD_CORLIB, "System", "Type", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSerializable)
    VO2ROD_METHOD("GetTypeFromHandle", Type_GetTypeFromHandle, "System.Type", "System.IntPtr",
                  kMethodAttrPublic | kMethodAttrStatic);
    // Type itself is abstract; RuntimeType below is the sealed class that carries the _impl value.
    DescribeTypeReflectionMethods(builder);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(System_RuntimeType, VO2ROD_CORLIB, "System", "RuntimeType", VO2ROD_DEF(System_Type),
                   kTypeAttrNotPublic | kTypeAttrSealed | kTypeAttrSerializable)
    VO2ROD_FIELD(_impl, "System.IntPtr", kFieldAttrPrivate);
// _impl is described as IntPtr, so to the runtime it is a plain number and not an object
// reference.
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(System_Exception, VO2ROD_CORLIB, "System", "Exception", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(_className, "System.String", kFieldAttrPrivate);
    // The field entries repeat the System_Exception struct by name and type text. Link fails when
    // a text names no existing class, so a misspelt type shows up when the registry links and not
    // at first use.
    VO2ROD_FIELD(_message, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(_innerException, "System.Exception", kFieldAttrPrivate);
    VO2ROD_FIELD(_stackTraceString, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(_source, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(_HResult, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", Exception_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    // Both constructors share the name .ctor and are told apart by their parameter text.
    VO2ROD_METHOD(".ctor", Exception_ctor_message, "System.Void", "System.String",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_Message", Exception_get_Message, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("get_StackTrace", Exception_get_StackTrace, "System.String", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("get_InnerException", Exception_get_InnerException, "System.Exception", "", kMethodAttrPublic);
    VO2ROD_METHOD("ToString", Exception_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

// Subclasses that add nothing but their name; each takes the message constructor.
#define VO2ROD_EXCEPTION_CLASS(S, ns, name, Parent)                                                       \
    VO2ROD_CLASS_BEGIN(S, VO2ROD_CORLIB, ns, name, VO2ROD_DEF(Parent), kTypeAttrPublic | kTypeAttrSerializable) \
        VO2ROD_METHOD(".ctor", Exception_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);  \
        VO2ROD_METHOD(".ctor", Exception_ctor_message, "System.Void", "System.String",                       \
                      kMethodAttrPublic | kMethodAttrSpecialName);                                            \
    VO2ROD_CLASS_END()

VO2ROD_EXCEPTION_CLASS(System_SystemException, "System", "SystemException", System_Exception)

VO2ROD_CLASS_BEGIN(System_ArgumentException, VO2ROD_CORLIB, "System", "ArgumentException",
                   VO2ROD_DEF(System_SystemException), kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(m_paramName, "System.String", kFieldAttrPrivate);
    // Written out instead of through VO2ROD_EXCEPTION_CLASS because this class adds a field. The
    // two shared functions are bound again for this record; the string is the message, not the
    // parameter name.
    VO2ROD_METHOD(".ctor", Exception_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD(".ctor", Exception_ctor_message, "System.Void", "System.String",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_ParamName", ArgumentException_get_ParamName, "System.String", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_EXCEPTION_CLASS(System_ArgumentNullException, "System", "ArgumentNullException", System_ArgumentException)
VO2ROD_EXCEPTION_CLASS(System_ArgumentOutOfRangeException, "System", "ArgumentOutOfRangeException",
                       System_ArgumentException)
VO2ROD_EXCEPTION_CLASS(System_NullReferenceException, "System", "NullReferenceException", System_SystemException)
VO2ROD_EXCEPTION_CLASS(System_IndexOutOfRangeException, "System", "IndexOutOfRangeException", System_SystemException)
VO2ROD_EXCEPTION_CLASS(System_InvalidOperationException, "System", "InvalidOperationException",
                       System_SystemException)
VO2ROD_EXCEPTION_CLASS(System_InvalidCastException, "System", "InvalidCastException", System_SystemException)
VO2ROD_EXCEPTION_CLASS(System_NotSupportedException, "System", "NotSupportedException", System_SystemException)
VO2ROD_EXCEPTION_CLASS(System_NotImplementedException, "System", "NotImplementedException", System_SystemException)
VO2ROD_EXCEPTION_CLASS(System_MemberAccessException, "System", "MemberAccessException", System_SystemException)
VO2ROD_EXCEPTION_CLASS(System_MissingMemberException, "System", "MissingMemberException",
                       System_MemberAccessException)
VO2ROD_EXCEPTION_CLASS(System_MissingMethodException, "System", "MissingMethodException",
                       System_MissingMemberException)
VO2ROD_EXCEPTION_CLASS(System_OutOfMemoryException, "System", "OutOfMemoryException", System_SystemException)
VO2ROD_EXCEPTION_CLASS(System_ArithmeticException, "System", "ArithmeticException", System_SystemException)
VO2ROD_EXCEPTION_CLASS(System_OverflowException, "System", "OverflowException", System_ArithmeticException)
VO2ROD_EXCEPTION_CLASS(System_DivideByZeroException, "System", "DivideByZeroException", System_ArithmeticException)
VO2ROD_EXCEPTION_CLASS(System_FormatException, "System", "FormatException", System_SystemException)
VO2ROD_EXCEPTION_CLASS(System_TypeInitializationException, "System", "TypeInitializationException",
                       System_SystemException)
VO2ROD_EXCEPTION_CLASS(System_ExecutionEngineException, "System", "ExecutionEngineException", System_SystemException)
VO2ROD_EXCEPTION_CLASS(System_ArrayTypeMismatchException, "System", "ArrayTypeMismatchException",
                       System_SystemException)
VO2ROD_EXCEPTION_CLASS(System_Collections_Generic_KeyNotFoundException, "System.Collections.Generic",
                       "KeyNotFoundException", System_SystemException)
VO2ROD_EXCEPTION_CLASS(System_Threading_SynchronizationLockException, "System.Threading",
                       "SynchronizationLockException", System_SystemException)
// The wrapper reflective invocation puts around what the invoked method threw (its inner exception).
VO2ROD_EXCEPTION_CLASS(System_Reflection_TargetInvocationException, "System.Reflection",
                       "TargetInvocationException", System_Exception)
// Raised by reflection look-ups that find more than one match.
VO2ROD_EXCEPTION_CLASS(System_Reflection_AmbiguousMatchException, "System.Reflection", "AmbiguousMatchException",
                       System_SystemException)
VO2ROD_EXCEPTION_CLASS(System_RankException, "System", "RankException", System_SystemException)
VO2ROD_EXCEPTION_CLASS(System_PlatformNotSupportedException, "System", "PlatformNotSupportedException",
                       System_NotSupportedException)

namespace
{
// The one-argument constructor names the disposed object, not the message.
void ObjectDisposedException_ctor_name(System_ObjectDisposedException* self, ScriptingString* objectName)
{
    self->m_objectName = objectName;
    // With the single argument taken as a name, the message is a fixed text. The two steps through
    // base lead to the struct that holds _message.
    self->base.base._message = scripting_string_new("Cannot access a disposed object.");
}

void ObjectDisposedException_ctor_name_message(System_ObjectDisposedException* self, ScriptingString* objectName,
                                               ScriptingString* message)
{
    self->m_objectName = objectName;
    // Stored as given: a null message makes the getter fall back to the made-up text.
    self->base.base._message = message;
}

ScriptingString* ObjectDisposedException_get_ObjectName(System_ObjectDisposedException* self)
{
    // Replaces a null name by an empty string, so a caller gets a string object in either case.
    return self->m_objectName != nullptr ? self->m_objectName : scripting_string_new("");
}
} // namespace

VO2ROD_CLASS_BEGIN(System_ObjectDisposedException, VO2ROD_CORLIB, "System", "ObjectDisposedException",
                   VO2ROD_DEF(System_InvalidOperationException), kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(m_objectName, "System.String", kFieldAttrPrivate);
    // Here a single string means the object name, unlike the single-string constructor of the
    // exceptions above. No parameterless constructor is bound. The parent is
    // InvalidOperationException, so handlers for that class catch this one too.
    VO2ROD_METHOD(".ctor", ObjectDisposedException_ctor_name, "System.Void", "System.String",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD(".ctor", ObjectDisposedException_ctor_name_message, "System.Void", "System.String,System.String",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_ObjectName", ObjectDisposedException_get_ObjectName, "System.String", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(System_Threading_Thread, VO2ROD_CORLIB, "System.Threading", "Thread", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(m_ThreadId, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Name, "System.String", kFieldAttrPrivate);
VO2ROD_CLASS_END()

namespace
{
System_MulticastDelegate* Delegate_Combine(System_MulticastDelegate* a, System_MulticastDelegate* b)
{
    return ManagedDelegate::Combine(a, b);
}

System_MulticastDelegate* Delegate_Remove(System_MulticastDelegate* source, System_MulticastDelegate* value)
{
    return ManagedDelegate::Remove(source, value);
}

bool Delegate_Equals(System_MulticastDelegate* self, ScriptingObject* other)
{
    // The class test must come before the cast below, since any object may be passed. It asks for
    // some delegate, not for the same delegate type; the rest of the comparison is left to
    // ManagedDelegate::Equals.
    if (other == nullptr || !other->klass->IsSubclassOf(VO2ROD_CLASS(System_MulticastDelegate)))
        return false;
    return ManagedDelegate::Equals(self, reinterpret_cast<System_MulticastDelegate*>(other));
}

// Equal delegates (same target and method) hash alike, so a handler made anew finds its dictionary entry.
int32_t Delegate_GetHashCode(System_MulticastDelegate* self)
{
    // A combined delegate hashes as its last member; equal lists end alike.
    const uintptr_t count = ManagedDelegate::GetInvocationCount(self);
    // The count must be at least 1, as count - 1 would wrap around to a huge index at 0.
    const System_Delegate* last = &ManagedDelegate::GetInvocationEntry(self, count - 1)->base;
    // A null target leaves the method value alone. The target enters by address, not by its own
    // hash code, so equal but separate target objects usually give different values, and the hash
    // holds only while the object stays where it is.
    const uintptr_t bits = static_cast<uintptr_t>(last->method) ^ reinterpret_cast<uintptr_t>(last->m_target);
    // Folds the upper half into the lower before cutting to 32 bits: 0x0000000500000003 gives 3 ^
    // 5 = 6. Without it, values that differ only in the upper half would hash alike. The shift
    // needs a 64-bit uintptr_t.
    return static_cast<int32_t>(bits ^ (bits >> 32));
}

ScriptingObject* Delegate_get_Target(System_Delegate* self)
{
    return self->m_target;
}
} // namespace

VO2ROD_CLASS_BEGIN(System_Delegate, VO2ROD_CORLIB, "System", "Delegate", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSerializable)
    VO2ROD_FIELD(method_ptr, "System.IntPtr", kFieldAttrPrivate);
    // Declared as an object and not as a number like its neighbours, so the record shows that it
    // refers to a managed object.
    VO2ROD_FIELD(m_target, "System.Object", kFieldAttrPrivate);
    VO2ROD_FIELD(method, "System.IntPtr", kFieldAttrPrivate);
    // The text says System.Delegate, while the C++ functions take System_MulticastDelegate, so the
    // objects passed must really have the multicast layout.
    VO2ROD_METHOD("Combine", Delegate_Combine, "System.Delegate", "System.Delegate,System.Delegate",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Remove", Delegate_Remove, "System.Delegate", "System.Delegate,System.Delegate",
                  kMethodAttrPublic | kMethodAttrStatic);
    // Equals and GetHashCode must stay a matching pair: a dictionary finds a handler by hash
    // first, so equal delegates need equal hashes.
    VO2ROD_METHOD("Equals", Delegate_Equals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", Delegate_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("get_Target", Delegate_get_Target, "System.Object", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(System_MulticastDelegate, VO2ROD_CORLIB, "System", "MulticastDelegate", VO2ROD_DEF(System_Delegate),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSerializable)
    VO2ROD_FIELD(delegates, "System.Delegate[]", kFieldAttrPrivate);
VO2ROD_CLASS_END()

namespace
{
// Passes on the timeout in milliseconds and the result unchanged; the other Monitor entries below
// bind ScriptingMonitor's functions directly.
bool Monitor_Wait(ScriptingObject* object, int32_t millisecondsTimeout)
{
    return ScriptingMonitor::Wait(object, millisecondsTimeout);
}

// Compares references, not contents. If the slot holds A, comparand A and value B store B and
// return A; if it holds C, the slot stays and C is returned. The caller knows the exchange
// happened when the result is its own comparand.
ScriptingObject* Interlocked_CompareExchange(ScriptingObject** location, ScriptingObject* value,
                                             ScriptingObject* comparand)
{
    if (location == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    // On a mismatch the builtin writes the value found into comparand; on a match comparand
    // already equals it. The false asks for the strong form, which does not fail without a real
    // mismatch, so no retry loop is needed.
    __atomic_compare_exchange_n(location, &comparand, value, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand; // the value found, whether or not it was replaced
}
} // namespace

// Abstract and sealed together mark a static class: it can be neither instantiated nor derived
// from, so the bare System_Object layout is enough.
VO2ROD_DEFINE_CLASS_(System_Threading_Monitor, System_Object, VO2ROD_CORLIB, "System.Threading", "Monitor",
                     VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed, 0u,
                     static_cast<uint32_t>(sizeof(System_Object)))
    VO2ROD_METHOD("Enter", ScriptingMonitor::Enter, "System.Void", "System.Object", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Exit", ScriptingMonitor::Exit, "System.Void", "System.Object", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Wait", Monitor_Wait, "System.Boolean", "System.Object,System.Int32",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Pulse", ScriptingMonitor::Pulse, "System.Void", "System.Object", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("PulseAll", ScriptingMonitor::PulseAll, "System.Void", "System.Object",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

VO2ROD_DEFINE_CLASS_(System_Threading_Interlocked, System_Object, VO2ROD_CORLIB, "System.Threading", "Interlocked",
                     VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed, 0u,
                     static_cast<uint32_t>(sizeof(System_Object)))
    VO2ROD_METHOD("CompareExchange", Interlocked_CompareExchange, "System.Object",
                  "System.Object&,System.Object,System.Object", kMethodAttrPublic | kMethodAttrStatic);
// The & in the first parameter's text marks it as by reference, which is why the C++ function
// receives the address of the slot.
VO2ROD_CLASS_END()

// The library's records in other files: naming them here links those files into every binary that
// has the runtime, so that each image's class list (and the metadata checksum) does not depend on
// which classes a binary happens to call.
VO2ROD_DECLARE_CLASS(System_Text_StringBuilder);
// Declarations alone create no reference to the other files; the table below takes the addresses
// and so pulls them in.
VO2ROD_DECLARE_CLASS(System_AttributeUsageAttribute);
VO2ROD_DECLARE_CLASS(System_Collections_Generic_List_1);
VO2ROD_DECLARE_CLASS(System_Collections_Generic_Dictionary_2);
VO2ROD_DECLARE_CLASS(System_Threading_SynchronizationContext);
VO2ROD_DECLARE_CLASS(System_Action);
VO2ROD_DECLARE_CLASS(System_Guid);
VO2ROD_DECLARE_CLASS(System_DateTime);
VO2ROD_DECLARE_CLASS(System_DateTimeKind);
VO2ROD_DECLARE_CLASS(System_Collections_ArrayList);
VO2ROD_DECLARE_CLASS(System_Collections_Hashtable);
VO2ROD_DECLARE_CLASS(System_Collections_Stack);
VO2ROD_DECLARE_CLASS(System_Decimal);
VO2ROD_DECLARE_CLASS(System_IO_MemoryStream);
VO2ROD_DECLARE_CLASS(System_Text_Encoding);
VO2ROD_DECLARE_CLASS(System_Text_RegularExpressions_Regex);
VO2ROD_DECLARE_CLASS(System_Uri);
// Nothing here reads the table, so the used attribute keeps the compiler from dropping it together
// with its references. A new library record in a file of its own needs an entry here, and a
// declaration above unless an included header already has one, as for System_Math.
__attribute__((used)) static const ScriptingClassDefinition* const s_LibraryClasses[] = {
    VO2ROD_DEF(System_Math),
    VO2ROD_DEF(System_Convert),
    VO2ROD_DEF(System_Text_StringBuilder),
    VO2ROD_DEF(System_AttributeUsageAttribute),
    VO2ROD_DEF(System_Collections_Generic_List_1),
    VO2ROD_DEF(System_Collections_Generic_Dictionary_2),
    VO2ROD_DEF(System_IDisposable),
    VO2ROD_DEF(System_Collections_IEnumerator),
    VO2ROD_DEF(System_Collections_IEnumerable),
    VO2ROD_DEF(System_Threading_SynchronizationContext),
    VO2ROD_DEF(System_Action),
    VO2ROD_DEF(System_Guid),
    VO2ROD_DEF(System_DateTime),
    VO2ROD_DEF(System_DateTimeKind),
    VO2ROD_DEF(System_Collections_ArrayList),
    VO2ROD_DEF(System_Collections_Hashtable),
    VO2ROD_DEF(System_Collections_Stack),
    VO2ROD_DEF(System_Decimal),
    VO2ROD_DEF(System_IO_MemoryStream),
    VO2ROD_DEF(System_Text_Encoding),
    VO2ROD_DEF(System_Text_RegularExpressions_Regex),
    VO2ROD_DEF(System_Uri),
};
