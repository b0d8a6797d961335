/*
 * Gives compute shader tests a scriptable recording device, a log capture, a fixture and builders
 * for stored shader records. The fixture installs its own device as both the current and the real
 * one, so device calls made during a test land in the overrides, which forward to the base
 * recorder first and then return usable results or keep what was passed. SetUp starts the object
 * unit before a test makes shaders, and TearDown deletes the objects found before it shuts the
 * unit down. The builders turn plain values into kernels, constant buffers and parameters without
 * touching the device.
 */
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

// The recording device with compute programs that exist (one dummy object per program) and a
// resolution step a test can script.
class ComputeRecordingDevice : public RecordingGfxDevice
{
public:
    using RecordingGfxDevice::RecordingGfxDevice;

    // Lets a test change the renderer after the constructor has already chosen one.
    void UseRenderer(GfxDeviceRenderer renderer) { SetRenderer(renderer); }

    void CreateComputeProgram(ComputeProgramHandle& outProgram, const char* name, const uint8_t* code,
                              uint32_t codeSize) override
    {
        RecordingGfxDevice::CreateComputeProgram(outProgram, name, code, codeSize);
        programNames.push_back(name);
        // The name is pushed first, so the first program gets slot 1, the 64th gets slot 0 and the
        // 65th shares slot 1 with the first. A failed creation still leaves its name in
        // programNames but yields a null object.
        outProgram.object = failProgramCreation ? nullptr : &m_Programs[programNames.size() % 64];
    }
    void DestroyComputeProgram(ComputeProgramHandle& program) override
    {
        RecordingGfxDevice::DestroyComputeProgram(program);
        // Cleared only after the base call, so the base still receives the handle with its object
        // set.
        program.object = nullptr;
    }
    void ResolveComputeProgramResources(ComputeProgramHandle program, ComputeShaderKernel& kernel,
                                        ComputeShaderResources& resources) override
    {
        RecordingGfxDevice::ResolveComputeProgramResources(program, kernel, resources);
        // An empty std::function throws when called, so a test that sets no script gets the base
        // behaviour alone. The script runs last and can overwrite what the base call left in the
        // kernel and resources.
        if (resolve)
            resolve(kernel, resources);
    }
    void CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, int32_t* outBufferIDs) override
    {
        RecordingGfxDevice::CreateComputeConstantBuffers(count, sizes, outBufferIDs);
        // Three buffers get 100, 101 and 102. Numbering restarts at 100 on every call, so buffers
        // created by separate calls share IDs.
        for (int32_t i = 0; i < count; ++i)
            outBufferIDs[i] = 100 + i;
    }
    void UpdateComputeConstantBuffers(int32_t count, const int32_t* bufferIDs, const uint8_t* data) override
    {
        RecordingGfxDevice::UpdateComputeConstantBuffers(count, bufferIDs, data);
        // Holds the count of the latest upload, not a running total.
        uploadCount = count;
    }
    void UpdateComputeResources(const ComputeShaderResources& resources) override
    {
        RecordingGfxDevice::UpdateComputeResources(resources);
        // Replaced on each call, so a test sees only the most recent bindings.
        lastBindings = resources;
    }

    std::vector<std::string> programNames;
    bool failProgramCreation = false;
    std::function<void(ComputeShaderKernel&, ComputeShaderResources&)> resolve;
    int32_t uploadCount = 0;
    ComputeShaderResources lastBindings;

private:
    // Only the addresses matter: they serve as distinct non-null program objects, and the bytes
    // are never read here.
    char m_Programs[64] = {};
};

// Every posted record: text, mode and context object.
class ComputeLog
{
public:
    struct Entry
    {
        std::string message;
        int32_t mode;
        int32_t instanceID;
    };
    // Registration hands out the address of this object, which is why copying is deleted and the
    // destructor unregisters with the same function and pointer. m_Output is constructed before
    // this body runs and destroyed after unregistering.
    ComputeLog() { GetGlobalCallbacks().logCallbacks.Register(&Record, this); }
    ~ComputeLog() { GetGlobalCallbacks().logCallbacks.Unregister(&Record, this); }
    ComputeLog(const ComputeLog&) = delete;
    ComputeLog& operator=(const ComputeLog&) = delete;

    std::vector<Entry> entries;
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const Entry& entry : entries)
            texts.push_back(entry.message);
        return texts;
    }

private:
    // Static so that it can serve as a plain callback; self carries the ComputeLog. The log type
    // is ignored, so records of every type are kept.
    static void Record(void* self, const LogRecord& record, LogType, bool)
    {
        static_cast<ComputeLog*>(self)->entries.push_back({record.message, record.mode, record.instanceID});
    }
    TestLogRecorder m_Output;
};

inline const uint32_t kComputeCap = 0x4000;

// Object unit, class registry and a recording device that is both the current and the real device.
class ComputeTest : public ::testing::Test
{
protected:
    // A derived fixture can pass another renderer, which reaches the device before SetUp runs.
    explicit ComputeTest(GfxDeviceRenderer renderer = kGfxRendererMetal) : m_Device(renderer) {}

    void SetUp() override
    {
        RestartTestEngine(EngineStart::kClasses);
        ResetGraphicsCaps();
        // Set after the reset, which would otherwise be free to drop the bit again.
        GetGraphicsCapsForUpdate().shaderCaps |= kComputeCap;
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
        ClearPostedOnceMessages();
    }
    void TearDown() override
    {
        // The objects are gathered into an array first, so deleting them does not disturb the
        // search. This happens while the classes and the device are still in place.
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::Object, objects, false);
        for (Object* object : objects)
            DeleteObject(object);
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
        // Drops hooks a test installed, so they do not carry over into the next test.
        SetComputeShaderHooks(ComputeShaderHooks{nullptr, nullptr});
        // The device is a member of the fixture and dies with it, so the global pointers must be
        // cleared before then.
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    static ComputeShader& NewComputeShader(const char* name)
    {
        // The caller does not own the result: TearDown finds it through the object search and
        // deletes it.
        Object* object = Produce(ComputeShader::GetStaticType(), ComputeShader::GetStaticType(), 0, kMemShader,
                                 kCreateObjectDefault);
        object->ResetFields();
        object->SetName(name);
        return static_cast<ComputeShader&>(*object);
    }

    ComputeRecordingDevice m_Device;
};

// Builders for the stored records.
inline ComputeShaderResource MakeResource(const char* name, int32_t bindPoint, int32_t texDimension = -1)
{
    // One name fills both name fields and one bind point serves texture and sampler alike. A test
    // that needs them to differ must change the result.
    ComputeShaderResource resource;
    resource.name = FastPropertyName(name);
    resource.generatedName = FastPropertyName(name);
    resource.bindPoint = bindPoint;
    resource.samplerBindPoint = bindPoint;
    resource.texDimension = texDimension;
    return resource;
}

inline ComputeShaderParam MakeParam(const char* name, int32_t type, int32_t offset, int32_t arraySize, int32_t rows,
                                    int32_t columns)
{
    ComputeShaderParam param;
    param.name = FastPropertyName(name);
    param.type = type;
    param.offset = offset;
    param.arraySize = arraySize;
    param.rowCount = rows;
    param.colCount = columns;
    return param;
}

inline ComputeShaderCB MakeConstantBuffer(const char* name, int32_t byteSize, std::vector<ComputeShaderParam> params)
{
    ComputeShaderCB cb;
    cb.name = FastPropertyName(name);
    cb.byteSize = byteSize;
    for (const ComputeShaderParam& param : params)
        cb.params.push_back(param);
    return cb;
}

inline ComputeShaderKernel MakeKernel(const char* name, std::vector<const char*> constantBuffers = {})
{
    ComputeShaderKernel kernel;
    kernel.name = FastPropertyName(name);
    // Bind points follow list order, so {"A", "B"} binds A at 0 and B at 1.
    int32_t bindPoint = 0;
    for (const char* cb : constantBuffers)
        kernel.cbs.push_back(MakeResource(cb, bindPoint++));
    // Placeholder bytes that give the kernel non-empty code; sizeof counts four, as there is no
    // terminator.
    const uint8_t code[] = {'c', 'o', 'd', 'e'};
    kernel.code.assign(code, code + sizeof(code));
    kernel.threadGroupSize[0] = 8;
    kernel.threadGroupSize[1] = 8;
    kernel.threadGroupSize[2] = 1;
    return kernel;
}
