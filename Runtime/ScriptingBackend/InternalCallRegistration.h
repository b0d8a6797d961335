#pragma once

// Internal calls: managed methods without body whose native implementation the runtime finds by
// name, "Namespace.Class::Method" without parameter list. All are registered once, on the main
// thread, before the runtime starts.

typedef void (*InternalCallObserver)(const char* name, const void* function);

// Shows the pair to every observer, first added first, then enters it into the runtime's map; a
// name registered twice resolves to the last function.
void scripting_add_internal_call(const char* name, const void* function);
// Sees the registrations made after it is added.
void AddInternalCallObserver(InternalCallObserver observer);
// Runs the installed table of the engine's internal calls (each through scripting_add_internal_call);
// nothing when the program has no bindings. StartScriptingRuntime calls it first.
void RegisterAllInternalCalls();
// The bindings, which sit above the scripting host, install their table here before start-up.
void SetInternalCallTable(void (*registerTable)());
