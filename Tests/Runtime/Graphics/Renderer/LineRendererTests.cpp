/*
 * Tests how line and trail renderers turn positions into drawn strips, store their shared width
 * and colour parameters, read old serialized data and follow their transforms. For drawing,
 * Prepare schedules the geometry, BuildNodesOfAllRenderers makes the render nodes, and calling a
 * node's draw function sends its vertices to a counting buffer, where they are compared with a
 * strip built directly. Geometry runs as jobs, so the fixture keeps a job queue alive for longer
 * than the device. Width and colour sit in a reference-counted LineParameters record that several
 * renderers may hold, and a writer must first have a record of its own.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Animation/GenericPropertyBinding.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Camera/CameraRenderInfo.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Graphics/LineGeometryJobs.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/LineRenderer.h"
#include "Runtime/Graphics/LineWidthBinding.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Renderers/RendererNodeBuilding.h"
#include "Tests/Runtime/Graphics/Renderer/RendererTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Renderers/LineRendererWriter.h"
#include "Tools/DataTool/Renderers/TrailRendererWriter.h"

namespace
{
// Supplies the job queue, recording device and counting vertex buffer that the rendering tests
// need, plus helpers that make a line or trail on its own game object.
class LineRendererTest : public RendererTestBase
{
protected:
    void SetUp() override
    {
        // The queue comes first and goes last. The device, with its buffer factory, is installed
        // before the base setup runs, so the base class already finds it as the current device.
        CreateJobQueue("Job", "Worker", 2);
        m_Device.reset(new RecordingGfxDevice());
        m_Device->SetDynamicVBOFactory(&CountingDynamicVBO::Create);
        SetGfxDevice(m_Device.get());
        RendererTestBase::SetUp();
    }
    void TearDown() override
    {
        // The base teardown runs while the device is still current. Only then is the device unset
        // and destroyed.
        RendererTestBase::TearDown();
        SetGfxDevice(nullptr);
        // The device waits for the strips' jobs, which need the queue.
        m_Device.reset();
        DestroyJobQueue();
    }

    static LineRenderer& NewLine(const std::vector<Vector3f>& positions)
    {
        GameObject& gameObject = CreateGameObject("Line", "Transform", "LineRenderer", nullptr);
        LineRenderer& line = *gameObject.QueryComponent<LineRenderer>();
        // In world space the positions are used as given, so the place of the transform does not
        // matter unless a test turns this off. An empty list is allowed and gives a line without
        // points.
        line.SetUseWorldSpace(true);
        line.SetPositions(positions.data(), positions.size());
        return line;
    }
    static TrailRenderer& NewTrail()
    {
        GameObject& gameObject = CreateGameObject("Trail", "Transform", "TrailRenderer", nullptr);
        return *gameObject.QueryComponent<TrailRenderer>();
    }
    // The list is taken by value because BuildGeometry wants a pointer to non-const elements. The
    // camera matrix is the identity, which ExpectedStrip also passes, so the two results can be
    // compared.
    static void Prepare(std::vector<BaseRenderer*> renderers)
    {
        RendererListContext context = {};
        context.worldToCamera.SetIdentity();
        LineRenderer::BuildGeometry(renderers.data(), uint32_t(renderers.size()), &context);
    }
    // The downcast holds because SetUp made CountingDynamicVBO::Create the device's buffer
    // factory.
    CountingDynamicVBO& VBO() { return *static_cast<CountingDynamicVBO*>(m_Device->GetDynamicVBO()); }

    std::unique_ptr<RecordingGfxDevice> m_Device;
};

// What the builder writes for the line on its own, as a closed line passes its first position again.
std::vector<uint8_t> ExpectedStrip(const LineRenderer& line)
{
    // A looped line needs at least one position here, since the first one is appended again.
    std::vector<Vector3f> positions(line.GetPositions().begin(), line.GetPositions().end());
    if (line.GetLoop())
        positions.push_back(positions[0]);
    // The buffer is 65,536 bytes and must hold the whole strip. The builder moves the cursor past
    // what it writes, so the distance from the start is the strip's size.
    std::vector<uint8_t> out(1 << 16);
    uint8_t* cursor = out.data();
    BuildLineStripGeometry(cursor, line.GetParameters(), Matrix4x4f::identity, Matrix4x4f::identity,
                           &positions[0].x, nullptr, int32_t(positions.size()), line.GetLoop(), 0.0f);
    out.resize(size_t(cursor - out.data()));
    return out;
}

TEST_F(LineRendererTest, EachLineDrawsItsOwnVerticesFromOneScheduleWhateverItsStride)
{
    struct Case
    {
        std::vector<Vector3f> positions;
        int corners;
        int caps;
        bool loop;
        bool lit;
        // The count expected after Prepare. Without caps and corners it is two for each position:
        // 4 for the segment and 8 for the open square.
        uint32_t vertices;
    };
    const std::vector<Vector3f> square = {Vector3f(0, 0, 5), Vector3f(4, 0, 5), Vector3f(4, 4, 5), Vector3f(0, 4, 5)};
    const std::vector<Vector3f> segment = {Vector3f(0, 0, 5), Vector3f(3, 1, 5)};
    // Lit strips between plain ones start on a whole vertex of their own stride.
    const Case cases[] = {
        {segment, 0, 0, false, false, 4},
        {segment, 0, 3, false, true, 24},
        {square, 2, 0, true, false, 26},
        {square, 0, 0, false, true, 8},
    };
    std::vector<LineRenderer*> lines;
    std::vector<BaseRenderer*> visible;
    for (const Case& c : cases)
    {
        LineRenderer& line = NewLine(c.positions);
        // Caps, corners and lighting must be set before Prepare, which works out the vertex count
        // from them.
        LineParameters& parameters = line.GetWritableParameters();
        parameters.numCornerVertices = c.corners;
        parameters.numCapVertices = c.caps;
        parameters.generateLightingData = c.lit;
        line.SetLoop(c.loop);
        lines.push_back(&line);
        visible.push_back(&line);
    }
    // All four lines go into one call, so their strips come from one schedule and differ only in
    // their byte offsets.
    Prepare(visible);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(cases[i].vertices, lines[i]->GetNodeData().vertexCount) << i;

    RenderNodeQueue queue(kMemTempAlloc);
    // One node per line is expected, and building the nodes must leave no line geometry waiting in
    // the queue.
    ASSERT_EQ(lines.size(), BuildNodesOfAllRenderers(queue));
    EXPECT_EQ(0u, GetQueuedLineGeometryCount());
    for (uint32_t n = 0; n < queue.GetNodeCount(); ++n)
    {
        const RenderNode& node = queue.GetNode(n);
        ASSERT_NE(nullptr, node.drawNode);
        const LineRenderNodeData& data = *static_cast<const LineRenderNodeData*>(node.customData);
        const uint32_t stride = data.hasLightingData != 0 ? kStripVertexSizeLit : kStripVertexSize;
        // The offset is turned into a first vertex by the stride, so a remainder would make the
        // draw start in the middle of a vertex.
        EXPECT_EQ(0u, data.byteOffset % stride);
        EXPECT_EQ(12u | data.hasLightingData, node.typeFlags);
        const size_t draws = VBO().draws.size();
        // The draw function is called directly for this one node, and exactly one new draw must be
        // recorded.
        node.drawNode(queue, n, 0, nullptr);
        ASSERT_EQ(draws + 1, VBO().draws.size());
        const CountingDynamicVBO::Draw& draw = VBO().draws.back();
        // The line is found through the node, not by index, so the test does not depend on the
        // order of the nodes.
        const LineRenderer& line = *static_cast<const LineRenderer*>(static_cast<const Renderer*>(node.renderer));
        EXPECT_EQ(line.GetNodeData().vertexCount, draw.vertexCount);
        EXPECT_EQ(stride, draw.vertexStride);
        EXPECT_EQ(kPrimitiveTriangleStrip, draw.topology);
        const std::vector<uint8_t> expected = ExpectedStrip(line);
        ASSERT_EQ(expected.size(), draw.vertices.size()) << "node " << n;
        // Word by word, so a zero of either sign matches: the colour word compares as its float too.
        for (size_t w = 0; w < expected.size() / 4; ++w)
        {
            // Comparing as floats accepts 0 and -0 as equal. Comparing the bytes covers a colour
            // word whose bits happen to form a NaN, which is never equal to itself as a float.
            float want, got;
            std::memcpy(&want, &expected[w * 4], 4);
            std::memcpy(&got, &draw.vertices[w * 4], 4);
            ASSERT_TRUE(want == got || std::memcmp(&want, &got, 4) == 0) << "node " << n << " word " << w;
        }
    }
}

TEST_F(LineRendererTest, TooManyVerticesWarnAndDrawNothingAndOnePositionIsNoLine)
{
    // 2 vertices of 24 bytes a point: 2,184,534 points need 104,857,632 bytes.
    std::vector<Vector3f> many(2184534);
    // One point fewer would need 104,857,584 bytes, which is just below 100 MiB (104,857,600);
    // this count is just above it.
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = Vector3f(float(i), 0, 5);
    LineRenderer& tooLong = NewLine(many);
    LineRenderer& single = NewLine({Vector3f(0, 0, 5)});
    LineRenderer& drawn = NewLine({Vector3f(0, 0, 5), Vector3f(1, 0, 5)});
    // The three share one call to show that a rejected line does not take the valid one down with
    // it. A vertex count of 0 also means no node, so just one node is built at the end.
    Prepare({&tooLong, &single, &drawn});
    EXPECT_EQ(1, CountLogged("Attempting to render too many vertices in a LineRenderer. Reduce position count, or "
                             "corner vertex count."));
    EXPECT_EQ(0u, tooLong.GetNodeData().vertexCount);
    EXPECT_EQ(0u, single.GetNodeData().vertexCount);
    EXPECT_EQ(4u, drawn.GetNodeData().vertexCount);
    RenderNodeQueue queue(kMemTempAlloc);
    EXPECT_EQ(1u, BuildNodesOfAllRenderers(queue));
}

TEST_F(LineRendererTest, OldDataWithTwoWidthsAndTheWorldSpaceFlagReadsAsCurveAndMultiplier)
{
    struct Case
    {
        float startWidth;
        float endWidth;
        float multiplier;
        float curveStart;
        float curveEnd;
    };
    // The larger width becomes the multiplier if it is above 1, and the curve is divided by it:
    // 0.5 and 2 give multiplier 2 with keys 0.25 and 1. With 0.2 and 0.6 the multiplier stays 1
    // and the keys keep the widths.
    const Case cases[] = {{0.5f, 2.0f, 2.0f, 0.25f, 1.0f}, {0.2f, 0.6f, 1.0f, 0.2f, 0.6f}};
    for (const Case& c : cases)
    {
        LineRenderer& source = NewLine({Vector3f(1, 2, 3), Vector3f(4, 5, 6)});
        LineParameters& parameters = source.GetWritableParameters();
        // The two old widths go in as the curve's keys at times 0 and 1, from which the version 1
        // body is written.
        const AnimationCurve::KeyframeType keys[2] = {AnimationCurve::KeyframeType(0.0f, c.startWidth),
                                                      AnimationCurve::KeyframeType(1.0f, c.endWidth)};
        parameters.widthCurve.AssignKeys(keys, keys + 2);
        parameters.numCapVertices = 5;
        source.SetStartColor(ColorRGBAf(1, 0, 0, 1));
        source.SetEndColor(ColorRGBAf(0, 0, 1, 0.2f));
        const ObjectBody body = MakeLineRendererBody(source, 1);

        LineRenderer& read = NewLine({});
        // NewLine has switched world space on, so it is switched off here; the check after reading
        // then proves that the value came from the data.
        read.SetUseWorldSpace(false);
        // The old layout is matched to the current fields through the type tree stored with it.
        // The version 3 body further down is read without a tree.
        StoredBytes(body.bytes).ReadConverting(read, *body.tree);
        EXPECT_TRUE(read.GetUseWorldSpace());
        ASSERT_EQ(2u, read.GetPositions().size());
        EXPECT_EQ(6.0f, read.GetPositions()[1].z);
        const LineParameters& result = read.GetParameters();
        EXPECT_FLOAT_EQ(c.multiplier, result.widthMultiplier);
        ASSERT_EQ(2, result.widthCurve.GetKeyCount());
        EXPECT_FLOAT_EQ(c.curveStart, result.widthCurve.GetKeys()[0].value);
        EXPECT_FLOAT_EQ(c.curveEnd, result.widthCurve.GetKeys()[1].value);
        EXPECT_EQ(1.0f, result.widthCurve.GetKeys()[1].time);
        EXPECT_EQ(5, result.numCapVertices);
        // Version 1 had no shadow bias.
        EXPECT_EQ(0.0f, result.shadowBias);
        EXPECT_EQ(1.0f, result.colorGradient.Evaluate(0.0f).r);
        EXPECT_EQ(1.0f, result.colorGradient.Evaluate(1.0f).b);
        // Colours are kept in 8 bits per channel, so the alpha of 0.2 is stored as 0.2 * 255 = 51.
        EXPECT_FLOAT_EQ(51.0f / 255.0f, result.colorGradient.Evaluate(1.0f).a);

        // The current form reads back as written.
        const ObjectBody current = MakeLineRendererBody(read, 3);
        LineRenderer& again = NewLine({});
        // ReadBinary returns the number of bytes it used. Equality with the body's size shows that
        // nothing was left over or read beyond the end.
        EXPECT_EQ(current.bytes.size(), StoredBytes(current.bytes).ReadBinary(again));
        EXPECT_TRUE(again.GetUseWorldSpace());
        EXPECT_FLOAT_EQ(c.curveStart, again.GetParameters().widthCurve.GetKeys()[0].value);
        EXPECT_EQ(0.0f, again.GetParameters().shadowBias);
    }
}

TEST_F(LineRendererTest, TrailsDropAPointOnceTheNextHasExpiredAndSlideTheOldestEnd)
{
    TrailRenderer& trail = NewTrail();
    trail.SetTime(1.0f);
    trail.AddPoint(Vector3f(0, 0, 0), 0.0f);
    trail.AddPoint(Vector3f(1, 0, 0), 0.5f);
    trail.AddPoint(Vector3f(3, 0, 0), 1.5f);
    // Points live for 1 second. At 1.4 the point of 0 is too old, but the next one has an age of
    // 0.9, so the segment between them is still partly alive and all three points stay.
    trail.RemoveExpiredPoints(1.4f, false);
    EXPECT_EQ(3, trail.GetPointCount());
    // At 1.6 the point of 0.5 has expired, so the one of 0 goes; the one of 0.5 starts a living segment.
    trail.RemoveExpiredPoints(1.6f, false);
    ASSERT_EQ(2, trail.GetPointCount());
    EXPECT_EQ(0.5f, trail.GetPoint(0).time);

    // The object's present position becomes the head of the strip, which makes three points out of
    // the two stored ones, ordered from newest to oldest.
    trail.worldMatrix.SetTranslate(Vector3f(5, 0, 0));
    LineGeometryJobData job;
    ASSERT_TRUE(trail.MakeJobData(1.6f, Matrix4x4f::identity, job));
    ASSERT_EQ(3, job.pointCount);
    Vector3f positions[3];
    float scales[3];
    // The points have to be assembled before ReleaseJob. The arrays have room for three, which the
    // assertion on pointCount guards.
    TrailRenderer::AssembleTrailPoints(job, positions, scales);
    TrailRenderer::ReleaseJob(job);
    EXPECT_EQ(5.0f, positions[0].x);
    EXPECT_EQ(3.0f, positions[1].x);
    // 10% of the way from the point of 0.5 to the point of 1.5.
    EXPECT_NEAR(1.2f, positions[2].x, 1e-5f);
    EXPECT_EQ(1.0f, scales[2]);

    // The ring grows when full and keeps the order, oldest first.
    trail.AddPoint(Vector3f(4, 0, 0), 1.7f);
    trail.AddPoint(Vector3f(5, 0, 0), 1.8f);
    ASSERT_EQ(4, trail.GetPointCount());
    const float times[4] = {0.5f, 1.5f, 1.7f, 1.8f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(times[i], trail.GetPoint(i).time) << i;
    // With every point expired the trail becomes empty; the newest point is not kept back.
    trail.RemoveExpiredPoints(10.0f, false);
    EXPECT_EQ(0, trail.GetPointCount());

    trail.SetMinVertexDistance(0.1f);
    trail.AddPointIfFarEnough(Vector3f(0, 0, 0), 11.0f);
    trail.AddPointIfFarEnough(Vector3f(0.05f, 0, 0), 11.1f);
    EXPECT_EQ(1, trail.GetPointCount());
    // The distance is measured from the last point that was stored, not the last one offered. From
    // 0 it is 0.11 and passes the minimum of 0.1, while from the rejected point at 0.05 it would
    // be only 0.06.
    trail.AddPointIfFarEnough(Vector3f(0.11f, 0, 0), 11.2f);
    EXPECT_EQ(2, trail.GetPointCount());
}

TEST_F(LineRendererTest, AnimatedWidthOnASharedRecordLeavesTheOtherHolderAlone)
{
    TrailRenderer& animated = NewTrail();
    TrailRenderer& other = NewTrail();
    // This is a reference to the other trail's own pointer, so assigning to it changes the record
    // that trail holds. The old record is released first and the shared one gets a reference for
    // its second holder; without that, the first release would free it under the other.
    LineParameters*& otherRecord = other.GetParametersPointer();
    otherRecord->Release();
    otherRecord = animated.GetParametersPointer();
    otherRecord->AddRef();
    ASSERT_EQ(2, otherRecord->GetRefCount());

    const GenericPropertyBinding& binding = *static_cast<const GenericPropertyBinding*>(GetLineWidthBinding());
    animcore::GenericBinding generic;
    ASSERT_TRUE(binding.BindByName(core::string("m_Parameters.widthMultiplier"), false, generic));
    BoundCurve bound;
    // The result of BindValue is only checked for null. Reading and writing find the renderer
    // through targetObject, so it has to be set first.
    bound.targetObject = &animated;
    ASSERT_NE(nullptr, binding.BindValue(animated, generic, bound));
    // Reading changes nothing.
    EXPECT_EQ(1.0f, binding.GetFloatValue(bound));
    EXPECT_EQ(2, otherRecord->GetRefCount());
    // The write gives the animated trail a copy of its own. The other trail keeps the old record,
    // and both counts end at 1.
    binding.SetFloatValue(bound, 3.0f);
    EXPECT_EQ(3.0f, animated.GetParameters().widthMultiplier);
    EXPECT_EQ(1.0f, other.GetParameters().widthMultiplier);
    EXPECT_NE(&animated.GetParameters(), &other.GetParameters());
    EXPECT_EQ(1, other.GetParameters().GetRefCount());
    EXPECT_EQ(1, animated.GetParameters().GetRefCount());

    // Lines are bound through the same registration.
    LineRenderer& line = NewLine({});
    // The generic binding made from the name is reused as it is; only the target changes from a
    // trail to a line.
    bound.targetObject = &line;
    ASSERT_NE(nullptr, binding.BindValue(line, generic, bound));
    binding.SetFloatValue(bound, 0.25f);
    EXPECT_EQ(0.25f, line.GetParameters().widthMultiplier);
}

TEST_F(LineRendererTest, OldTrailDataKeepsItsWidthsAndFiveColoursAsAGradient)
{
    TrailRenderer& source = NewTrail();
    source.Reset();
    source.SetTime(2.5f);
    source.SetStartWidth(3.0f);
    source.SetEndWidth(1.5f);
    ColorRGBA32 colors[5] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255), ColorRGBA32(0, 0, 255, 255),
                             ColorRGBA32(255, 255, 0, 128), ColorRGBA32(0, 255, 255, 0)};
    // Five evenly spaced keys fall at 0, 0.25, 0.5, 0.75 and 1, the same times the loop below
    // samples.
    source.GetWritableParameters().SetEvenlySpacedColors(colors, 5);
    const ObjectBody body = MakeTrailRendererBody(source, 1);
    TrailRenderer& read = NewTrail();
    StoredBytes(body.bytes).ReadConverting(read, *body.tree);
    EXPECT_EQ(2.5f, read.GetTime());
    EXPECT_EQ(3.0f, read.GetParameters().widthMultiplier);
    // The multiplier takes the larger width, 3, so the end width of 1.5 survives as half of it.
    EXPECT_FLOAT_EQ(3.0f, read.GetStartWidth());
    EXPECT_FLOAT_EQ(1.5f, read.GetEndWidth());
    const Gradient& gradient = read.GetParameters().colorGradient;
    ASSERT_EQ(5, gradient.GetNumColorKeys());
    ASSERT_EQ(5, gradient.GetNumAlphaKeys());
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(ColorRGBA32(gradient.Evaluate(float(i) * 0.25f)), colors[i]) << i;
        // Key times are 16-bit integers with 65535 for time 1. A quarter is 16383.75 and cannot be
        // stored exactly, but the error is at most 1/65535, well inside the tolerance.
        EXPECT_NEAR(float(i) * 0.25f, float(gradient.GetColorTime(i)) / 65535.0f, 1e-4f) << i;
    }
}

TEST_F(LineRendererTest, AMovingTrailRecordsItsPathAndLineBoundsFollowTheirSpace)
{
    TrailRenderer& trail = NewTrail();
    trail.Reset();
    ASSERT_TRUE(trail.IsInScene());
    Transform& transform = *trail.GetGameObject().QueryComponent<Transform>();
    // This uses up the transform changes left from creating the object, so the moves below are
    // seen on their own. It must not record a point.
    GetRendererUpdateManager().ProcessAllTransformChanges(GetRendererRegistryPtr());
    ASSERT_EQ(0, trail.GetPointCount());
    // The first move of an empty trail records where the object was; a move shorter than the minimum
    // distance of 0.1 adds nothing more.
    transform.SetPosition(Vector3f(0.05f, 0, 0));
    GetRendererUpdateManager().ProcessAllTransformChanges(GetRendererRegistryPtr());
    ASSERT_EQ(1, trail.GetPointCount());
    EXPECT_EQ(0.0f, trail.GetPoint(0).position.x);
    // The last recorded point is at 0, so this move covers a distance of 2 and adds a point at the
    // new position.
    transform.SetPosition(Vector3f(2, 0, 0));
    GetRendererUpdateManager().ProcessAllTransformChanges(GetRendererRegistryPtr());
    ASSERT_EQ(2, trail.GetPointCount());
    EXPECT_EQ(2.0f, trail.GetPoint(1).position.x);
    // The bounds hold the points, half the width beyond.
    EXPECT_FLOAT_EQ(2.5f, trail.worldBounds.center.x + trail.worldBounds.extent.x);

    struct Case
    {
        bool worldSpace;
        float centerX;
    };
    // A world-space line stays where its positions are when its transform moves.
    for (const Case c : {Case{false, 11.0f}, Case{true, 1.0f}})
    {
        LineRenderer& line = NewLine({Vector3f(0, 0, 0), Vector3f(2, 0, 0)});
        // The space is chosen before the transform moves, so the update that follows works out the
        // bounds with the setting under test.
        line.SetUseWorldSpace(c.worldSpace);
        line.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(10, 0, 0));
        GetRendererUpdateManager().ProcessAllTransformChanges(GetRendererRegistryPtr());
        EXPECT_FLOAT_EQ(c.centerX, line.worldBounds.center.x) << c.worldSpace;
        EXPECT_FLOAT_EQ(1.5f, line.worldBounds.extent.x) << c.worldSpace;
    }
}

TEST_F(LineRendererTest, EndSettersAddTheSecondKeyTheyNeed)
{
    LineRenderer& line = NewLine({});
    // The reference points into the record this line holds, so the checks below see the setters'
    // work only if they write to that same record.
    Gradient& gradient = line.GetWritableParameters().colorGradient;
    gradient.SetNumColorKeys(1);
    gradient.SetNumAlphaKeys(1);
    line.SetEndColor(ColorRGBAf(0, 1, 0, 0.5f));
    ASSERT_EQ(2, gradient.GetNumColorKeys());
    ASSERT_EQ(2, gradient.GetNumAlphaKeys());
    // A new end key belongs at time 1, which is stored as 65535.
    EXPECT_EQ(65535, gradient.GetColorTime(1));
    EXPECT_EQ(65535, gradient.GetAlphaTime(1));
    EXPECT_EQ(1.0f, gradient.GetKey(1).g);
    // An alpha of 0.5 is 127.5 in 8 bits and is rounded up to 128.
    EXPECT_EQ(128.0f / 255.0f, gradient.GetKey(1).a);
    // The start colour leaves the end keys.
    line.SetStartColor(ColorRGBAf(1, 0, 0, 1));
    EXPECT_EQ(1.0f, gradient.GetKey(0).r);
    EXPECT_EQ(1.0f, gradient.GetKey(1).g);

    TrailRenderer& trail = NewTrail();
    trail.GetWritableParameters().widthMultiplier = 2.0f;
    // A width is the multiplier times the curve's value, so the single key of 1 gives 2 at the end
    // as well.
    EXPECT_EQ(2.0f, trail.GetEndWidth());
    // One key: the end width is a new key at time 1, the start width the existing one.
    trail.SetEndWidth(3.0f);
    trail.SetStartWidth(1.0f);
    const AnimationCurve& curve = trail.GetParameters().widthCurve;
    ASSERT_EQ(2, curve.GetKeyCount());
    EXPECT_EQ(1.0f, curve.GetKeys()[1].time);
    // The setters leave the multiplier at 2 and store the quotient in the curve: 3 / 2 = 1.5 at
    // the end and 1 / 2 = 0.5 at the start.
    EXPECT_EQ(1.5f, curve.GetKeys()[1].value);
    EXPECT_EQ(0.5f, curve.GetKeys()[0].value);
    EXPECT_EQ(1.0f, trail.GetStartWidth());
    EXPECT_EQ(3.0f, trail.GetEndWidth());
}

TEST(LineParametersSharing, UnshareCopiesOnlyASharedRecordAndARacingReleaseFreesTheOldOne)
{
    LineParameters* alone = new LineParameters();
    // A record with a single holder is already private, so the same pointer comes back and the
    // count stays 1.
    EXPECT_EQ(alone, LineParameters::Unshare(alone));
    EXPECT_EQ(1, alone->GetRefCount());

    alone->widthMultiplier = 4.0f;
    alone->numCornerVertices = 7;
    alone->AddRef();
    LineParameters* other = alone;
    // Unshare gives up this holder's reference to the old record and returns a copy with a count
    // of 1, so the old record also falls from 2 to 1.
    LineParameters* mine = LineParameters::Unshare(alone);
    ASSERT_NE(other, mine);
    EXPECT_EQ(1, mine->GetRefCount());
    EXPECT_EQ(1, other->GetRefCount());
    EXPECT_EQ(4.0f, mine->widthMultiplier);
    EXPECT_EQ(7, mine->numCornerVertices);
    EXPECT_TRUE(mine->widthCurve.Equals(&other->widthCurve));
    // Equal keys in separate storage show a deep copy; with shared storage a change to one curve
    // would appear in the other.
    EXPECT_NE(mine->widthCurve.GetKeys().data(), other->widthCurve.GetKeys().data());
    mine->widthMultiplier = 1.0f;
    EXPECT_EQ(4.0f, other->widthMultiplier);
    mine->Release();
    other->Release();

    // The other holder lets go while this one unshares: whichever decrement comes last frees the record.
    for (int round = 0; round < 200; ++round)
    {
        // If the release comes first, Unshare finds one holder and may return the record itself;
        // otherwise it returns a copy. The count must be 1 in both cases. After Unshare only the
        // returned pointer may be used, since the old record may be freed by then. The rounds are
        // repeated because the timing differs from one to the next.
        LineParameters* shared = new LineParameters();
        shared->AddRef();
        std::thread releaser([shared]() { shared->Release(); });
        LineParameters* own = LineParameters::Unshare(shared);
        // A thread must be joined before its object is destroyed, or the program terminates.
        releaser.join();
        EXPECT_EQ(1, own->GetRefCount());
        own->Release();
    }
}
} // namespace
