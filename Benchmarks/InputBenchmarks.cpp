/*
 * Measures three input paths, each next to a simpler reference: the per-frame device update with
 * held touches, an axis read by name, and the parsing of a touch script. The update and axis
 * benchmarks work on one process-wide input manager, started on first use. The touch benchmark
 * fills the global touch table and must empty it again, since later benchmarks run in the same
 * process. Both parsers read one cached text and produce the same kind of touch record, so their
 * times compare directly.
 */
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>
#include "Benchmarks/Support/BenchmarkInputManager.h"
#include "Classes/TouchScript.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Input/GUIEventQueue.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchTable.h"

// The input step with ten fingers held against copying ten slots; an axis look-up by name against
// a hash map; the player's touch-script parser against sscanf on the same lines.
namespace
{
constexpr int kTouches = 10;

// The first caller starts the manager; later calls return the same one.
InputManager& Input()
{
    static InputManager* input = StartBenchmarkInputManager();
    return *input;
}

void BM_UpdateInputDevicesWithTenTouches(benchmark::State& state)
{
    // Called for its side effect: the input manager must be running before the updates below.
    Input();
    // Only the addresses matter: ten distinct ones, stable for the whole run, tell the fingers
    // apart.
    static int fingers[kTouches];
    TouchTable& table = GetTouchTable();
    table.ResetTouchTable();
    for (int i = 0; i < kTouches; ++i)
    {
        TouchEvent event = {};
        event.deviceTouch = &fingers[i];
        event.phase = kTouchBegan;
        event.positionX = 10.0f * i;
        event.positionY = 5.0f * i;
        table.AddEvent(event);
    }
    // Takes in the began events before timing, so the loop sees only held fingers.
    UpdateInputDevices();
    GetCurrentEventState().Clear();
    for (auto _ : state)
    {
        // Held fingers: every frame settles them as stationary and copies them out.
        UpdateInputDevices();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(table.GetTouchCount());
    // Empties the table first, then updates so that the input state follows, then clears the
    // remaining events. Later benchmarks thus start without fingers.
    table.ResetTouchTable();
    UpdateInputDevices();
    GetCurrentEventState().Clear();
}
BENCHMARK(BM_UpdateInputDevicesWithTenTouches);

// The floor: the snapshot's copy alone, ten slots of a touch and its bookkeeping.
void BM_MemcpyOfTenSlots(benchmark::State& state)
{
    struct Slot
    {
        TouchData touch;
        const void* device;
        int32_t frame;
        double timestamp;
        int32_t pending;
    };
    static Slot source[kTouches];
    static Slot target[kTouches];
    // The copy goes through pointers hidden by DoNotOptimize, so the compiler can't use what it
    // knows of the static arrays to simplify it. The size still comes from the array, since sizeof
    // on the pointer would give only the pointer's size.
    Slot* from = source;
    Slot* to = target;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(from);
        benchmark::DoNotOptimize(to);
        std::memcpy(to, from, sizeof(target));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyOfTenSlots);

void BM_GetAxisOfTheDefaults(benchmark::State& state)
{
    const InputManager& input = Input();
    // Built outside the loop, so constructing the string is not part of the look-up time.
    const core::string name("Vertical");
    for (auto _ : state)
        benchmark::DoNotOptimize(input.GetAxis(name));
}
BENCHMARK(BM_GetAxisOfTheDefaults);

void BM_UnorderedMapLookUp(benchmark::State& state)
{
    std::unordered_map<std::string, float> axes;
    // Copies the values once, so the loop times a plain hash look-up. If two axes share a name,
    // the later one's value stays.
    for (const InputAxis& axis : Input().GetAxes())
        axes[axis.GetName().c_str()] = axis.GetValue();
    const std::string name("Vertical");
    // The result of find is used without a check, so an axis named "Vertical" must exist.
    for (auto _ : state)
        benchmark::DoNotOptimize(axes.find(name)->second);
}
BENCHMARK(BM_UnorderedMapLookUp);

// Built on first use and then kept, so both parsers get identical text and neither pays for making
// it inside its timed loop.
const std::string& ScriptOfAHundredThousandLines()
{
    static const std::string text = [] {
        static const char* const phases[] = {"began", "moved", "stationary", "ended", "cancelled"};
        std::string made;
        char line[96];
        for (int i = 0; i < 100000; ++i)
        {
            // Four lines share a frame, and frames count from 1 to 25,000. For i = 7 the line is
            // "2 7 stationary 7.7 49.25".
            std::snprintf(line, sizeof(line), "%d %d %s %d.%d %d.25\n", i / 4 + 1, i % 10, phases[i % 5], i % 1024,
                          i % 10, (i * 7) % 768);
            made += line;
        }
        return made;
    }();
    return text;
}

void BM_ParseTouchScript(benchmark::State& state)
{
    const std::string& text = ScriptOfAHundredThousandLines();
    std::vector<ScriptedTouch> touches;
    std::string error;
    for (auto _ : state)
    {
        // Clearing keeps the capacity, so after the first pass the vector rarely needs to
        // allocate.
        touches.clear();
        if (!ParseTouchScript(text, touches, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(touches.data());
    }
    // Must match the number of lines the script generator writes.
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ParseTouchScript)->Unit(benchmark::kMillisecond);

// The same lines through sscanf, each copied out first (sscanf measures the whole rest of its
// input on every call), with the phase read as a word and looked up.
void BM_SscanfTouchScript(benchmark::State& state)
{
    const std::string& text = ScriptOfAHundredThousandLines();
    std::vector<ScriptedTouch> touches;
    // The order matters: a word's position in this table becomes the phase code.
    static const char* const phases[] = {"began", "moved", "stationary", "ended", "cancelled"};
    for (auto _ : state)
    {
        touches.clear();
        const char* at = text.c_str();
        const char* const end = at + text.size();
        char line[96];
        while (at < end)
        {
            const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
            if (lineEnd == nullptr)
                lineEnd = end;
            // Caps the copy at 95 characters to leave room for the terminator. A longer line would
            // be cut, yet the scan still moves on by its full length.
            const size_t length = std::min(static_cast<size_t>(lineEnd - at), sizeof(line) - 1);
            std::memcpy(line, at, length);
            line[length] = '\0';
            long long frame = 0;
            int finger = 0;
            char phase[16];
            double x = 0;
            double y = 0;
            // Any line without all five fields ends this pass. The width 15 leaves one byte of the
            // phase buffer for the terminator.
            if (std::sscanf(line, "%lld %d %15s %lf %lf", &frame, &finger, phase, &x, &y) != 5)
                break;
            int32_t code = 0;
            // A linear search: "ended" stops at 3, and an unknown word would leave 5.
            while (code < 5 && std::strcmp(phase, phases[code]) != 0)
                ++code;
            touches.push_back(ScriptedTouch{frame, finger, code, x, y});
            // Steps over the newline; after the last line this reaches the end and stops the loop.
            at = lineEnd + 1;
        }
        benchmark::DoNotOptimize(touches.data());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_SscanfTouchScript)->Unit(benchmark::kMillisecond);
} // namespace
