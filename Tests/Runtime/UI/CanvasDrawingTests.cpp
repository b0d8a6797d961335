#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRendererMap.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/CanvasBatchIntermediateRenderer.h"
#include "Runtime/UI/CanvasGeometryBuffers.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/UI/CanvasTestFixture.h"

namespace
{
// A world-space canvas drawn for one camera on the recording device: its batch renderers are turned
// into nodes and drawn as the render loop would.
class CanvasDrawingTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        SetRealGfxDevice(&device);
        SetGfxDevice(&device);
        material = static_cast<Material*>(
            Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault));
        canvas = &NewCanvas("canvas", UI::Canvas::kWorldSpace);
        GameObject& eye = NewUIObject("camera");
        camera = &Add<Camera>(eye);
    }
    void TearDown() override
    {
        GetCameraRendererMap().TrimAll();
        CanvasTest::TearDown();
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
    }

    // A grid of vertexCount / 4 quads at (x, y), 10 units each, as one submesh.
    Mesh& Quads(float x, float y, uint32_t vertexCount)
    {
        Mesh* mesh = static_cast<Mesh*>(Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        std::vector<Vector3f> positions;
        std::vector<uint32_t> indices;
        for (uint32_t q = 0; q < vertexCount / 4; ++q)
        {
            const uint32_t v = q * 4;
            positions.insert(positions.end(), {{x, y, 0}, {x + 10, y, 0}, {x + 10, y + 10, 0}, {x, y + 10, 0}});
            indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        mesh->SetVertices(positions.data(), positions.size());
        mesh->ResizeSubMeshes(1, false);
        mesh->SetTriangles(0, kPrimitiveTriangles, indices.data(), static_cast<uint32_t>(indices.size()), true, 0);
        return *mesh;
    }
    // Drawn with the fixture's material unless another is given.
    void Element(Mesh& mesh, Material* with = nullptr)
    {
        GameObject& go = NewUIObject("element", &canvas->GetGameObject());
        UI::CanvasRenderer& renderer = Add<UI::CanvasRenderer>(go);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(with != nullptr ? with : material, 0);
        renderer.SetMesh(&mesh);
        go.SetActive(true);
    }

    // The frame: batches, then the camera's batch renderers, each as a node drawn with every channel.
    std::vector<UI::CanvasBatchIntermediateRenderer*> DrawForCamera()
    {
        canvas->UpdateBatches(false);
        uint16_t counter = 0;
        canvas->AddBatchesToCamera(*camera, counter, true);
        std::vector<UI::CanvasBatchIntermediateRenderer*> made;
        IntermediateRenderers* list = GetCameraRendererMap().Find(camera->GetInstanceID());
        if (list == nullptr)
            return made;
        device.ClearCalls();
        for (size_t i = 0; i < list->GetCount(); ++i)
        {
            auto* renderer = static_cast<UI::CanvasBatchIntermediateRenderer*>(list->GetRenderer(i));
            made.push_back(renderer);
            RenderNodeQueue queue(kMemDynamicArray);
            queue.ResizeNodes(1);
            std::memset(queue.GetNodes(), 0, sizeof(RenderNode));
            PageAllocatorCursor pages(queue.GetPages());
            const RenderNodeAddRequest request = {0.0f, 0, &pages, nullptr};
            const int32_t index = renderer->AddAsRenderNode(queue, request);
            EXPECT_EQ(0, index);
            if (index != 0)
                continue;
            RenderNode& node = queue.GetNodes()[0];
            int32_t channels = static_cast<int32_t>(canvas->GetBatchData().vertexChannelMask);
            node.drawNode(queue, 0, 0, &channels);
            node.cleanup(queue, 0);
        }
        return made;
    }

    RecordingGfxDevice device;
    Material* material = nullptr;
    UI::Canvas* canvas = nullptr;
    Camera* camera = nullptr;
};
} // namespace

TEST_F(CanvasDrawingTest, OverlappingQuadsOfOneMaterialDrawInOneCallFromTheCanvasBuffers)
{
    Element(Quads(0, 0, 4));
    Element(Quads(5, 5, 4));
    const std::vector<UI::CanvasBatchIntermediateRenderer*> made = DrawForCamera();

    ASSERT_EQ(1u, made.size());
    EXPECT_EQ(1u, device.CountCalls("DrawBuffers"));
    EXPECT_EQ(1u, made[0]->GetOrder());
    // The vertex job wrote both quads, 24 bytes apart, into the canvas's vertex buffer.
    const CanvasGeometryBuffers* buffers = canvas->GetBatchData().geometryBuffers;
    ASSERT_NE(nullptr, buffers);
    const std::vector<uint8_t>& bytes = static_cast<RecordingGfxBuffer*>(buffers->vertexBuffer)->bytes;
    ASSERT_GE(bytes.size(), 8u * 24u);
    float x[2];
    std::memcpy(&x[0], bytes.data() + 24, sizeof(float));
    std::memcpy(&x[1], bytes.data() + 4 * 24 + 24, sizeof(float));
    EXPECT_EQ(10.0f, x[0]);
    EXPECT_EQ(15.0f, x[1]);
    // No sorting layer or order: the renderer's key has only bits 31 and 15 below the group word.
    EXPECT_EQ(0xFFFFF00080008000ull, made[0]->GetSortingData(0));
}

TEST_F(CanvasDrawingTest, DrawPastSixtyFiveThousandVerticesSplitsIntoTwoCalls)
{
    Element(Quads(0, 0, 30000));
    Element(Quads(20, 0, 30000));
    Element(Quads(40, 0, 30000));
    const std::vector<UI::CanvasBatchIntermediateRenderer*> made = DrawForCamera();

    ASSERT_EQ(1u, made.size());
    ASSERT_EQ(2u, made[0]->GetDrawCalls().size());
    EXPECT_EQ(60000u, made[0]->GetDrawCalls()[0].range.vertexCount);
    EXPECT_EQ(2u, device.CountCalls("DrawBuffers"));
}

TEST_F(CanvasDrawingTest, BuffersHeldByLastFramesRenderersAreReplacedOtherwiseKeptUnlessTooSmall)
{
    Element(Quads(0, 0, 8));
    DrawForCamera();
    const CanvasGeometryBuffers* first = canvas->GetBatchData().geometryBuffers;
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(2, first->referenceCount);

    // Last frame's renderer still holds the pair: the rebuild makes its own.
    canvas->SetRenderDataFlags(CanvasRenderData::kRegenerateBatches);
    canvas->UpdateBatches(false);
    canvas->WaitForBatchJobs();
    const CanvasGeometryBuffers* second = canvas->GetBatchData().geometryBuffers;
    EXPECT_NE(first, second);
    ASSERT_NE(nullptr, second);
    const GfxBuffer* vertices = second->vertexBuffer;

    // Alone with the canvas and large enough: kept.
    GetCameraRendererMap().TrimAll();
    EXPECT_EQ(1, second->referenceCount);
    canvas->SetRenderDataFlags(CanvasRenderData::kRegenerateBatches);
    canvas->UpdateBatches(false);
    canvas->WaitForBatchJobs();
    EXPECT_EQ(second, canvas->GetBatchData().geometryBuffers);
    EXPECT_EQ(vertices, canvas->GetBatchData().geometryBuffers->vertexBuffer);

    // Grown past its size: a new pair. The old buffer is freed before the new one is made, so the new
    // one may take its address; its size tells them apart.
    const uint32_t keptSize = vertices->GetDesc().size;
    Element(Quads(30, 0, 8));
    canvas->UpdateBatches(false);
    canvas->WaitForBatchJobs();
    ASSERT_NE(nullptr, canvas->GetBatchData().geometryBuffers);
    EXPECT_GE(canvas->GetBatchData().geometryBuffers->vertexBuffer->GetDesc().size, 16u * 24u);
    EXPECT_GT(canvas->GetBatchData().geometryBuffers->vertexBuffer->GetDesc().size, keptSize);
}

TEST_F(CanvasDrawingTest, ACanvasGoneFirstLeavesItsListedRenderersWithoutItsBuffers)
{
    Element(Quads(0, 0, 4));
    const std::vector<UI::CanvasBatchIntermediateRenderer*> made = DrawForCamera();
    ASSERT_EQ(1u, made.size());
    canvas->ReleaseBatches();
    EXPECT_TRUE(made[0]->GetDrawCalls().empty());
    EXPECT_EQ(nullptr, canvas->GetBatchRendererList());
    EXPECT_EQ(nullptr, canvas->GetBatchData().geometryBuffers);
    // The listed renderer draws nothing any more and is destroyed with its list.
    RenderNodeQueue queue(kMemDynamicArray);
    queue.ResizeNodes(1);
    // A refused add leaves the node as it was: cleared, the queue's clean-up finds nothing to release.
    std::memset(queue.GetNodes(), 0, sizeof(RenderNode));
    PageAllocatorCursor pages(queue.GetPages());
    const RenderNodeAddRequest request = {0.0f, 0, &pages, nullptr};
    EXPECT_EQ(-1, made[0]->AddAsRenderNode(queue, request));
}

TEST_F(CanvasDrawingTest, VertexJobOnWorkersWritesWhatTheCallingThreadWrites)
{
    for (int i = 0; i < 300; ++i)
        Element(Quads(static_cast<float>(i % 20) * 12, static_cast<float>(i / 20) * 12, 4));
    canvas->UpdateBatches(false);
    canvas->WaitForBatchJobs();
    const std::vector<uint8_t> inline_ =
        static_cast<RecordingGfxBuffer*>(canvas->GetBatchData().geometryBuffers->vertexBuffer)->bytes;

    CreateJobQueue("Canvas Drawing Test", "Worker", 4);
    for (int round = 0; round < 3; ++round)
    {
        canvas->SetRenderDataFlags(CanvasRenderData::kRegenerateBatches);
        canvas->UpdateBatches(false);
        // The vertex job waits for the batch job on a worker; the canvas waits for both.
        canvas->WaitForBatchJobs();
        ASSERT_NE(nullptr, canvas->GetBatchData().geometryBuffers);
        EXPECT_EQ(inline_, static_cast<RecordingGfxBuffer*>(canvas->GetBatchData().geometryBuffers->vertexBuffer)->bytes);
    }
    DestroyJobQueue();
}

// A camera outside the render manager's lists (a capture) is handed the world canvas's batches as
// its culling starts: the culling jobs on the workers read its one-frame list complete, and nothing
// writes the list again before the camera has drawn.
TEST_F(CanvasDrawingTest, ACaptureCameraCullsTheBatchesAddedAsItsCullingStarts)
{
    Element(Quads(0, 0, 4));
    Material* other = static_cast<Material*>(
        Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault));
    Element(Quads(-20, 0, 4), other);
    camera->GetGameObject().QueryComponent<Transform>()->SetLocalPosition(Vector3f(0.0f, 0.0f, -40.0f));
    camera->ResetFields();
    camera->SetEnabled(false);
    ASSERT_TRUE(camera->IsValidToRender());
    CreateJobQueue("Canvas Capture Test", "Worker", 4);
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        canvas->SetRenderDataFlags(CanvasRenderData::kRegenerateBatches);
        canvas->UpdateBatches(false);
        CullResults results;
        camera->CullWithReplacement(nullptr, 0, results);
        ASSERT_TRUE(results.cullingDone);
        const IntermediateRenderers* own = GetCameraRendererMap().Find(camera->GetInstanceID());
        ASSERT_NE(nullptr, own);
        EXPECT_EQ(2u, own->GetCount());
        EXPECT_EQ(2, results.visibleIndices[kSourceCameraIntermediateRenderers].size);
        GetCameraRendererMap().TrimAll();
    }
    DestroyJobQueue();
}
