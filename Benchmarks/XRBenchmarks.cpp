/*
 * Times three parts of the XR layer beside plain-code references: the per-frame callbacks, the
 * early input pass over connected controllers, and the publishing of a device's state. Input()
 * starts the shared input manager on first use, and the benchmarks that need it call it before
 * their timed loop. Controllers registers fake devices for its own lifetime only, so the other
 * benchmarks run without them. Tracker supplies one published device, whose events are drained
 * regularly while its state keeps changing.
 */
#include <benchmark/benchmark.h>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Benchmarks/Support/BenchmarkInputManager.h"
#include "Modules/XR/IXRInputSubsystem.h"
#include "Modules/XR/XRFrameCallbacks.h"
#include "Modules/XR/XRInputDevice.h"
#include "Modules/XR/XRInputDeviceRegistry.h"
#include "Modules/XR/XRInputManager.h"
#include "Modules/XR/XRInputUsages.h"
#include "Modules/XR/XRToISXDevice.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodeNames.h"
#include "Runtime/Input/NativeInputSystem.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"

// The XR layer's per-frame cost with no provider against an empty call; the early pass over 100
// mapped controllers against the same reads from plain arrays; publishing 64-byte states against
// memcmp plus memcpy, changed and unchanged.
namespace
{
constexpr int kDevices = 100;
constexpr int kButtons = 4;
constexpr int kAxes = 4;

InputManager& Input()
{
    static InputManager* input = StartBenchmarkInputManager();
    return *input;
}

__attribute__((noinline)) void EmptyFunction()
{
    benchmark::ClobberMemory();
}

void BM_XRFrameWithNoProvider(benchmark::State& state)
{
    Input();
    const PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    XRFrameCallbacks& callbacks = GetXRFrameCallbacks();
    for (auto _ : state)
    {
        // One iteration makes seven calls: three loop steps, three hooks and one callback
        // invocation. Allow for that when comparing with the single call in BM_EmptyFunction.
        loop.steps[kPlayerLoopSystem_Initialization_XREarlyUpdate]();
        loop.steps[kPlayerLoopSystem_EarlyUpdate_XRUpdate]();
        loop.steps[kPlayerLoopSystem_FixedUpdate_XRFixedUpdate]();
        loop.hooks.xrFrameStarted();
        loop.hooks.xrFrameComplete();
        loop.hooks.xrFramePostPresent(0);
        callbacks.pauseChanged.Invoke(false);
    }
}
BENCHMARK(BM_XRFrameWithNoProvider);

void BM_EmptyFunction(benchmark::State& state)
{
    // A volatile pointer is read again for each call, so the compiler can neither inline the
    // target nor call it directly.
    void (*volatile call)() = &EmptyFunction;
    for (auto _ : state)
        call();
}
BENCHMARK(BM_EmptyFunction);

// A provider of controllers with four generic buttons and four generic axes each.
class Controllers : public IXRInputSubsystem
{
public:
    // m_Index is declared first, so the subsystem is registered before the devices are built.
    // m_Devices gets its full size here, and so the addresses handed to the registry stay valid.
    Controllers() : m_Index(GetXRInputDeviceRegistry().AddSubsystem(this)), m_Devices(kDevices)
    {
        const XRInputUsages& usages = GetXRInputUsages();
        for (int i = 0; i < kDevices; ++i)
        {
            XRInputDevice& device = m_Devices[i];
            device.name = ("controller " + std::to_string(i)).c_str();
            // The subsystem index fills the high 32 bits and the device number the low ones: index
            // 1, device 5 gives 0x100000005. FindDevice relies on this.
            device.deviceId = (static_cast<uint64_t>(m_Index) << 32) | static_cast<uint32_t>(i);
            // Twenty bytes: one per button at offsets 0 to 3, then four floats at 4, 8, 12 and 16.
            // Adding to a std::map does not move existing entries, so the state pointers taken
            // below stay good.
            m_States[i].assign(kButtons + kAxes * sizeof(float), 0);
            for (int b = 0; b < kButtons; ++b)
                AddFeature(device, usages.buttonIds[b], kXRInputFeatureButton, b);
            for (int a = 0; a < kAxes; ++a)
                AddFeature(device, usages.axisIds[a], kXRInputFeatureAxis1D, kButtons + a * sizeof(float));
            // Buttons alternate with device and button number: device 0 holds 0, 1, 0, 1 and
            // device 1 the opposite. BM_PlainArrayPass100Controllers uses the same pattern.
            for (int b = 0; b < kButtons; ++b)
                m_States[i][b] = static_cast<uint8_t>((i + b) & 1);
            device.state = m_States[i].data();
            device.stateSize = static_cast<int32_t>(m_States[i].size());
            // Connected last, once features, offsets and state are all filled in.
            GetXRInputDeviceRegistry().DeviceConnected(device);
        }
    }
    ~Controllers() override
    {
        // Devices are disconnected before their subsystem is removed, and both happen while the
        // members they point to are still alive.
        for (XRInputDevice& device : m_Devices)
            GetXRInputDeviceRegistry().DeviceDisconnected(device);
        GetXRInputDeviceRegistry().RemoveSubsystem(this);
    }

    void Update(uint32_t) override {}
    int64_t DeviceCommand(uint32_t, uint64_t, void*, uint32_t) override { return 0; }
    XRInputDevice* GetDevice(uint64_t deviceId) override { return FindDevice(deviceId); }
    XRInputDevice* FindDevice(uint64_t deviceId) override
    {
        // The cast keeps the low 32 bits, the device number. A number out of range gives null.
        const uint32_t number = static_cast<uint32_t>(deviceId);
        return number < m_Devices.size() ? &m_Devices[number] : nullptr;
    }

private:
    static void AddFeature(XRInputDevice& device, const XRInputUsage& usage, int32_t type, size_t offset)
    {
        XRInputFeature feature;
        feature.type = type;
        feature.usageHints.push_back(XRInputUsageHint{usage.name, usage.id});
        device.features.push_back(feature);
        // Kept parallel to features: entry n is the byte offset of feature n in the device's
        // state.
        device.valueOffsets.push_back(static_cast<uint32_t>(offset));
    }

    uint32_t m_Index;
    std::vector<XRInputDevice> m_Devices;
    std::map<int, std::vector<uint8_t>> m_States;
};

void BM_XREarlyPass100Controllers(benchmark::State& state)
{
    Input();
    Controllers controllers;
    XRInputManager& manager = GetXRInputManager();
    for (auto _ : state)
        manager.Update(kXRInputUpdateEarly);
}
BENCHMARK(BM_XREarlyPass100Controllers);

// The same values from plain arrays into the same input-manager rows, keys and row-0 merge.
void BM_PlainArrayPass100Controllers(benchmark::State& state)
{
    InputManager& input = Input();
    std::vector<uint8_t> buttons(kDevices * kButtons);
    std::vector<float> axes(kDevices * kAxes, 0.5f);
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i] = static_cast<uint8_t>(((i / kButtons) + (i % kButtons)) & 1);
    // The merged value of each button over all devices, in two halves: this pass and the one
    // before. 255 means that no device has reported the button.
    uint8_t merged[20][2];
    std::memset(merged, 255, sizeof(merged));
    int half = 0;
    for (auto _ : state)
    {
        for (int b = 0; b < 20; ++b)
            merged[b][half] = 255;
        for (int d = 0; d < kDevices; ++d)
        {
            // Device rows start at 1; row 0 holds the merge.
            const int32_t row = d + 1;
            for (int b = 0; b < kButtons; ++b)
            {
                const bool pressed = buttons[d * kButtons + b] != 0;
                input.SetKeyState(JoystickButtonKeyCode(row, b), pressed);
                uint8_t& slot = merged[b][half];
                // The first device replaces the 255 marker and later ones are OR-ed in, so 1 means
                // that at least one device holds the button.
                slot = slot == 255 ? static_cast<uint8_t>(pressed) : static_cast<uint8_t>(slot | pressed);
            }
            for (int a = 0; a < kAxes; ++a)
                if (row < 17)
                    input.SetJoystickAxisValue(row, a, axes[d * kAxes + a]);
        }
        // Row 0 is written only where the merge differs from the previous pass. In the first pass
        // buttons 0 to 3 go from 255 to 1 and are written; buttons 4 to 19 stay at 255 in both
        // halves and are skipped. Later passes find no difference.
        for (int b = 0; b < 20; ++b)
            if (merged[b][half] != merged[b][1 - half])
                input.SetKeyState(JoystickButtonKeyCode(0, b), merged[b][half] == 1);
        input.CombineJoystickAxes();
        half = 1 - half;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainArrayPass100Controllers);

void DropEvent(const InputEvent&, void*)
{
}

constexpr int kStateSize = 64;
// Limits how many sends can pile up between reads. The read is inside the timed loop, so each
// iteration carries 1/256 of its cost.
constexpr int kDrainEvery = 256;

// A published device with a 64-byte state.
struct Tracker
{
    Tracker() : bytes(kStateSize, 0)
    {
        Input();
        device.name = "tracker";
        device.state = bytes.data();
        device.stateSize = kStateSize;
        published.reset(new XRToISXDevice(device));
    }

    std::vector<uint8_t> bytes;
    XRInputDevice device;
    std::unique_ptr<XRToISXDevice> published;
};

void BM_XRStateCompareAndQueue64(benchmark::State& state)
{
    Tracker tracker;
    uint32_t counter = 0;
    for (auto _ : state)
    {
        // Incremented before the copy, so the first state already differs from the initial zeros
        // and each later one from its predecessor.
        ++counter;
        std::memcpy(tracker.bytes.data(), &counter, sizeof(counter));
        tracker.published->SendStateIfChanged();
        if (counter % kDrainEvery == 0)
            GetNativeInputSystem().ReadEvents(&DropEvent, nullptr);
    }
    // Reads what is left after the last full batch, so no events carry over into the next
    // benchmark.
    GetNativeInputSystem().ReadEvents(&DropEvent, nullptr);
}
BENCHMARK(BM_XRStateCompareAndQueue64);

void BM_MemcmpMemcpy64(benchmark::State& state)
{
    std::vector<uint8_t> bytes(kStateSize, 0);
    // The stored copy begins at byte 24, so compare and copy both use that offset and the buffer
    // is 88 bytes.
    std::vector<uint8_t> stored(kStateSize + 24, 0);
    uint32_t counter = 0;
    for (auto _ : state)
    {
        ++counter;
        std::memcpy(bytes.data(), &counter, sizeof(counter));
        if (std::memcmp(stored.data() + 24, bytes.data(), kStateSize) != 0)
            std::memcpy(stored.data() + 24, bytes.data(), kStateSize);
        benchmark::DoNotOptimize(stored.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcmpMemcpy64);

// The usual pass: nothing changed, one comparison.
void BM_XRUnchangedState64(benchmark::State& state)
{
    Tracker tracker;
    for (auto _ : state)
        tracker.published->SendStateIfChanged();
}
BENCHMARK(BM_XRUnchangedState64);

void BM_Memcmp64(benchmark::State& state)
{
    std::vector<uint8_t> bytes(kStateSize, 0);
    std::vector<uint8_t> stored(kStateSize + 24, 0);
    for (auto _ : state)
    {
        // Both sides are zero, so the comparison covers all 64 bytes. In the changed case the
        // counter makes the very first bytes differ.
        benchmark::DoNotOptimize(std::memcmp(stored.data() + 24, bytes.data(), kStateSize));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcmp64);
} // namespace
