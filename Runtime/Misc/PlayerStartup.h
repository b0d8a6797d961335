#pragma once
#include <cstdint>

class AsyncOperation;

// The engine side of the application's life, called by the shell on the main thread: the runtime's
// one-time set-up, engine start-up in two halves (the shell creates the graphics device between
// them), the first scene, and the ordered shutdown. Every start-up failure prints one console line
// and returns false; the shell then exits with status 1. Nothing is undone after a failure.

// Once per process; later calls return at once.
void RuntimeInitialize();
// Reverse of RuntimeInitialize; nothing when the runtime was not initialised.
void RuntimeCleanup();

// The managed runtime, started early at launch before any engine data is read (StartScriptingRuntime
// registers every internal call of the table the program installed, InstallInternalCallTable, first).
// False when the runtime could not start.
bool PlayerStartScriptingRuntime(const char* configurationFolder, const char* dataFolder, int argc,
                                 const char* const argv[]);

bool PlayerInitEngineNoGraphics(const char* dataPath, const char* appPath);
bool PlayerInitEngineGraphics();
// Before the shell exits after a failed start-up: the job workers read what the exit handlers free
// (the boot configuration), so they are joined first. Safe at any point of start-up.
void StopWorkersAfterFailedStartup();
// True loads the first scene asynchronously and gives the operation with one reference that the
// caller releases; null for a synchronous load, or when XR or a missing scene manager loads nothing.
AsyncOperation* LoadFirstSceneIfAllowed(bool async);
// True when the player shuts down; false when the managed handlers cancelled a quit that was not
// forced (the player then keeps running with pause state 0).
bool PlayerCleanup(bool force);
void NotifyLowMemory();

// The inner steps of the entry points above.
bool InitializeEngine();
bool InitializeEngineGraphics();
void CleanupEngine();
// True when the quit goes ahead.
bool RequestPlayerQuit(bool force);
void UnloadAllObjectsAtShutdown();

// The process-wide flags of start-up.
bool IsRuntimeInitialized();
bool IsEngineGraphicsInitialized();
