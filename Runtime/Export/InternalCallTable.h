#pragma once

// Registers every internal call of the list (InternalCallList.inc), class by class, through one
// registration stub per call. Calls whose subsystem is not in this build are registered as stubs that
// raise System.NotImplementedException, so managed code finds every name.
void RegisterInternalCallTable();
// Makes RegisterAllInternalCalls (run by StartScriptingRuntime) register this table. Programs that
// link the bindings call it before the scripting runtime starts.
void InstallInternalCallTable();
