#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Math/Vector3.h"
#include "Tests/Runtime/Shaders/Materials/MaterialTestSupport.h"

class SharedMaterialData;

// One draw that reached a node's callback: the node, its submesh and the device's world matrix then.
struct RecordedNodeDraw
{
    uint32_t nodeIndex;
    int32_t subMesh;
    Matrix4x4f world;
    bool batched;
    uint32_t batchCount;
};

// Every draw the fixture's node callbacks saw since the test began.
std::vector<RecordedNodeDraw>& RecordedDraws();

// Materials and shaders on the recording device with pass application running, a node queue the
// tests fill, and the draws their node callbacks saw.
class RenderLoopTest : public MaterialTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // One subshader of one pass per light mode ("ALWAYS", "FORWARDBASE", ...), in order.
    static Shader& MakeLightModeShader(const char* name, const std::vector<const char*>& lightModes,
                                       const char* queueTag = nullptr);
    // The built state of a new material of the shader (the fixture holds the reference).
    SharedMaterialData* MakeMaterial(Shader& shader);
    // A node at the position with one material per entry (custom queue -1 keeps the shader's).
    uint32_t AddNode(const Vector3f& position, const std::vector<std::pair<SharedMaterialData*, int32_t>>& materials)
    {
        return AddNodeTo(m_Queue, position, materials);
    }
    uint32_t AddNodeTo(RenderNodeQueue& queue, const Vector3f& position,
                       const std::vector<std::pair<SharedMaterialData*, int32_t>>& materials);

    // A context over the fixture's queue for a camera at the origin looking down +z.
    CameraLoopContext& MakeContext(int32_t sortMode);
    // The pass types of the loop's items in order.
    static std::vector<int32_t> PassTypes(const class ForwardShaderRenderLoop& loop);

    RenderNodeQueue m_Queue;
    CameraRenderLoop m_Holder = {nullptr, nullptr, nullptr};
    std::vector<std::unique_ptr<RenderNodeMaterial[]>> m_NodeMaterials;
    std::vector<SharedMaterialData*> m_Materials;

    RenderLoopTest() : m_Queue(kMemTempJobAlloc) {}
};
