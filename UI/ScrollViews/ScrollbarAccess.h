#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

struct VuruzEngine_Events_VuruzEventBase;

// What the scroll view uses of a scrollbar: its value, size and value-changed event, reached by
// member name on the scrollbar's class so that any class with the scrollbar's members serves.
float ScrollbarAccess_GetValue(ScriptingObject* scrollbar);
// Through the scrollbar's setter, which raises its value-changed event.
void ScrollbarAccess_SetValue(ScriptingObject* scrollbar, float value);
void ScrollbarAccess_SetSize(ScriptingObject* scrollbar, float value);
// The listener calls method (one float argument) on target.
void ScrollbarAccess_AddValueListener(ScriptingObject* scrollbar, ScriptingObject* target, const char* method);
void ScrollbarAccess_RemoveValueListener(ScriptingObject* scrollbar, ScriptingObject* target, const char* method);
