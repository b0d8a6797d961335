/*
 * Checks how the lights that touch an object are sorted into a main light, pixel lights, vertex
 * lights and spherical harmonics, and how the chosen lights become shader constants, keywords and
 * scissor rectangles. The fixture's tests fill a visible light set, build one object's light set
 * from importance values and, in some cases, pass it on to the setup functions. The later tests
 * skip that selection and feed single light states or screen rectangles straight to the setup
 * code.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/RenderLoops/ForwardLights.h"
#include "Runtime/Camera/RenderLoops/LightProbeContext.h"
#include "Runtime/Camera/RenderLoops/LightScissor.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
// The parts of a light that the selection tests vary. A renderMode of 1 is used for a light that
// counts as important, 0 for the ordinary ones.
struct TestLight
{
    int32_t type;
    int32_t renderMode;
    bool cookie;
};

class ForwardLightsTest : public ::testing::Test
{
protected:
    void TearDown() override { m_Lights.Clear(); }

    void AddLights(const std::vector<TestLight>& lights)
    {
        for (size_t i = 0; i < lights.size(); ++i)
        {
            // The new state starts with a reference held by this function, given up at the end of
            // the loop body once the record is appended. From then on the tests rely on m_Lights
            // to keep it alive until Clear.
            SharedLightState* state = VZ_NEW(SharedLightState, kMemDefault)(kMemDefault);
            state->m_Type = lights[i].type;
            state->m_Range = 10.0f;
            state->m_FinalColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
            state->m_LocalToWorld.SetTranslate(Vector3f(static_cast<float>(i), 2.0f, 0.0f));
            state->m_WorldToLocal.SetIdentity();
            VisibleLightData record;
            // Zeroes the fields not set below. It has to come first, as it would wipe anything
            // assigned earlier.
            std::memset(static_cast<void*>(&record), 0, sizeof(record));
            record.light = state;
            record.bakingOutput = LightBakingOutput();
            record.renderMode = lights[i].renderMode;
            record.lightType = lights[i].type;
            record.cullingMask = 0xFFFFFFFFu;
            record.fade = 1.0f;
            // A non-zero texture ID is what marks the light as having a cookie.
            record.cookieBinding.textureID = lights[i].cookie ? 77u : 0u;
            m_Lights.Append(record);
            state->Release();
        }
    }

    // Builds the light set of one object. Entry i of the importance list belongs to light i of
    // m_Lights, so AddLights has to run first, and the tests list the values from highest to
    // lowest. The result lies inside m_Buffer, so use it before building another set, which may
    // move the buffer.
    const ObjectLightSet& Build(const std::vector<float>& importance, uint32_t flags, int32_t budget)
    {
        m_Candidates.clear();
        for (size_t i = 0; i < importance.size(); ++i)
            m_Candidates.push_back(PerNodeLightEntry{static_cast<int32_t>(i), importance[i]});
        RenderNode node;
        std::memset(static_cast<void*>(&node), 0, sizeof(node));
        // With the rest of the node zeroed, this is a unit box around the origin.
        node.worldAABB.extent = Vector3f(0.5f, 0.5f, 0.5f);
        ForwardLightSettings settings;
        settings.flags = flags;
        settings.pixelLightBudget = budget;
        settings.occlusionFlags = 0;
        const uint32_t offset =
            BuildObjectLightSet(m_Buffer, m_Candidates.data(), static_cast<uint32_t>(m_Candidates.size()), m_Lights,
                                node, nullptr, false, settings, 0.0f, m_Probes);
        return GetObjectLightSet(m_Buffer, offset);
    }

    VisibleLightSet m_Lights;
    std::vector<PerNodeLightEntry> m_Candidates;
    dynamic_array<uint8_t> m_Buffer;
    LightProbeContext m_Probes;
};

const TestLight kPoint = {kLightPoint, 0, false};
const TestLight kSpot = {kLightSpot, 0, false};
} // namespace

// The last pixel light is dimmed as the next candidate gets close to it in importance, and the
// share it loses is given back as a vertex light, so light does not pop when the two swap places.
TEST_F(ForwardLightsTest, BudgetTwoFadesTheSecondPixelLightIntoTheFirstOfThreeVertexLights)
{
    AddLights({kPoint, kPoint, kPoint, kPoint});
    const ObjectLightSet& set = Build({5.0f, 4.9f, 4.8f, 1.0f}, 0, 2);
    ASSERT_EQ(2, set.pixelLightCount);
    // Four lights give five entries because light 1 is listed twice: pixel lights 0 and 1, then
    // vertex lights 1, 2 and 3.
    ASSERT_EQ(3, set.vertexLightCount);
    EXPECT_EQ(0, set.GetLights()[0]);
    EXPECT_EQ(1, set.GetLights()[1]);
    // The faded pixel light enters again as the first vertex light.
    EXPECT_EQ(1, set.GetLights()[2]);
    EXPECT_EQ(2, set.GetLights()[3]);
    EXPECT_EQ(3, set.GetLights()[4]);
    // The fade is where the last pixel light lies between the first light left out and the pixel
    // light before it: 0.1 / 0.201 is about 0.4975. The 0.001 keeps the divisor above zero when
    // the importances are equal.
    EXPECT_NEAR((4.9f - 4.8f) / (5.0f - 4.8f + 0.001f), set.lastPixelLightFade, 1e-5f);
    EXPECT_NEAR(0.4975f, set.lastPixelLightFade, 1e-3f);

    DeviceBuiltinValues builtins;
    ShaderPassContext context;
    SetupForwardBaseLights(builtins, set, m_Lights, context, 0, 0);
    // Vertex slot 0 gets the remainder, 1 - 0.4975 = 0.5025, so both halves of light 1 add up to
    // its full colour.
    EXPECT_NEAR(1.0f - set.lastPixelLightFade, builtins.vectors[kShaderVecLightColor0].x, 1e-5f);
    EXPECT_NEAR(0.5025f, builtins.vectors[kShaderVecLightColor0].x, 1e-3f);
    EXPECT_TRUE(context.keywords.IsEnabled(kKeywordVertexLightOn));
    // The fourth slot is empty: no colour, attenuation 1.
    EXPECT_EQ(0.0f, builtins.vectors[kShaderVecLightColor0 + 3].x);
    EXPECT_EQ(1.0f, builtins.vectors[kShaderVec4LightAtten0].w);
}

// The fade needs a second pixel light of the same class to measure against; in both cases here it
// stays at 1, which means full strength.
TEST_F(ForwardLightsTest, NoFadeWithoutACandidateBeforeTheBoundaryOrAcrossImportanceClasses)
{
    struct Case
    {
        std::vector<TestLight> lights;
        std::vector<float> importance;
        int32_t budget;
    };
    const TestLight important = {kLightPoint, 1, false};
    // With a budget of 1 there is no pixel light ahead of the last one. In the second case there
    // is one, but it is an important light at 1005, which is no measure for an ordinary light at
    // 4.9.
    const Case cases[] = {
        {{kPoint, kPoint, kPoint}, {5.0f, 4.9f, 4.8f}, 1},
        {{important, kPoint, kPoint}, {1005.0f, 4.9f, 4.8f}, 2},
    };
    for (const Case& c : cases)
    {
        // Candidate indices start at 0 for each case, so the previous case's lights have to go
        // first.
        m_Lights.Clear();
        AddLights(c.lights);
        const ObjectLightSet& set = Build(c.importance, 0, c.budget);
        EXPECT_EQ(c.budget, set.pixelLightCount);
        EXPECT_EQ(1.0f, set.lastPixelLightFade);
    }
}

// With no pixel lights allowed, the first four of six lights fill the vertex slots and the other
// two are added to the SH.
TEST_F(ForwardLightsTest, BudgetZeroGivesFourVertexLightsAndTheRestToTheSH)
{
    AddLights({kPoint, kPoint, kPoint, kPoint, kPoint, kPoint});
    const ObjectLightSet& set = Build({6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f}, 0, 0);
    EXPECT_EQ(0, set.pixelLightCount);
    ASSERT_EQ(4, set.vertexLightCount);
    SphericalHarmonicsL2 zero;
    // The set does not list the lights folded into the SH, so a result other than zero is the
    // evidence that they arrived.
    EXPECT_NE(zero, set.sh);
}

TEST_F(ForwardLightsTest, DirectionalLightWithACookieIsNeverTheMainLight)
{
    AddLights({{kLightDirectional, 0, true}, {kLightDirectional, 0, false}});
    const ObjectLightSet& set = Build({3.0f, 2.0f}, 0, 4);
    // Light 0 has the higher importance but carries a cookie, so light 1 becomes the main light.
    // Light 0 turns into a pixel light, and the main light is not part of that count.
    EXPECT_EQ(1, set.mainLight);
    ASSERT_EQ(1, set.pixelLightCount);
    EXPECT_EQ(0, set.GetLights()[0]);
}

TEST_F(ForwardLightsTest, VertexLitModeWritesEightOfTenAndSetsSpotWhenOneIsASpot)
{
    // The spot light is at index 7, the last of the eight that fit, so the keyword check also
    // shows that the eighth light is looked at.
    AddLights({kPoint, kPoint, kPoint, kPoint, kPoint, kPoint, kPoint, kSpot, kPoint, kPoint});
    const ObjectLightSet& set =
        Build({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, ForwardLightSettings::kVertexLitMode, 4);
    // This mode has neither a main light nor pixel lights, whatever the budget of 4 would allow.
    EXPECT_EQ(-1, set.mainLight);
    EXPECT_EQ(0, set.pixelLightCount);
    EXPECT_EQ(8, set.vertexLightCount);
    DeviceBuiltinValues builtins;
    builtins.matrices[kShaderMatMatrixV].SetIdentity();
    ShaderPassContext context;
    SetupVertexLitLights(builtins, set, m_Lights, context);
    EXPECT_EQ(8.0f, builtins.vectors[kShaderVecVertexLightParams].x);
    EXPECT_TRUE(context.keywords.IsEnabled(kKeywordSpot));
    // The two keywords exclude each other: one spot among seven point lights selects the spot
    // variant for the whole set.
    EXPECT_FALSE(context.keywords.IsEnabled(kKeywordPoint));
}

// The budget of 4 would cover both lights, but the flag overrides it. Two lights fit into the four
// vertex slots, so none is left for the SH.
TEST_F(ForwardLightsTest, AdditiveLightsOffMovesEveryLightToVertexOrSH)
{
    AddLights({kPoint, kPoint});
    const ObjectLightSet& set = Build({2.0f, 1.0f}, ForwardLightSettings::kNoAdditiveLights, 4);
    EXPECT_EQ(0, set.pixelLightCount);
    EXPECT_EQ(2, set.vertexLightCount);
}

namespace
{
// Returns a state whose reference belongs to the caller, who has to release it. The final colour
// differs from the plain colour, so a test can tell which one was used.
SharedLightState* NewLightState(int32_t type)
{
    SharedLightState* state = VZ_NEW(SharedLightState, kMemDefault)(kMemDefault);
    state->m_Type = type;
    state->m_Range = 4.0f;
    state->m_SpotAngle = 90.0f;
    // Has to agree with the angle above; changing one without the other makes the spot
    // expectations wrong.
    state->m_SpotCotangent = 1.0f; // cot(45 degrees)
    state->m_CookieSize = 2.0f;
    state->m_Color = ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f);
    state->m_FinalColor = ColorRGBAf(2.0f, 1.0f, 0.5f, 1.0f);
    state->m_LocalToWorld.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    // The inverse of the translation above, written by hand because the two matrices are set
    // independently here.
    state->m_WorldToLocal.SetTranslate(Vector3f(-1.0f, -2.0f, -3.0f));
    return state;
}
} // namespace

TEST(ForwardLightSetupTest, AdditiveLightsWritePositionKeywordMatrixAndFadedColour)
{
    struct Case
    {
        int32_t type;
        uint32_t cookie;
        int keyword;
        // 1 where the vector is a position, 0 for directional lights, where it is a direction.
        float positionW;
    };
    const Case cases[] = {
        {kLightPoint, 0, kKeywordPoint, 1.0f},
        {kLightPoint, 5, kKeywordPointCookie, 1.0f},
        {kLightSpot, 0, kKeywordSpot, 1.0f},
        {kLightDirectional, 0, kKeywordDirectional, 0.0f},
        {kLightDirectional, 5, kKeywordDirectionalCookie, 0.0f},
    };
    for (const Case& c : cases)
    {
        SharedLightState* light = NewLightState(c.type);
        light->m_CookieBinding.textureID = c.cookie;
        DeviceBuiltinValues builtins;
        ShaderPassContext context;
        // Leaves a keyword on as if from an earlier light, so the loop below also proves that the
        // setup switches off what it does not need.
        context.keywords.Enable(kKeywordSpot);
        SetupForwardAddLight(builtins, *light, context, c.cookie, 8, 9, 0.5f);
        // Relies on the light keywords having consecutive values from kKeywordSpot to
        // kKeywordPointCookie; one added outside that range would go unchecked.
        for (int keyword = kKeywordSpot; keyword <= kKeywordPointCookie; ++keyword)
            EXPECT_EQ(keyword == c.keyword, context.keywords.IsEnabled(keyword)) << c.type << " " << keyword;
        EXPECT_EQ(c.positionW, builtins.vectors[kShaderVecWorldSpaceLightPos0].w) << c.type;
        // The final colour (2, 1, 0.5, 1) times the fade of 0.5, alpha included.
        EXPECT_EQ(Vector4f(1.0f, 0.5f, 0.25f, 0.5f), builtins.vectors[kShaderVecMainLightColor]) << c.type;
        light->Release();
    }
}

TEST(ForwardLightSetupTest, WorldToLightMatrixByType)
{
    SharedLightState* point = NewLightState(kLightPoint);
    Matrix4x4f matrix;
    ASSERT_TRUE(ComputeWorldToLightMatrix(*point, matrix));
    // The light's own origin maps to zero, a point one range away to unit distance.
    const Vector3f far = matrix.MultiplyPoint3(Vector3f(5.0f, 2.0f, 3.0f));
    // (5, 2, 3) minus the light's position is (4, 0, 0), and dividing by the range of 4 gives 1.
    EXPECT_FLOAT_EQ(1.0f, far.x);
    EXPECT_FLOAT_EQ(0.0f, far.y);
    point->Release();

    SharedLightState* spot = NewLightState(kLightSpot);
    ASSERT_TRUE(ComputeWorldToLightMatrix(*spot, matrix));
    // w = 2 tan(A/2) z / range: 2 * 1 * 4 / 4 at a point four units ahead.
    EXPECT_FLOAT_EQ(0.5f, matrix.Get(3, 2));
    spot->Release();

    SharedLightState* directional = NewLightState(kLightDirectional);
    Matrix4x4f untouched;
    untouched.SetIdentity();
    // A directional light without a cookie has no use for this matrix, and the function reports
    // false, so callers must check the result before using it.
    EXPECT_FALSE(ComputeWorldToLightMatrix(*directional, untouched));
    directional->m_CookieBinding.textureID = 3;
    ASSERT_TRUE(ComputeWorldToLightMatrix(*directional, matrix));
    const Vector3f center = matrix.MultiplyPoint3(Vector3f(1.0f, 2.0f, 3.0f));
    // The light's own position lands in the middle of the cookie texture, at 0.5 in x and y.
    // Scaling by the cookie size does not show at this point.
    EXPECT_FLOAT_EQ(0.5f, center.x);
    EXPECT_FLOAT_EQ(0.5f, center.y);
    EXPECT_FLOAT_EQ(0.0f, center.z);
    directional->Release();
}

TEST(ForwardLightSetupTest, VertexRecordByTypeAndUnsupportedTypes)
{
    SharedLightState* spot = NewLightState(kLightSpot);
    LightVertexRecord record;
    BuildLightVertexRecord(*spot, record);
    EXPECT_EQ(1.0f, record.values[0]);
    EXPECT_EQ(1.0f, record.values[3]);
    EXPECT_EQ(4.0f, record.values[12]);
    // 25 divided by the squared range of 4. A directional light gets 0 here, so it does not fall
    // off.
    EXPECT_FLOAT_EQ(25.0f / 16.0f, record.values[13]);
    EXPECT_EQ(90.0f, record.values[14]);
    EXPECT_EQ(static_cast<float>(kLightSpot), record.values[15]);
    spot->Release();

    SharedLightState* directional = NewLightState(kLightDirectional);
    // The same record is filled again, so the builder has to overwrite or zero whatever the
    // previous light left in it.
    BuildLightVertexRecord(*directional, record);
    EXPECT_EQ(0.0f, record.values[3]);
    EXPECT_EQ(0.0f, record.values[13]);
    // A directional light has no cone, and -1 says so in the slot where the spot stores its angle
    // of 90.
    EXPECT_EQ(-1.0f, record.values[14]);
    directional->Release();

    // An unknown type keeps only colour and range.
    SharedLightState* unknown = NewLightState(7);
    BuildLightVertexRecord(*unknown, record);
    EXPECT_EQ(4.0f, record.values[12]);
    EXPECT_EQ(0.0f, record.values[0]);
    EXPECT_EQ(0.0f, record.values[15]);
    unknown->Release();
}

TEST(LightScissorTest, LightRectangleInViewportPixelsPerStereoMode)
{
    const float viewport[4] = {10.0f, 20.0f, 200.0f, 100.0f};
    // In a viewport of 200 by 100 the left rectangle covers x 50 to 150 and y 50 to 75. The right
    // one starts at 0.5, rounded up to 1, and covers y 0 to 50. Joined they span x 1 to 150 and y
    // 0 to 75, a width of 149 and a height of 75.
    const LightScreenRect rects[2] = {{0.25f, 0.5f, 0.5f, 0.25f}, {0.0025f, 0.0f, 0.25f, 0.5f}};
    struct Case
    {
        int32_t stereoMode;
        // Adds the viewport's corner (10, 20) to the result, which moves (50, 50) to (60, 70).
        bool addOrigin;
        GfxRectInt left;
        GfxRectInt right;
    };
    auto rect = [](int32_t x, int32_t y, int32_t w, int32_t h) {
        GfxRectInt r;
        r.x = x;
        r.y = y;
        r.width = w;
        r.height = h;
        return r;
    };
    // The right eye starts at x 0.5 pixels, rounded up; single-pass stereo joins both eyes, and the
    // side-by-side mode moves the right one by half the viewport.
    const Case cases[] = {
        {kSinglePassStereoNone, false, rect(50, 50, 100, 25), GfxRectInt()},
        {kSinglePassStereoNone, true, rect(60, 70, 100, 25), GfxRectInt()},
        {kSinglePassStereoInstancing, false, rect(1, 0, 149, 75), rect(1, 0, 149, 75)},
        {kSinglePassStereoSideBySide, false, rect(1, 0, 149, 75), rect(101, 0, 149, 75)},
    };
    auto same = [](const GfxRectInt& a, const GfxRectInt& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    for (const Case& c : cases)
    {
        RecordingGfxDevice device;
        // The mode is read from the device, so it has to be set before the scissor call.
        device.SetSinglePassStereo(c.stereoMode);
        SetLightScissorRect(rects, c.addOrigin, viewport, device);
        // Without stereo the rectangle goes to the device's ordinary scissor, and the case's right
        // rectangle is not looked at. The stereo modes store one rectangle per eye in the stereo
        // block.
        if (c.stereoMode == kSinglePassStereoNone)
        {
            EXPECT_TRUE(device.scissorEnabled) << c.addOrigin;
            EXPECT_TRUE(same(c.left, device.scissorRect)) << c.addOrigin << " " << device.scissorRect.x;
            continue;
        }
        const SinglePassStereo& stereo = device.GetSinglePassStereoBlock();
        EXPECT_TRUE(same(c.left, stereo.GetScissorRect(kStereoEyeLeft))) << c.stereoMode;
        EXPECT_TRUE(same(c.right, stereo.GetScissorRect(kStereoEyeRight))) << c.stereoMode;
    }

    // Putting the saved state back.
    RecordingGfxDevice device;
    EnableLightScissor(true, rect(1, 2, 3, 4), device);
    EXPECT_TRUE(device.scissorEnabled);
    EXPECT_TRUE(same(rect(1, 2, 3, 4), device.scissorRect));
    EnableLightScissor(false, rect(1, 2, 3, 4), device);
    EXPECT_FALSE(device.scissorEnabled);
}
