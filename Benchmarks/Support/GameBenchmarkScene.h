#pragma once
#include <cstdint>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class GameObject;
struct VuruzEngine_Transform;

// The scene parts the benchmarks over the game's touch scripts share: the 2D physics module with its
// settings (gravity off when asked), an orthographic main camera at z = -10 looking down +z, and the
// one finger's touch, committed at once.
void StartBenchmarkPhysics2D(bool gravity);
// Playing, the engine messages, 2D physics (without gravity unless asked), and the input and time
// managers the touch and timer scripts read, with the touch sounds silenced.
void StartBenchmarkGameFrame(bool gravity = false);
Camera* MakeBenchmarkMainCamera();
void PressBenchmarkFinger(int32_t phase, const Vector3f& screen);
// The frame clock advances 1/60 s a call, whatever the machine's speed, and the time manager reads it.
void StepBenchmarkFrameClock();
// Boxes in a grid, each drifting down slowly: the bodies of a level scene's own frame.
void AddBenchmarkDriftingBodies(int count);
VuruzEngine_Transform* BenchmarkManagedTransform(GameObject& gameObject);
// A managed array of the class's objects.
ScriptingArray* BenchmarkObjectArray(ScriptingClassPtr klass, const std::vector<void*>& objects);
