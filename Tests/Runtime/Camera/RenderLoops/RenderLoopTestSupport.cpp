/*
 * Builds the shaders, materials, nodes and camera context that render loop tests run on, and
 * records the draws that come out. Nodes made here carry callbacks that append to one shared list,
 * which tests read through RecordedDraws(). Setup installs the device and program factory before
 * starting pass application, and teardown undoes this in reverse. Nodes point into material arrays
 * owned by the fixture, so those arrays must outlive the queue's nodes.
 */
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"
#include <cstring>
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
// Vertex programs read the position channel, so their passes may merge draws.
GpuProgram* TestProgramFactory(int32_t, const dynamic_array<uint8_t>&, CreateGpuProgramOutput& output)
{
    output.vertexChannelMask = 1;
    return new GpuProgram();
}

// The world matrix is read from the device at the moment of the call, so the entry shows what the
// loop had set by then.
void RecordDraw(const RenderNodeQueue&, uint32_t nodeIndex, int32_t subMesh, void*)
{
    RecordedDraws().push_back(RecordedNodeDraw{nodeIndex, subMesh, GetGfxDevice().GetWorldMatrix(), false, 1});
}

// Adds one entry per subset, each carrying the size of the whole batch: a batch of three gives
// three entries with a count of 3 and the same world matrix.
void RecordBatch(const RenderNodeQueue&, const RenderNodeSubset* subsets, uint32_t count, void*)
{
    for (uint32_t i = 0; i < count; ++i)
        RecordedDraws().push_back(
            RecordedNodeDraw{subsets[i].nodeIndex, subsets[i].subsetIndex, GetGfxDevice().GetWorldMatrix(), true, count});
}
} // namespace

std::vector<RecordedNodeDraw>& RecordedDraws()
{
    // A function-local static lives as long as the process, which is why SetUp has to clear it for
    // each test.
    static std::vector<RecordedNodeDraw> s_Draws;
    return s_Draws;
}

void RenderLoopTest::SetUp()
{
    MaterialTest::SetUp();
    SetRealGfxDevice(&m_Device);
    SetMetalGpuProgramFactory(&TestProgramFactory);
    InitializePassApplication();
    RecordedDraws().clear();
    m_Queue.rendererNodeCount = 0;
    m_Queue.extraNodeCount = 0;
}

void RenderLoopTest::TearDown()
{
    // Only tests that called MakeContext have a context to release. It goes before the queue is
    // emptied, because it points at that queue.
    if (m_Holder.context != nullptr)
        ReleaseCameraLoopContext(m_Holder);
    m_Queue.ResizeNodes(0);
    for (SharedMaterialData* material : m_Materials)
        material->Release();
    m_Materials.clear();
    // Freed after the nodes are gone, since each node holds a raw pointer into one of these
    // arrays.
    m_NodeMaterials.clear();
    CleanupPassApplication();
    SetMetalGpuProgramFactory(nullptr);
    SetRealGfxDevice(nullptr);
    MaterialTest::TearDown();
}

Shader& RenderLoopTest::MakeLightModeShader(const char* name, const std::vector<const char*>& lightModes,
                                            const char* queueTag)
{
    SerializedShader serialized;
    SerializedSubShader subShader;
    for (const char* lightMode : lightModes)
    {
        SerializedPass pass = PlainPass(lightMode);
        // The tag value is the numeric id of the light mode name, not the string itself.
        pass.m_State.m_Tags.tags[kLightModeTagID] = ShaderTagNameToID(lightMode);
        subShader.m_Passes.push_back(pass);
    }
    // With no queue tag given, the subshader is left without one.
    if (queueTag != nullptr)
        subShader.m_Tags.tags[kQueueTagID] = ShaderTagNameToID(queueTag);
    serialized.m_SubShaders.push_back(subShader);
    return MakeShader(name, serialized);
}

SharedMaterialData* RenderLoopTest::MakeMaterial(Shader& shader)
{
    Material& material = NewMaterial();
    material.SetShader(&shader);
    SharedMaterialData* shared = material.GetSharedMaterialData();
    // Remembered so that TearDown can release it.
    m_Materials.push_back(shared);
    return shared;
}

uint32_t RenderLoopTest::AddNodeTo(RenderNodeQueue& queue, const Vector3f& position,
                                   const std::vector<std::pair<SharedMaterialData*, int32_t>>& materials)
{
    const uint32_t index = queue.GetNodeCount();
    queue.ResizeNodes(index + 1);
    RenderNode& node = queue.GetNodes()[index];
    // Clears the whole node, so fields not set below are zero; the ones where zero would be a real
    // index get explicit values.
    std::memset(static_cast<void*>(&node), 0, sizeof(node));
    node.worldMatrix.SetTranslate(position);
    node.prevWorldMatrix = node.worldMatrix;
    node.worldAABB.center = position;
    // Half a unit each way makes a unit cube: a node at x = 2 spans 1.5 to 2.5.
    node.worldAABB.extent = Vector3f(0.5f, 0.5f, 0.5f);
    node.lightmapIndex = 0xFFFF;
    node.realtimeLightmapIndex = 0xFFFF;
    // Gives 0xFFFFF000: the upper 20 bits set, the lower 12 zero.
    node.sortingGroup = 0xFFFFFu << 12;
    node.lightProbeProxyVolumeIndex = 0xFFFF;
    node.anchorProbeIndex = -1;
    node.typeFlags = 1;
    node.materialCount = static_cast<int32_t>(materials.size());
    // The extra element keeps the array from being empty when no materials are passed. Growing the
    // outer vector moves only the owning pointers, so addresses already stored in nodes stay
    // valid.
    m_NodeMaterials.emplace_back(new RenderNodeMaterial[materials.size() + 1]);
    for (size_t i = 0; i < materials.size(); ++i)
        m_NodeMaterials.back()[i] = RenderNodeMaterial{materials[i].first, materials[i].second};
    node.materials = m_NodeMaterials.back().get();
    node.drawNode = &RecordDraw;
    node.drawBatch = &RecordBatch;
    queue.rendererNodeCount = index + 1;
    return index;
}

CameraLoopContext& RenderLoopTest::MakeContext(int32_t sortMode)
{
    // Creating into m_Holder is what lets TearDown find and release the context. With the matrix
    // set below, a node at z = 5 has view space z of -5.
    CameraLoopContext* context = CreateCameraLoopContext(nullptr, nullptr, m_Holder);
    context->nodeQueue = &m_Queue;
    context->worldToCamera.SetIdentity();
    // Looking down +z: view space z is negated world z.
    context->worldToCamera.Get(2, 2) = -1.0f;
    context->cameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    context->transparencySortMode = sortMode;
    return *context;
}

std::vector<int32_t> RenderLoopTest::PassTypes(const ForwardShaderRenderLoop& loop)
{
    std::vector<int32_t> types;
    for (const ForwardPassItem& item : loop.items)
        types.push_back(item.GetPassType());
    return types;
}
