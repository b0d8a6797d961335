#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

struct Typeset_TYP_InputField;

// The field's coroutines (caret blink, drag outside the viewport) are enumerators that begin with
// these members, in this order.
#define TYP_INPUT_FIELD_ROUTINE_HEAD                                                                                   \
    ScriptingObject header;                                                                                            \
    int32_t m_State; /* 0 before the first step, 1 while running, -1 finished */                                      \
    ScriptingObject* m_Current;                                                                                        \
    Typeset_TYP_InputField* m_Field

struct TYP_InputFieldRoutineHead
{
    TYP_INPUT_FIELD_ROUTINE_HEAD;
};

ScriptingObject* TYP_InputFieldRoutine_get_Current(TYP_InputFieldRoutineHead* self);
// Raises NotSupportedException, as compiled enumerators do.
void TYP_InputFieldRoutine_Reset(TYP_InputFieldRoutineHead* self);
void TYP_InputFieldRoutine_Dispose(TYP_InputFieldRoutineHead* self);

// Inside a routine's class record: the enumerator interfaces, the head's fields and shared members.
#define TYP_INPUT_FIELD_ROUTINE_RECORD()                                                                               \
    builder.DeclaringType(VO2ROD_DEF(Typeset_TYP_InputField));                                                         \
    builder.Interface("System.Collections.IEnumerator");                                                               \
    builder.Interface("System.IDisposable");                                                                           \
    VO2ROD_FIELD(m_State, "System.Int32", kFieldAttrPrivate);                                                          \
    VO2ROD_FIELD(m_Current, "System.Object", kFieldAttrPrivate);                                                       \
    VO2ROD_FIELD(m_Field, "Typeset.TYP_InputField", kFieldAttrPublic);                                                 \
    VO2ROD_METHOD("get_Current", TYP_InputFieldRoutine_get_Current, "System.Object", "",                               \
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);                                    \
    VO2ROD_METHOD("Reset", TYP_InputFieldRoutine_Reset, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);    \
    VO2ROD_METHOD("Dispose", TYP_InputFieldRoutine_Dispose, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual)
