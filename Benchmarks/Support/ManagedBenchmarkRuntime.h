#pragma once
#include <initializer_list>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"

class GameObject;

// The managed runtime as the player starts it, for benchmarks of managed classes: every compiled-in
// image, the object model with its classes, the engine's internal calls and a scripting manager over
// the facade and the core module. Quiet while it starts; runs once. Null when it started, else the
// step that failed. An extra image (a benchmark's own scripts) joins the scripting manager's
// assemblies. The runtime starts once per program, with the extra images that all its files declare
// (ManagedBenchmarkImages); asking for one that none declared fails. The first call from a file
// (caller, the calling file by default) destroys the game objects that the files before it left and
// stops playing, so that its scene starts empty, as in its own program.
const char* StartManagedBenchmarkRuntime(const char* extraImage = nullptr, const char* caller = __builtin_FILE());
// Several extra images, in that order.
const char* StartManagedBenchmarkRuntime(const std::vector<const char*>& extraImages,
                                         const char* caller = __builtin_FILE());
// An enabled, awake script component of the managed class on the object; its managed instance, or
// null when the component could not be made.
ScriptingObjectPtr AddBenchmarkScript(GameObject& gameObject, ScriptingClassPtr klass);

// The extra images a file's benchmarks ask for, declared at namespace scope, so that whichever file of
// the program starts the runtime first starts it with them:
//   const ManagedBenchmarkImages kImages{"VuruzEngine.UI.dll"};
struct ManagedBenchmarkImages
{
    ManagedBenchmarkImages(std::initializer_list<const char*> images);
};
