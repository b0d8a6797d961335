#pragma once
#include <cstdint>
#include <string>
#include <vector>

class MonoManager;

// The managed runtime of a test program. It starts once per process and loads exactly the images its
// metadata file lists, so the file lists every image compiled into the program: the core module,
// the facade and whatever test images the program's files register. Also sets up the object model
// (native classes, manager context) once. Call from inside tests; false with the reason printed.
bool EnsureScriptingTestRuntime();
// How many times the object model was built: a fixture whose set-up belongs to one build runs it
// again after another fixture took the object unit down.
int ScriptingTestObjectModelBuilds();
// The folder given to the runtime as its configuration and data folder; empty before start-up.
const std::string& GetScriptingTestDataFolder();

// A fresh MonoManager in the manager slot with these assembly names and type entries, after its
// AfterLoad (the class tables are rebuilt there). A manager made before is destroyed first.
MonoManager* CreateTestMonoManager(const std::vector<std::string>& assemblyNames,
                                   const std::vector<int32_t>& assemblyTypes);
// Destroys the current test manager (its clean-up runs); nothing when there is none.
void DestroyTestMonoManager();

// The usual list: the facade first, then the core module marked for the facade's fall-back search.
MonoManager* CreateDefaultTestMonoManager();
