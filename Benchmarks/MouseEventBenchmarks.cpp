// The managed per-frame mouse dispatch over 4 cameras (hit tests, the hover messages, against engine
// calls that answer at once) against the same ray casts called directly through their bindings: what
// the dispatcher costs beyond the casts it has to make. "allocs" counts managed allocations per frame.
#include <benchmark/benchmark.h>
#include <atomic>
#include <cstdarg>
#include <limits>
#include <memory>
#include "Platform/VO2ROD/GarbageCollector.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "Tests/VuruzEngine/CoreModule/MouseEventTestWorld.h"
#include "VuruzEngine/CoreModule/SendMouseEvents.h"

namespace
{
constexpr int kCameras = 4;

bool DropOutput(LogType, const char*, va_list)
{
    return false;
}

// The world's answers in the bindings' slots, as a test keeps them for its life.
struct MouseEventFakes
{
#define MOUSE_EVENT_SLOT(binding, function) \
    ScopedInternalCallSlot<Binding::binding> binding{&MouseEventTestWorld::function};
    MOUSE_EVENT_TEST_FAKES(MOUSE_EVENT_SLOT)
#undef MOUSE_EVENT_SLOT
};
std::unique_ptr<MouseEventFakes> s_Fakes;

// For each run: the files after this one get the engine's calls back in the slots.
void InstallFakes(const benchmark::State&)
{
    s_Fakes = std::make_unique<MouseEventFakes>();
}

void RemoveFakes(const benchmark::State&)
{
    s_Fakes.reset();
}

// The runtime and a world of 4 cameras, each hitting one object in 3D and one in 2D; once per program.
MouseEventTestWorld* World()
{
    static MouseEventTestWorld* world = []() -> MouseEventTestWorld*
    {
        SetPrintHook(&DropOutput);
        InstallInternalCallTable();
        const bool ready = EnsureScriptingTestRuntime();
        SetPrintHook(nullptr);
        if (!ready)
            return nullptr;
        auto* made = new MouseEventTestWorld();
        made->SetRecording(false);
        for (int i = 0; i < kCameras; ++i)
            made->AddCamera(nullptr, made->NewObject("Solid"), made->NewObject("Sprite"));
        return made;
    }();
    return world;
}

void BM_MouseDispatchManaged(benchmark::State& state)
{
    MouseEventTestWorld* world = World();
    if (world == nullptr)
        return state.SkipWithError("scripting start-up");
    SendMouseEvents_DoSendMouseEvents(1);
    const int64_t before = GarbageCollector::GetThreadAllocationCount();
    for (auto _ : state)
        SendMouseEvents_DoSendMouseEvents(1);
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(GarbageCollector::GetThreadAllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MouseDispatchManaged)->Setup(InstallFakes)->Teardown(RemoveFakes);

// Per camera the ray through the mouse and the two casts, nothing else.
void BM_MouseRaycastsDirect(benchmark::State& state)
{
    MouseEventTestWorld* world = World();
    if (world == nullptr)
        return state.SkipWithError("scripting start-up");
    ScriptingObject* cameras[kCameras];
    for (int i = 0; i < kCameras; ++i)
        cameras[i] = &world->CameraAt(static_cast<size_t>(i)).camera->base.base.base.header;
    const float distance = std::numeric_limits<float>::infinity();
    for (auto _ : state)
    {
        for (ScriptingObject* camera : cameras)
        {
            float position[2] = {10.0f, 20.0f};
            float ray[6];
            Binding::Camera_ScreenPointToRay_Injected::Call(camera, position, kManagedEyeMono, ray);
            benchmark::DoNotOptimize(Binding::Camera_RaycastTry_Injected::Call(camera, ray, distance, -1));
            benchmark::DoNotOptimize(Binding::Camera_RaycastTry2D_Injected::Call(camera, ray, distance, -1));
        }
    }
}
BENCHMARK(BM_MouseRaycastsDirect)->Setup(InstallFakes)->Teardown(RemoveFakes);
} // namespace
