#pragma once
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"

class GameObject;

// The managed runtime as the player starts it, for benchmarks of managed classes: every compiled-in
// image, the object model with its classes, the engine's internal calls and a scripting manager over
// the facade and the core module. Quiet while it starts; runs once. Null when it started, else the
// step that failed. An extra image (a benchmark's own scripts) joins the scripting manager's
// assemblies; the first call's choice holds.
const char* StartManagedBenchmarkRuntime(const char* extraImage = nullptr);
// Several extra images, in that order.
const char* StartManagedBenchmarkRuntime(const std::vector<const char*>& extraImages);
// An enabled, awake script component of the managed class on the object; its managed instance, or
// null when the component could not be made.
ScriptingObjectPtr AddBenchmarkScript(GameObject& gameObject, ScriptingClassPtr klass);
