#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// The game's wait-then-act coroutines share one shape: the first step yields a wait of `delay`
// seconds of scaled game time, the second does the routine's one thing and ends it. Each routine's
// struct starts with this one, then holds what it acts on.
struct GameRoutine
{
    ScriptingObject header;
    int32_t state;
    ScriptingObject* current;
    float delay;
};

enum GameRoutineStep
{
    kGameRoutineWait,
    kGameRoutineAct,
    kGameRoutineDone,
};

// A new routine of the class, ready for its first step; the caller fills in what it acts on.
GameRoutine* GameRoutine_New(ScriptingClass* klass, float delay);
// A wait of the seconds of scaled game time, for a routine's current step.
ScriptingObject* GameRoutine_WaitFor(float seconds);
// Moves the state on and says what this step is.
GameRoutineStep GameRoutine_Next(GameRoutine* self);
// The enumerator interfaces and the members every routine has; the class adds its MoveNext.
void DescribeGameRoutine(ClassBuilder& builder);
