#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgramParametersPrepare.h"
#include "Runtime/GfxDevice/Threaded/GfxDisplayList.h"
#include "Runtime/Utilities/DynamicArray.h"

class GfxDeviceClient;
struct DisplayListRecordingContext;

// The list GfxDeviceClient::EndRecording makes: the recorded command bytes (ending with 10137), the
// patches that a replay writes into them, and the shader-stage state the commands leave behind.
// A replay either queues 10136 with the patch values for the render thread or, when the client
// forwards, patches the bytes and runs them at once.
class ThreadedDisplayList : public GfxDisplayList
{
public:
    // Copies the bytes and the context's tables and stage state, and takes over the references the
    // recorded commands hold. The count starts at 1, the caller's.
    ThreadedDisplayList(MemLabelId label, GfxDeviceClient& client, const void* bytes, size_t size,
                        DisplayListRecordingContext& context);

    void Call(const ShaderPropertySheet* properties) override;

    // The worker's side. The bytes are patched only by the thread that runs the list, just before.
    uint8_t* GetCommandBytes() { return m_Bytes.data(); }
    size_t GetCommandSize() const { return m_Bytes.size(); }
    const DisplayListPatchTables& GetPatches() const { return m_Patches; }
    // One more reference on each object a recorded command hands to the worker, which drops one at
    // every run of that command: taken before each run of the bytes.
    void AddReplayReferences();

protected:
    ~ThreadedDisplayList() override;

private:
    GfxDeviceClient& m_Client;
    dynamic_array<uint8_t> m_Bytes;
    DisplayListPatchTables m_Patches;
    dynamic_array<ThreadSharedObject*> m_HeldReferences;
    bool m_RestoresStageState;
    bool m_StageActive[kShaderTypeCount];
    int32_t m_StencilRefBits;
};
