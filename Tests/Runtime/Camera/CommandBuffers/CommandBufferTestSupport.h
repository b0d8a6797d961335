/*
 * Supplies what the command buffer tests share: static initialisation ahead of the tests, a
 * recorder that captures log text, and a fixture with an active colour target. The initialisers
 * have to run before a recorder is built, because its constructor clears the once-only message set
 * they create. Recorder and fixture both work through global state, so each takes back what it
 * installed when it ends.
 */
#pragma once
#include <string>
#include <vector>
#include "Runtime/Logging/LogAssert.h"
#include <gtest/gtest.h>
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

// The once-only message set is made by the static initialisers.
class CommandBufferTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { RunStaticInitializers(); }
};

// An inline variable is one object across all the sources that include this header, so the
// environment is registered once per program. GoogleTest takes ownership of it.
inline ::testing::Environment* const g_CommandBufferTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new CommandBufferTestEnvironment);

// Collects the messages posted while it lives; the once-only texts start fresh for each recorder.
class CommandBufferLogRecorder
{
public:
    CommandBufferLogRecorder()
    {
        ClearPostedOnceMessages();
        // The callback is static and finds its recorder through this one pointer, so recorders
        // must not overlap: the end of one would cut off the other.
        s_Current = this;
        GetGlobalCallbacks().logCallbacks.Register(&CommandBufferLogRecorder::OnLog);
    }
    ~CommandBufferLogRecorder()
    {
        GetGlobalCallbacks().logCallbacks.Unregister(&CommandBufferLogRecorder::OnLog);
        s_Current = nullptr;
        ClearPostedOnceMessages();
    }
    CommandBufferLogRecorder(const CommandBufferLogRecorder&) = delete;
    CommandBufferLogRecorder& operator=(const CommandBufferLogRecorder&) = delete;

    std::vector<std::string> messages;

private:
    static void OnLog(const LogRecord& record, LogType, bool)
    {
        if (s_Current != nullptr)
            s_Current->messages.push_back(record.message);
    }
    static inline CommandBufferLogRecorder* s_Current = nullptr;
};

// A recording device installed as the current one, with a 256 x 256 colour target active.
class ActiveTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device.SetDynamicVBOFactory(&CountingDynamicVBO::Create);
        SetGfxDevice(&device);
        SetRealGfxDevice(&device);
        target.colorSurface = true;
        target.width = 256;
        target.height = 256;
        device.activeColorSurfaces[0] = &target;
        device.activeColorCount = 1;
    }
    void TearDown() override
    {
        // Fixture members are destroyed after TearDown, so the globals stop pointing at the device
        // before it goes away.
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
    }

    RecordingGfxDevice device;
    RenderSurfaceBase target = {};
    ShaderPassContext context;
};
