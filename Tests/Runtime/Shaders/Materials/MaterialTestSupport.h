#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialRendererSlots.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tools/DataTool/Materials/MaterialWriter.h"

// Every posted log record with its context object, kept off the console.
class ContextLogCollector
{
public:
    struct Entry
    {
        std::string message;
        int32_t mode;
        int32_t instanceID;
    };
    ContextLogCollector();
    ~ContextLogCollector();
    ContextLogCollector(const ContextLogCollector&) = delete;
    ContextLogCollector& operator=(const ContextLogCollector&) = delete;

    std::vector<Entry> entries;

private:
    static void Record(void* self, const LogRecord& record, LogType, bool);
    TestLogRecorder m_Output;
};

// A renderer as materials see it: slots and an id of its own.
class TestRenderer : public RendererMaterialSlots
{
public:
    explicit TestRenderer(int count) : slots(count) {}
    int32_t GetRendererInstanceID() const override { return id; }
    int GetMaterialCount() const override { return static_cast<int>(slots.size()); }
    PPtr<Material> GetMaterialSlot(int index) const override { return slots[index]; }
    void SetMaterialSlot(int index, PPtr<Material> material) override
    {
        if (index >= static_cast<int>(slots.size()))
            slots.resize(static_cast<size_t>(index) + 1);
        slots[index] = material;
    }

    int32_t id = 4242;
    std::vector<PPtr<Material>> slots;
};

// Objects with the native classes registered, the recording device current and default capabilities.
class MaterialTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A parsed shader with the properties and one pass of a vertex and a fragment program.
    static Shader& MakeShader(const char* name, const std::vector<TestShaderProperty>& properties);
    static Shader& MakeShader(const char* name, SerializedShader serialized);
    static SerializedPass PlainPass(const char* name);
    // A material stored by the data tool and loaded back as a file's object (read, then woken).
    static Material& LoadMaterial(const MaterialDescription& description);
    static Material& NewMaterial();
    static std::vector<uint8_t> WriteBody(Material& material);
    size_t CountLogged(const std::string& message) const;

    RecordingGfxDevice m_Device;
    ContextLogCollector m_Log;
};

// The stored reference of an object under the fixture's reference hooks.
LocalSerializedObjectIdentifier StoredReferenceOf(const Object& object);
