#pragma once
#include <cstdint>
#include "Runtime/Math/Vector3.h"

class Camera;

// The scene parts the benchmarks over the game's touch scripts share: the 2D physics module with its
// settings (gravity off when asked), an orthographic main camera at z = -10 looking down +z, and the
// one finger's touch, committed at once.
void StartBenchmarkPhysics2D(bool gravity);
// Playing, the engine messages, 2D physics without gravity, and the input and time managers the
// touch and timer scripts read, with the touch sounds silenced.
void StartBenchmarkGameFrame();
Camera* MakeBenchmarkMainCamera();
void PressBenchmarkFinger(int32_t phase, const Vector3f& screen);
