#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedObjects.h"

// The core library's classes that the runtime itself relies on. Field names are the managed names.

struct System_Object
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(System_Object);
VO2ROD_DECLARE_CLASS(System_ValueType);
VO2ROD_DECLARE_CLASS(System_Enum);
VO2ROD_DECLARE_CLASS(System_Void);
VO2ROD_DECLARE_CLASS(System_String);
VO2ROD_DECLARE_CLASS(System_Array);
VO2ROD_DECLARE_CLASS(System_Attribute);

// Primitives: the value is the struct; boxing puts it right after the header.
struct System_Boolean { bool m_value; };
struct System_Char { uint16_t m_value; };
struct System_SByte { int8_t m_value; };
struct System_Byte { uint8_t m_value; };
struct System_Int16 { int16_t m_value; };
struct System_UInt16 { uint16_t m_value; };
struct System_Int32 { int32_t m_value; };
struct System_UInt32 { uint32_t m_value; };
struct System_Int64 { int64_t m_value; };
struct System_UInt64 { uint64_t m_value; };
struct System_Single { float m_value; };
struct System_Double { double m_value; };
struct System_IntPtr { intptr_t m_value; };
struct System_UIntPtr { uintptr_t m_value; };
VO2ROD_DECLARE_CLASS(System_Boolean);
VO2ROD_DECLARE_CLASS(System_Char);
VO2ROD_DECLARE_CLASS(System_SByte);
VO2ROD_DECLARE_CLASS(System_Byte);
VO2ROD_DECLARE_CLASS(System_Int16);
VO2ROD_DECLARE_CLASS(System_UInt16);
VO2ROD_DECLARE_CLASS(System_Int32);
VO2ROD_DECLARE_CLASS(System_UInt32);
VO2ROD_DECLARE_CLASS(System_Int64);
VO2ROD_DECLARE_CLASS(System_UInt64);
VO2ROD_DECLARE_CLASS(System_Single);
VO2ROD_DECLARE_CLASS(System_Double);
VO2ROD_DECLARE_CLASS(System_IntPtr);
VO2ROD_DECLARE_CLASS(System_UIntPtr);

struct System_Type
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(System_Type);

// The concrete System.Type: one per class, made by the runtime and never collected.
struct System_RuntimeType
{
    System_Type base;
    intptr_t _impl; // the ScriptingType it stands for
};
VO2ROD_DECLARE_CLASS(System_RuntimeType);

struct System_Exception
{
    ScriptingObject header;
    ScriptingString* _className;
    ScriptingString* _message;
    System_Exception* _innerException;
    ScriptingString* _stackTraceString;
    ScriptingString* _source;
    int32_t _HResult;
};
VO2ROD_DECLARE_CLASS(System_Exception);

struct System_ArgumentException
{
    System_Exception base;
    ScriptingString* m_paramName;
};

// Exceptions that add no fields share the base layout.
#define VO2ROD_EXCEPTION_STRUCT(S, Base) \
    struct S                              \
    {                                     \
        Base base;                        \
    };                                    \
    VO2ROD_DECLARE_CLASS(S)

VO2ROD_EXCEPTION_STRUCT(System_SystemException, System_Exception);
VO2ROD_DECLARE_CLASS(System_ArgumentException);
VO2ROD_EXCEPTION_STRUCT(System_ArgumentNullException, System_ArgumentException);
VO2ROD_EXCEPTION_STRUCT(System_ArgumentOutOfRangeException, System_ArgumentException);
VO2ROD_EXCEPTION_STRUCT(System_NullReferenceException, System_Exception);
VO2ROD_EXCEPTION_STRUCT(System_IndexOutOfRangeException, System_Exception);
VO2ROD_EXCEPTION_STRUCT(System_InvalidOperationException, System_Exception);
VO2ROD_EXCEPTION_STRUCT(System_InvalidCastException, System_Exception);
VO2ROD_EXCEPTION_STRUCT(System_NotSupportedException, System_Exception);
VO2ROD_EXCEPTION_STRUCT(System_NotImplementedException, System_Exception);
VO2ROD_EXCEPTION_STRUCT(System_MemberAccessException, System_Exception);
VO2ROD_EXCEPTION_STRUCT(System_Reflection_TargetInvocationException, System_Exception);
VO2ROD_EXCEPTION_STRUCT(System_Reflection_AmbiguousMatchException, System_SystemException);
VO2ROD_EXCEPTION_STRUCT(System_MissingMemberException, System_MemberAccessException);
VO2ROD_EXCEPTION_STRUCT(System_MissingMethodException, System_MissingMemberException);
VO2ROD_EXCEPTION_STRUCT(System_OutOfMemoryException, System_Exception);
VO2ROD_EXCEPTION_STRUCT(System_ArithmeticException, System_Exception);
VO2ROD_EXCEPTION_STRUCT(System_OverflowException, System_ArithmeticException);
VO2ROD_EXCEPTION_STRUCT(System_DivideByZeroException, System_ArithmeticException);
VO2ROD_EXCEPTION_STRUCT(System_FormatException, System_Exception);
VO2ROD_EXCEPTION_STRUCT(System_TypeInitializationException, System_Exception);
VO2ROD_EXCEPTION_STRUCT(System_ExecutionEngineException, System_Exception);
VO2ROD_EXCEPTION_STRUCT(System_ArrayTypeMismatchException, System_Exception);
VO2ROD_EXCEPTION_STRUCT(System_Collections_Generic_KeyNotFoundException, System_Exception);
VO2ROD_EXCEPTION_STRUCT(System_Threading_SynchronizationLockException, System_Exception);

// The managed object of an attached thread.
struct System_Threading_Thread
{
    ScriptingObject header;
    intptr_t m_ThreadId;
    ScriptingString* m_Name;
};
VO2ROD_DECLARE_CLASS(System_Threading_Thread);

// A delegate: the method and, for closed instance methods, its target. A null target on an instance
// method makes an open-instance delegate, whose first argument is the receiver.
struct System_Delegate
{
    ScriptingObject header;
    intptr_t method_ptr; // the method's native function
    ScriptingObject* m_target;
    intptr_t method; // the ScriptingMethod
};
VO2ROD_DECLARE_CLASS(System_Delegate);

// Delegate classes derive from this. A combined delegate holds its invocation list, oldest first;
// a single one holds null and is its own list.
struct System_MulticastDelegate
{
    System_Delegate base;
    ScriptingArray* delegates;
};
VO2ROD_DECLARE_CLASS(System_MulticastDelegate);

// Static classes: no instances, only methods.
VO2ROD_DECLARE_CLASS(System_Threading_Monitor);
VO2ROD_DECLARE_CLASS(System_Threading_Interlocked);

// Exceptions the class library raises beside the ones above.
struct System_ObjectDisposedException
{
    System_InvalidOperationException base;
    ScriptingString* m_objectName;
};
VO2ROD_DECLARE_CLASS(System_ObjectDisposedException);
VO2ROD_EXCEPTION_STRUCT(System_RankException, System_Exception);
VO2ROD_EXCEPTION_STRUCT(System_PlatformNotSupportedException, System_NotSupportedException);

// Interfaces of the class library.
VO2ROD_DECLARE_CLASS(System_IDisposable);
VO2ROD_DECLARE_CLASS(System_Collections_IEnumerator);
VO2ROD_DECLARE_CLASS(System_Collections_IEnumerable);

// Static classes of the class library.
VO2ROD_DECLARE_CLASS(System_Math);
VO2ROD_DECLARE_CLASS(System_Convert);
