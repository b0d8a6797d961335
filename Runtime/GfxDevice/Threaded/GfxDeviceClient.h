#pragma once
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Threaded/BufferWriteStaging.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceState.h"
#include "Runtime/GfxDevice/Threaded/DisplayListRecordingContext.h"

class GfxDeviceWorker;
class ThreadSharedObject;
class ThreadedStreamBuffer;
class ThreadedDisplayList;
struct ClientRenderSurface;
struct ComputeConstantBufferHandle;

// The device the main thread uses in threading modes 1 to 4. Every operation is either written as
// a command into the current stream (for the render worker, or into a display-list recording) or
// forwarded to the real device on the calling thread; queries are answered from the client's own
// copy of the state wherever possible.
class GfxDeviceClient : public GfxDevice
{
public:
    // `worker` null: the client makes its own for its live stream.
    GfxDeviceClient(MemLabelId label, uint32_t flags, int32_t streamSize, GfxDeviceWorker* worker);
    ~GfxDeviceClient() override;

#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments) result name parameters override;
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION

    // Until EndRecording every call is written into the recording stream; recordings do not nest.
    virtual bool BeginRecording();
    // Makes the list of the recording and runs it once with `properties` (the sheet the recorded
    // calls were given). False, with a null list, when a recorded call cannot be replayed.
    virtual bool EndRecording(ThreadedDisplayList** outList, const ShaderPropertySheet* properties = nullptr);
    // A replay of `list` into the current stream: 10136, the list and the values of its patches. The
    // reference the worker drops afterwards is taken here.
    void WriteDisplayListCall(ThreadedDisplayList& list, const ShaderPropertySheet* properties);
    // What IsShaderActive answers after a list that set shaders has run.
    void RestoreStageState(const bool* stageActive);

    // Appends a data block to the current stream: the bytes, or only the pointer when `byPointer`.
    void WriteBufferData(const void* data, int32_t size, bool byPointer);

    // Links the real device: its base values, frame value, back-buffer surfaces and default vertex
    // buffers, and hands it to the worker.
    void AttachRealDevice(GfxDevice* device);
    GfxDeviceWorker* GetWorker() const { return m_Worker; }
    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    bool IsThreaded() const { return m_Threaded; }
    bool IsSerializing() const { return m_Serialize; }
    ThreadedStreamBuffer* GetCurrentStream() const { return m_CurrentStream; }
    uint32_t GetPresentCount() const { return static_cast<uint32_t>(m_PresentCount); }

private:
    template <int Path, uint32_t Id> friend struct GfxClientPath;

    // The command's id word and fields are written by the caller; these close it.
    void Submit();
    void SubmitAndWait();
    // Writes a regular command with the operation's arguments, then submits and waits as its row says.
    template <uint32_t Id, typename M, typename... A> void RecordCommand(M member, const A&... arguments);
    // Writes one value or a raw block into the current stream.
    template <typename T> void WriteValue(const T& value);
    void WriteWord(uint32_t value) { WriteValue(value); }
    void WriteQuad(uint64_t value) { WriteValue(value); }
    void WritePointer(const void* pointer) { WriteValue(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer))); }
    void WriteFlagByte(bool flag);
    void WriteBytes(const void* data, int32_t size);
    void WriteText(const char* text, uint32_t length);
    void MarkInvalidating() { m_CurrentContext->invalidatesList = true; }
    // For a command whose reference on `object` the worker drops after running it: a recording
    // keeps that reference for the list it becomes.
    void HoldCommandReference(ThreadSharedObject* object);
    template <typename F> void RunBaseOnClient(F&& body)
    {
        ++m_BaseCallDepth;
        body();
        --m_BaseCallDepth;
    }
    void SyncFrameStart();
    // Keeps the frame-state word in step with the serialize flag and the recording depth.
    void UpdateFrameState();
    BufferWriteStaging* FindStaging(GfxBuffer* buffer);
    ComputeConstantBufferHandle* FindComputeConstantBuffer(int32_t id) const;
    // The shared bodies of the colour and depth surface creation and of the command-buffer sections.
    template <uint32_t Id, typename Format>
    void CreateRenderSurfacePlatformAs(RenderSurfaceBase* surface, Format format,
                                       void (GfxDevice::*create)(RenderSurfaceBase*, Format));
    void CommandBufferSection(uint32_t id, void* commandBuffer, bool flag, void (GfxDevice::*forward)(void*, bool),
                              bool submit);
    // Writes a texture upload: its header block, then the data in place or by pointer.
    template <typename Block>
    void WriteUpload(uint32_t id, const Block& header, const void* data, uint64_t size, bool byPointer);
    // Writes a draw's vertex streams, one 16-byte record each.
    void WriteVertexStreams(const VertexStreamSource* streams, int32_t count);

    GfxDeviceWorker* m_Worker;
    GfxDevice* m_RealDevice;
    bool m_Threaded;
    bool m_Serialize;
    bool m_WorkerNotOwned;
    int32_t m_RecordingDepth;
    ThreadedStreamBuffer* m_CurrentStream;
    DisplayListRecordingContext m_Contexts[2];
    DisplayListRecordingContext* m_CurrentContext;

    std::map<ClientStateKey<ClientBlendState::kDescriptorSize>, ClientBlendState> m_BlendStates;
    std::map<ClientStateKey<ClientDepthState::kDescriptorSize>, ClientDepthState> m_DepthStates;
    std::map<ClientStateKey<ClientStencilState::kDescriptorSize>, ClientStencilState> m_StencilStates;
    std::map<ClientStateKey<ClientRasterState::kDescriptorSize>, ClientRasterState> m_RasterStates;
    std::unordered_map<const GfxBuffer*, BufferWriteStaging*> m_Staging;
    // Indexed by the ids handed to callers; a destroyed buffer leaves a null entry.
    std::vector<ComputeConstantBufferHandle*> m_ComputeConstantBuffers;

    GfxRectInt m_Viewport;
    GfxRectInt m_ScissorRect;
    int32_t m_ScissorEnabled;
    ClientRenderSurface* m_ActiveColorSurfaces[kMaxColorRenderTargets];
    ClientRenderSurface* m_ActiveDepthSurface;
    int32_t m_ActiveColorCount;
    bool m_ActiveRandomWriteTarget;
    int32_t m_ThreadOwnershipCount;
    uint32_t m_LastCPUFence;
    int32_t m_FrameValue;
    int32_t m_PresentCount;
    bool m_PresentPending;
    bool m_Wireframe;
    bool m_SRGBWrite;
    // Above 0 while a base body runs on the client to keep its state: the virtual calls that body
    // makes update the client only; the outer call is what travels.
    int32_t m_BaseCallDepth = 0;
};

// Creates the client for threading modes 1 to 4 (the registered client factory of GfxDeviceSetup):
// prints the creation line, makes the real device behind it and starts the render thread in the
// threaded modes. Null when the real device cannot be made.
GfxDevice* CreateThreadedClientGfxDevice(GfxDeviceRenderer renderer, uint32_t flags);
// Registers CreateThreadedClientGfxDevice with the device set-up (also done at static start-up).
void RegisterThreadedClientGfxDevice();
