/*
 * Holds one list of attribute classes and expands it into the structs and class declarations that
 * native code refers to. The list is a macro that takes another macro, X, and applies it to each
 * row, so the struct made here and the class definition made in the source file come from the same
 * row and cannot drift apart. To add an attribute, add one row; a row needs a trailing backslash
 * unless it is the last. CONTAINER_SAFETY_ATTRIBUTES stays defined after this header because the
 * source file expands it again.
 */
#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// The marks that native containers and job structs carry for the job system's safety checks. They
// hold nothing; the engine finds them by name and reads only their presence.
// X(struct token, namespace, name, the targets it may be put on)
#define CONTAINER_SAFETY_ATTRIBUTES(X)                                                                           \
    X(Vuruz_Collections_DeallocateOnJobCompletionAttribute, "Vuruz.Collections", "DeallocateOnJobCompletionAttribute", \
      kAttributeTargetsField)                                                                                    \
    X(Vuruz_Collections_NativeDisableParallelForRestrictionAttribute, "Vuruz.Collections",                       \
      "NativeDisableParallelForRestrictionAttribute", kAttributeTargetsField)                                    \
    X(Vuruz_Collections_NativeFixedLengthAttribute, "Vuruz.Collections", "NativeFixedLengthAttribute",           \
      kAttributeTargetsField)                                                                                    \
    X(Vuruz_Collections_NativeMatchesParallelForLengthAttribute, "Vuruz.Collections",                            \
      "NativeMatchesParallelForLengthAttribute", kAttributeTargetsField)                                         \
    X(Vuruz_Collections_ReadOnlyAttribute, "Vuruz.Collections", "ReadOnlyAttribute", kAttributeTargetsField)     \
    X(Vuruz_Collections_WriteOnlyAttribute, "Vuruz.Collections", "WriteOnlyAttribute", kAttributeTargetsField)   \
    X(Vuruz_Collections_LowLevel_Unsafe_NativeContainerAttribute, "Vuruz.Collections.LowLevel.Unsafe",           \
      "NativeContainerAttribute", kAttributeTargetsStruct)                                                       \
    X(Vuruz_Collections_LowLevel_Unsafe_NativeContainerIsAtomicWriteOnlyAttribute,                               \
      "Vuruz.Collections.LowLevel.Unsafe", "NativeContainerIsAtomicWriteOnlyAttribute", kAttributeTargetsStruct) \
    X(Vuruz_Collections_LowLevel_Unsafe_NativeContainerIsReadOnlyAttribute, "Vuruz.Collections.LowLevel.Unsafe", \
      "NativeContainerIsReadOnlyAttribute", kAttributeTargetsStruct)                                             \
    X(Vuruz_Collections_LowLevel_Unsafe_NativeContainerNeedsThreadIndexAttribute,                                \
      "Vuruz.Collections.LowLevel.Unsafe", "NativeContainerNeedsThreadIndexAttribute", kAttributeTargetsStruct)  \
    X(Vuruz_Collections_LowLevel_Unsafe_NativeContainerSupportsDeallocateOnJobCompletionAttribute,               \
      "Vuruz.Collections.LowLevel.Unsafe", "NativeContainerSupportsDeallocateOnJobCompletionAttribute",          \
      kAttributeTargetsStruct)                                                                                   \
    X(Vuruz_Collections_LowLevel_Unsafe_NativeContainerSupportsDeferredConvertListToArray,                       \
      "Vuruz.Collections.LowLevel.Unsafe", "NativeContainerSupportsDeferredConvertListToArray",                  \
      kAttributeTargetsStruct)                                                                                   \
    X(Vuruz_Collections_LowLevel_Unsafe_NativeContainerSupportsMinMaxWriteRestrictionAttribute,                  \
      "Vuruz.Collections.LowLevel.Unsafe", "NativeContainerSupportsMinMaxWriteRestrictionAttribute",             \
      kAttributeTargetsStruct)                                                                                   \
    X(Vuruz_Collections_LowLevel_Unsafe_NativeDisableContainerSafetyRestrictionAttribute,                        \
      "Vuruz.Collections.LowLevel.Unsafe", "NativeDisableContainerSafetyRestrictionAttribute",                   \
      kAttributeTargetsField)                                                                                    \
    X(Vuruz_Collections_LowLevel_Unsafe_NativeDisableUnsafePtrRestrictionAttribute,                              \
      "Vuruz.Collections.LowLevel.Unsafe", "NativeDisableUnsafePtrRestrictionAttribute", kAttributeTargetsField) \
    X(Vuruz_Collections_LowLevel_Unsafe_NativeSetClassTypeToNullOnScheduleAttribute,                             \
      "Vuruz.Collections.LowLevel.Unsafe", "NativeSetClassTypeToNullOnScheduleAttribute", kAttributeTargetsField) \
    X(Vuruz_Collections_LowLevel_Unsafe_NativeSetThreadIndexAttribute, "Vuruz.Collections.LowLevel.Unsafe",      \
      "NativeSetThreadIndexAttribute", kAttributeTargetsField)

// Turns one row into a struct and its class declaration. Only the token S is used here; the
// namespace, name and targets matter to the expansion in the source file, but the parameters must
// still be listed because each row passes four arguments. The struct has just the object base and
// no fields of its own, as the attributes carry no data. The managed base class, System_Attribute,
// is not visible in this layout; it is given where the class is defined.
#define CONTAINER_SAFETY_ATTRIBUTE_STRUCT(S, namespaze, name, targets)                                           \
    struct S                                                                                                     \
    {                                                                                                            \
        System_Object base;                                                                                      \
    };                                                                                                           \
    VO2ROD_DECLARE_CLASS(S);
// The rows have no separator between them, so the macro passed in must end its own declarations,
// as the semicolons above do. The first row, for example, becomes struct
// Vuruz_Collections_DeallocateOnJobCompletionAttribute followed by its VO2ROD_DECLARE_CLASS. The
// helper macro is undefined right afterwards to keep its name out of the files that include this
// header.
CONTAINER_SAFETY_ATTRIBUTES(CONTAINER_SAFETY_ATTRIBUTE_STRUCT)
#undef CONTAINER_SAFETY_ATTRIBUTE_STRUCT
