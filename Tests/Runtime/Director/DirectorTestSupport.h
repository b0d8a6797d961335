/*
 * Shared ground for the director tests: native layouts for the managed test classes, a clock with
 * fixed answers, a small output that records source changes, and a fixture that joins them. For
 * each test the fixture starts the scripting side, replaces the director manager and hands it the
 * clock and the base behaviour class. Tests then build nodes and outputs through the helpers, run
 * single frames on a graph, and read the results back from the call log and the log recorder.
 */
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Director/Core/Playable.h"
#include "Runtime/Director/Core/PlayableGraph.h"
#include "Runtime/Director/Core/PlayableOutput.h"
#include "Runtime/Director/Core/ScriptPlayableCallbacks.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

#define VUZ_DIRECTOR_TEST_IMAGE "DirectorTests.dll"

struct DirectorTests_PlayableBehaviour
{
    // The header has to stay the first member: tests cast a scripting object pointer straight to a
    // struct that begins with this one.
    ScriptingObject header;
    float baseGain;
};
struct DirectorTests_Recorder
{
    DirectorTests_PlayableBehaviour base;
};
struct DirectorTests_OnlyPrepareFrame
{
    DirectorTests_PlayableBehaviour base;
};
struct DirectorTests_NoCallbacks
{
    DirectorTests_PlayableBehaviour base;
};
struct DirectorTests_Recursive
{
    DirectorTests_PlayableBehaviour base;
};
struct DirectorTests_Settings
{
    float gain;
    double wide;
};
// Tests compare offsetof on this struct with the offsets found by the field resolver, so the order
// and types of its members must match the class described to the scripting runtime.
struct DirectorTests_FieldTarget
{
    DirectorTests_PlayableBehaviour base;
    float volume;
    bool enabled;
    DirectorTests_Settings settings;
    double precise;
    int32_t count;
};
VO2ROD_DECLARE_CLASS(DirectorTests_PlayableBehaviour);
VO2ROD_DECLARE_CLASS(DirectorTests_Recorder);
VO2ROD_DECLARE_CLASS(DirectorTests_OnlyPrepareFrame);
VO2ROD_DECLARE_CLASS(DirectorTests_NoCallbacks);
VO2ROD_DECLARE_CLASS(DirectorTests_Recursive);
VO2ROD_DECLARE_CLASS(DirectorTests_Settings);
VO2ROD_DECLARE_CLASS(DirectorTests_FieldTarget);

// Every callback the test behaviours received, as "Name" (frame callbacks add ":delta").
std::vector<std::string>& DirectorCallLog();

class TestDirectorClock : public DirectorClock
{
public:
    float GetTimeScale() override { return 1.0f; }
    float GetDeltaTime() override { return deltaTime; }
    float GetUnscaledDeltaTime() override { return deltaTime; }
    float GetFixedDeltaTime() override { return 0.02f; }
    bool HasAudio() override { return false; }
    uint64_t GetDSPClock() override { return 0; }
    uint32_t GetSampleRate() override { return 0; }
    uint32_t GetDSPBufferSize() override { return 0; }
    float deltaTime = 0.1f;
};

// Accepts kind 0 (and 3); asks for one callback in one phase.
class TestOutput : public PlayableOutput
{
public:
    TestOutput(PlayableGraph* graph, PlayableEvaluationCallback callback = nullptr, int32_t phase = 2)
        : PlayableOutput(ComputePlayableOutputNameHash("TestOutput"), graph), m_Callback(callback), m_Phase(phase)
    {
    }
    int32_t GetAcceptedPlayableKind() const override { return 0; }
    // Appends to the caller's list without clearing it. With no callback nothing is appended, and
    // the phase goes unused.
    void GetEvaluationCallbacks(std::vector<PlayableEvaluationRequest>& out) const override
    {
        if (m_Callback != nullptr)
            out.push_back({m_Callback, m_Phase});
    }
    void OnSourceChanged() override { ++sourceChanges; }
    int sourceChanges = 0;

private:
    PlayableEvaluationCallback m_Callback;
    int32_t m_Phase;
};

class DirectorFixture : public ::testing::Test
{
protected:
    // The old manager is destroyed before the clock and class are set, so both land on the manager
    // the test will use. A failed assertion here skips the test body, though TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        ASSERT_NE(nullptr, CreateTestMonoManager(
                               {"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_DIRECTOR_TEST_IMAGE}, {0, 2, 0}));
        DestroyDirectorManager();
        GetDirectorManager().SetClock(&m_Clock);
        GetDirectorManager().SetPlayableBehaviourClass(VO2ROD_CLASS(DirectorTests_PlayableBehaviour));
        DirectorCallLog().clear();
    }
    // The manager goes first, while the scripting side and the clock it was given still exist;
    // m_Clock is a fixture member and outlives this call.
    void TearDown() override
    {
        DestroyDirectorManager();
        DestroyTestMonoManager();
    }
    // Allocates the node directly with VZ_NEW, not through the graph's NewPlayable, then hands it
    // to the graph. Tests remove it through the graph and do not delete it.
    static Playable* NewNode(PlayableGraph& graph, ScriptingClassPtr klass = nullptr, int32_t kind = kPlayableKindAny)
    {
        Playable* node = VZ_NEW(Playable, kMemDirector)(kind, klass);
        graph.AddPlayable(node);
        return node;
    }
    static TestOutput* NewOutput(PlayableGraph& graph, Playable* source, PlayableEvaluationCallback callback = nullptr,
                                 int32_t phase = 2)
    {
        TestOutput* output = VZ_NEW(TestOutput, kMemDirector)(&graph, callback, phase);
        graph.AddOutput(output);
        // A null source leaves the output untouched, so its source does not yet count as changed.
        if (source != nullptr)
            output->SetSourcePlayable(source);
        return output;
    }
    // One frame of a graph prepared outside the phases.
    static void Frame(PlayableGraph& graph, double delta)
    {
        // The frame id moves on first, so that each call counts as a new frame and advances node
        // times again.
        graph.IncrementFrameId();
        graph.PrepareFrame(kPlayableEvaluationUpdate, 0, 0, false, delta);
    }

    TestDirectorClock m_Clock;
    TestLogRecorder m_Log;
};
