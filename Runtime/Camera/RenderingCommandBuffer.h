#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Camera/CommandStream.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class Material;
class Mesh;
class ShaderPropertySheet;
struct GPUFenceRecord;

// A render target named by a script: a built-in type with a property name, or an object.
struct RenderTargetIdentifier
{
    int32_t builtinType = 0;
    int32_t nameID = -1;
    int32_t instanceID = 0;
    int32_t mipLevel = 0;
    int32_t cubeFace = -1;
    int32_t depthSlice = 0;
};

// An object that needs a render node when the buffer runs.
struct NodeRequest
{
    int32_t rendererID;
    int32_t meshID;
    int32_t materialIndex;
    // Bit 0: for instanced drawing.
    int32_t flags;
};

// Rendering commands recorded ahead of time. Recording never touches the device: each command is an
// id and a fixed payload in the stream; referenced objects sit in side lists (sheets by counted
// pointer, the rest by instance id, so they may be gone when the buffer runs). Reference counted:
// the managed owner and every event list hold one reference each. Main thread only.
class RenderingCommandBuffer
{
public:
    explicit RenderingCommandBuffer(MemLabelId label);
    RenderingCommandBuffer(const RenderingCommandBuffer&) = delete;
    RenderingCommandBuffer& operator=(const RenderingCommandBuffer&) = delete;

    // A deep copy under `label`: the stream and lists copied, sheets and fences shared with one more
    // reference each, queue type back to graphics.
    static RenderingCommandBuffer* CreateCopy(MemLabelId label, const RenderingCommandBuffer& source);

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; the last one destroys and frees the buffer with its label.
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

    // Refuses (with an error, recording nothing) a sub-mesh or pass that does not fit 16 bits.
    void AddDrawMesh(const Matrix4x4f& matrix, const Mesh* mesh, const Material* material, int32_t subMesh,
                     int32_t pass, const ShaderPropertySheet* properties);
    void AddSetRenderTarget(const RenderTargetIdentifier& target, uint8_t colorLoad, uint8_t colorStore,
                            uint8_t depthLoad, uint8_t depthStore);
    void AddClearRenderTarget(uint32_t clearFlags, const ColorRGBAf& color, int32_t stencil, float depth);
    void AddDrawProcedural(const Matrix4x4f& matrix, const Material* material, int32_t pass, int32_t topology,
                           int32_t vertexCount, int32_t instanceCount, const ShaderPropertySheet* properties);
    // The mesh drawn once per element of the sheet's "vuruz_ObjectToWorldArray", the per-instance
    // values taken from the sheet's arrays; a draw without a sheet records nothing.
    void AddDrawMeshInstanced(const Mesh* mesh, int32_t subMesh, const Material* material, int32_t pass,
                              const ShaderPropertySheet* properties);
    // Arguments read by the GPU from the compute buffer with that id, at the byte offset.
    void AddDrawProceduralIndirect(const Matrix4x4f& matrix, const Material* material, int32_t pass,
                                   int32_t topology, uint32_t argumentsBuffer, uint32_t argumentsOffset,
                                   const ShaderPropertySheet* properties);
    // Refuses a sub-mesh or pass that does not fit 16 bits, as AddDrawMesh does.
    void AddDrawMeshInstancedIndirect(const Mesh* mesh, int32_t subMesh, const Material* material, int32_t pass,
                                      uint32_t argumentsBuffer, uint32_t argumentsOffset,
                                      const ShaderPropertySheet* properties);
    // A pooled texture of that description registered under the property name for the run.
    void AddGetTemporaryRT(int32_t nameID, const void* description44, int32_t filterMode);
    void AddReleaseTemporaryRT(int32_t nameID);
    // Any command with a fixed payload, for the commands without their own recorder.
    void AddCommand(int32_t id, const void* payload, uint32_t payloadSize) { m_Stream.WriteCommand(id, payload, payloadSize); }
    // Entries of the side lists that such payloads name by index; the index is returned.
    int32_t AddTextureID(int32_t instanceID);
    int32_t AddRenderTargetID(int32_t instanceID);
    // Holds a fence record for the buffer's lifetime (one added reference).
    void AddFence(GPUFenceRecord* fence);

    // Empties the stream (keeping its capacity) and every side list.
    void ClearCommands();

    // Runs the buffer at once on request from a script, with the process-wide pass context; the
    // renderers' pending transform changes are processed first.
    void ExecuteImmediate(int32_t queueType);

    // A snapshot of the sheet owned by the buffer; -1 for null.
    int32_t AddPropertySheetCopy(const ShaderPropertySheet* properties);

    void SetName(const core::string& name) { m_Name = name; }
    const core::string& GetName() const { return m_Name; }
    // 3 is the graphics queue; 0 to 2 an async compute queue.
    int32_t GetQueueType() const { return m_QueueType; }
    void SetQueueType(int32_t type) { m_QueueType = type; }

    const CommandStream& GetStream() const { return m_Stream; }
    CommandStream& GetStream() { return m_Stream; }
    const dynamic_array<ShaderPropertySheet*>& GetPropertySheets() const { return m_PropertySheets; }
    const dynamic_array<NodeRequest>& GetNodeRequests() const { return m_NodeRequests; }
    const dynamic_array<int32_t>& GetTextureIDs() const { return m_TextureIDs; }
    const dynamic_array<int32_t>& GetMaterialIDs() const { return m_MaterialIDs; }
    const dynamic_array<int32_t>& GetRenderTargetIDs() const { return m_RenderTargetIDs; }
    const dynamic_array<GPUFenceRecord*>& GetFences() const { return m_Fences; }
    MemLabelId GetMemoryLabel() const { return m_Label; }

private:
    ~RenderingCommandBuffer();

    MemLabelId m_Label;
    std::atomic<int32_t> m_RefCount;
    CommandStream m_Stream;
    dynamic_array<ShaderPropertySheet*> m_PropertySheets;
    dynamic_array<NodeRequest> m_NodeRequests;
    dynamic_array<int32_t> m_TextureIDs;
    dynamic_array<int32_t> m_MaterialIDs;
    dynamic_array<int32_t> m_RenderTargetIDs;
    core::string m_Name;
    dynamic_array<GPUFenceRecord*> m_Fences;
    int32_t m_QueueType;
};

enum : int32_t
{
    kQueueGraphics = 3
};
