/*
 * Gives each graphics test a restarted engine, a recording device and a log recorder. SetUp starts
 * the classes before it changes the capabilities and sets the device. TearDown takes things down
 * from the objects outwards. In between, tests make objects with NewObject and check messages with
 * CountLogged.
 */
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

// The native classes with their class hooks, the recording device as the current one, and
// capabilities that sample every format linearly; every object is deleted at the end.
class GraphicsObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kClasses);
        ResetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCapsForUpdate();
        for (uint32_t& usage : caps.formatUsage)
            usage |= (1u << GraphicsCaps::kFormatUsageSample) | (1u << GraphicsCaps::kFormatUsageLinear);
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // Objects go first, while their classes, the object unit and the current device are all
        // still there for their deletion.
        DeleteAllObjects();
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
        // m_Device dies with the fixture, so the global pointer to it is dropped before that.
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    template <class T> static T& NewObject()
    {
        Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemSprites, kCreateObjectDefault);
        object->ResetFields();
        return static_cast<T&>(*object);
    }

    size_t CountLogged(const std::string& prefix) const
    {
        size_t n = 0;
        // Adds 1 when the message starts with the prefix, else 0; an empty prefix counts every
        // entry.
        for (const auto& e : m_Log.Entries())
            n += e.message.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    RecordingGfxDevice m_Device;
    TestLogRecorder m_Log;
};
