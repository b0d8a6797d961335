/*
 * Supplies the common fixture for render target tests: a freshly started engine, a recording
 * device in place of a real one, and helpers to make textures and count log messages. SetUp resets
 * the global capabilities before loosening them, so a test may tighten single values afterwards.
 * TearDown removes buffers and objects while the device is still current, then detaches it.
 */
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Graphics/RenderableFormats.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"

// Objects with the native classes, the recording device as the current one, and capabilities that
// render every format with full non-power-of-two support.
class RenderTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The camera class, linked with the render textures, registers message handlers.
        RestartTestEngine(EngineStart::kMessages);
        ResetGraphicsCaps();
        ResetRenderTargetCaps();
        MakeEveryFormatRenderable();
        GraphicsCaps& caps = GetGraphicsCapsForUpdate();
        caps.maxRenderTextureSize = 4096;
        SetGfxDevice(&m_Device);
    }

    void TearDown() override
    {
        // The buffer manager drops its temporary textures before the general deletion, so it is
        // not left holding deleted objects.
        CleanupRenderBufferManager();
        DeleteAllObjects();
        TypeManager::Get().CallCleanupClass();
        GetMessageHandler().Cleanup();
        CleanupObjectUnit();
        // The device is a member of the fixture, so the global pointer to it must be cleared
        // before the fixture is destroyed.
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
        ResetRenderTargetCaps();
    }

    // Returns a texture with default fields that is neither awakened nor created. Tests may delete
    // it early; otherwise TearDown does.
    static RenderTexture& NewRenderTexture()
    {
        Object* object = Produce(RenderTexture::GetStaticType(), RenderTexture::GetStaticType(), 0, kMemTexture,
                                 kCreateObjectDefault);
        object->ResetFields();
        return static_cast<RenderTexture&>(*object);
    }

    size_t CountLogged(const std::string& message) const
    {
        size_t count = 0;
        // The whole text must match, so a message with any addition is not counted.
        for (const TestLogRecorder::Entry& entry : m_Log.Entries())
            count += entry.message == message ? 1 : 0;
        return count;
    }

    RecordingGfxDevice m_Device;
    TestLogRecorder m_Log;
};
