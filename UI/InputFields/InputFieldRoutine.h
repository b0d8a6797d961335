#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

struct VuruzEngine_UI_InputField;

// The routines the field runs on the engine's scheduler (caret blink, drag scroll) are enumerators
// that begin with these members, in this order; they share the enumerator members below.
#define INPUT_FIELD_ROUTINE_HEAD                                                                                       \
    ScriptingObject header;                                                                                            \
    int32_t m_State; /* 0 before the first step, 1 while running, -1 finished */                                      \
    ScriptingObject* m_Current;                                                                                        \
    VuruzEngine_UI_InputField* m_Field

struct InputFieldRoutineHead
{
    INPUT_FIELD_ROUTINE_HEAD;
};

ScriptingObject* InputFieldRoutine_get_Current(InputFieldRoutineHead* self);
// Raises NotSupportedException, as compiled enumerators do.
void InputFieldRoutine_Reset(InputFieldRoutineHead* self);
void InputFieldRoutine_Dispose(InputFieldRoutineHead* self);

// Inside a routine's class record: its enumerator interfaces, the head fields and the shared members;
// the routine adds its own fields and MoveNext.
#define INPUT_FIELD_ROUTINE_RECORD()                                                                                   \
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_InputField));                                                      \
    builder.Interface("System.Collections.IEnumerator");                                                               \
    builder.Interface("System.IDisposable");                                                                           \
    VO2ROD_FIELD(m_State, "System.Int32", kFieldAttrPrivate);                                                          \
    VO2ROD_FIELD(m_Current, "System.Object", kFieldAttrPrivate);                                                       \
    VO2ROD_FIELD(m_Field, "VuruzEngine.UI.InputField", kFieldAttrPublic);                                              \
    VO2ROD_METHOD("get_Current", InputFieldRoutine_get_Current, "System.Object", "",                                   \
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);                                    \
    VO2ROD_METHOD("Reset", InputFieldRoutine_Reset, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);        \
    VO2ROD_METHOD("Dispose", InputFieldRoutine_Dispose, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual)
