/*
 * Tests how a list of vertex streams becomes a vertex layout: the stride, the components in each
 * texture-coordinate channel, and the layout hash. The list comes from the renderer's defaults,
 * from a custom list or from the channels of its mesh, and UpdateVertexLayout turns it into
 * channel descriptors. A hash other than zero marks a finished layout, so a further update does
 * nothing until the hash is cleared. The last test covers the separate layout of per-instance
 * records.
 */
#include <vector>
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleInstanceLayout.h"
#include "Tests/Runtime/ParticleSystem/Renderer/ParticleRendererTestSupport.h"

namespace
{
class ParticleVertexLayoutTest : public ParticleRendererTest
{
protected:
    // Returns a renderer whose layout has already been built once. Tests that count log messages
    // must include that build.
    ParticleSystemRenderer& Custom(const std::vector<uint8_t>& streams)
    {
        ParticleSystemRenderer& renderer = NewRenderer();
        ParticleRendererFields f = renderer.GetFields();
        f.useCustomVertexStreams = true;
        renderer.SetFields(f);
        renderer.SetVertexStreams(streams.data(), streams.size());
        renderer.UpdateVertexLayout();
        return renderer;
    }
    // Components of texture-coordinate channels 0 to 3.
    static std::vector<int> TexCoords(const ParticleSystemRenderer& r)
    {
        // The upper byte of a descriptor is the component count, and an unused channel gives 0.
        std::vector<int> c;
        for (int i = 0; i < 4; ++i)
            c.push_back(r.GetChannelDescriptor(kShaderChannelTexCoord0 + i) >> 8);
        return c;
    }
};
} // namespace

TEST_F(ParticleVertexLayoutTest, CustomListsPackTheirExtraValuesIntoFourComponentChannels)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> streams;
        uint16_t stride;
        std::vector<int> texCoords;
    };
    // Strides add up four bytes per float and four for a whole colour. Position, uv, centre and
    // age take 12 + 8 + 12 + 4 = 36, and the 2 + 3 + 1 = 6 extra floats fill one channel with 4
    // and the next with 2. In the second case 12 + 4 + 16 + 8 = 40. The unknown id 50 adds neither
    // bytes nor components, which leaves 12 + 8 = 20.
    const Case cases[] = {
        {"position uv centre age",
         {ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kUV, ParticleSystemVertexStream::kCenter,
          ParticleSystemVertexStream::kAgePercent},
         36,
         {4, 2, 0, 0}},
        {"custom data before the uv",
         {ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kColor,
          ParticleSystemVertexStream::kCustom1XYZW, ParticleSystemVertexStream::kUV},
         40,
         {4, 2, 0, 0}},
        {"empty", {}, 0, {0, 0, 0, 0}},
        {"an invalid id adds nothing",
         {ParticleSystemVertexStream::kPosition, 50, ParticleSystemVertexStream::kSizeXY},
         20,
         {2, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const ParticleSystemRenderer& r = Custom(c.streams);
        EXPECT_EQ(c.stride, r.GetVertexStride()) << c.what;
        EXPECT_EQ(c.texCoords, TexCoords(r)) << c.what;
    }
}

TEST_F(ParticleVertexLayoutTest, TheDefaultBillboardVertexIs36BytesWithOneTwoComponentChannel)
{
    ParticleSystemRenderer& r = NewRenderer();
    r.UpdateVertexLayout();
    // Position 12, normal 12, colour 4 and uv 8 bytes.
    EXPECT_EQ(36, r.GetVertexStride());
    EXPECT_EQ((std::vector<int>{2, 0, 0, 0}), TexCoords(r));
    EXPECT_EQ(3, r.GetChannelDescriptor(kShaderChannelVertex) >> 8);
    // The upper byte, 4, is the number of colour components.
    EXPECT_EQ(0x0402, r.GetChannelDescriptor(kShaderChannelColor));
    EXPECT_EQ(1, r.GetUVCount());
    ASSERT_NE(nullptr, r.GetVertexFormat());
    // The uv comes last, after 12 + 12 + 4 = 28 bytes.
    EXPECT_EQ(28u, r.GetVertexFormat()->GetChannels().channels[kShaderChannelTexCoord0].offset);
}

TEST_F(ParticleVertexLayoutTest, AnInvalidIdIsReportedAtEachBuildAndEqualListsHashEqually)
{
    ParticleSystemRenderer& r = Custom({ParticleSystemVertexStream::kPosition, 50});
    EXPECT_EQ(1u, CountLogged("Unexpected Particle System vertex stream (50)"));
    const uint32_t hash = r.GetLayoutHash();
    // Clearing the hash forces a new build, which reports the bad id a second time but arrives at
    // the same hash.
    r.ClearLayoutHash();
    r.UpdateVertexLayout();
    EXPECT_EQ(2u, CountLogged("Unexpected Particle System vertex stream (50)"));
    EXPECT_EQ(hash, r.GetLayoutHash());
    // The hash is set, so this call returns without building and the message count stays at 2.
    r.UpdateVertexLayout();
    EXPECT_EQ(2u, CountLogged("Unexpected Particle System vertex stream (50)"));

    // The default billboard list, reached once through the defaults and once as a custom list.
    ParticleSystemRenderer& plain = NewRenderer();
    plain.UpdateVertexLayout();
    ParticleSystemRenderer& stretched =
        Custom({ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kNormal,
                ParticleSystemVertexStream::kColor, ParticleSystemVertexStream::kUV});
    ParticleRendererFields f = stretched.GetFields();
    f.renderMode = ParticleSystemRenderMode::kStretch;
    stretched.SetFields(f);
    stretched.UpdateVertexLayout();
    // The hash depends on the resulting layout, not on the render mode or on whether the list was
    // a custom one. Renderers with equal layouts can thus be matched by hash.
    EXPECT_EQ(plain.GetLayoutHash(), stretched.GetLayoutHash());
}

TEST_F(ParticleVertexLayoutTest, MeshModeFollowsTheMeshChannels)
{
    ParticleSystemRenderer& r = NewRenderer();
    Mesh& mesh = NewMesh(3);
    const Vector3f normals[3] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    // Normals, tangents and two uv sets are given to the mesh so that the matching streams appear
    // in the list below. The values are irrelevant; it is the presence of the channels that
    // counts.
    mesh.SetNormals(normals, 3);
    const float tangents[12] = {};
    mesh.SetTangents(tangents, 3);
    const float uv[6] = {};
    mesh.SetUVs(0, uv, 2, 3);
    mesh.SetUVs(1, uv, 2, 3);
    ParticleRendererFields f = r.GetFields();
    f.renderMode = ParticleSystemRenderMode::kMesh;
    f.enableGPUInstancing = false;
    r.SetFields(f);
    r.SetMesh(0, PPtr<Mesh>(mesh.GetInstanceID()));
    r.UpdateCachedMeshes();
    r.UpdateVertexLayout();
    EXPECT_EQ((std::vector<int>{ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kNormal,
                                ParticleSystemVertexStream::kTangent, ParticleSystemVertexStream::kColor,
                                ParticleSystemVertexStream::kUV, ParticleSystemVertexStream::kUV2}),
              Streams(r.GetEffectiveStreams()));
    // Position 12, normal 12, tangent 16 and colour 4 bytes, then texture channels of 2 and 4
    // floats: 44 + 8 + 16 = 68. Unlike the custom lists above, the first channel is not filled up
    // to four.
    EXPECT_EQ(68, r.GetVertexStride());
    EXPECT_EQ((std::vector<int>{2, 4, 0, 0}), TexCoords(r));

    // Without a mesh nothing is listed.
    ParticleSystemRenderer& empty = NewRenderer();
    // The same mesh-mode fields, but with no mesh in any slot, so there are no channels to follow.
    empty.SetFields(f);
    empty.UpdateVertexLayout();
    EXPECT_EQ(0, empty.GetVertexStride());
    EXPECT_TRUE(Streams(empty.GetEffectiveStreams()).empty());
}

TEST_F(ParticleVertexLayoutTest, InstanceRecordsHoldTheTransformColourAndCustomValues)
{
    // No length is passed on, so the list has to finish with kEnd.
    const uint8_t instanced[] = {ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kColor,
                                 ParticleSystemVertexStream::kAnimFrame, ParticleSystemVertexStream::kEnd};
    const ParticleInstanceLayout plain = ComputeParticleInstanceLayout(instanced);
    // The animation frame is the one custom value, 4 bytes. The other 52 are the transform, 48,
    // and the colour, 4.
    EXPECT_EQ(56u, plain.recordBytes);
    EXPECT_EQ(4u, plain.customBytes);
    const uint8_t more[] = {ParticleSystemVertexStream::kPosition,
                            ParticleSystemVertexStream::kNormal,
                            ParticleSystemVertexStream::kUV2,
                            ParticleSystemVertexStream::kNoiseSumXYZ,
                            60,
                            ParticleSystemVertexStream::kEnd};
    const ParticleInstanceLayout noisy = ComputeParticleInstanceLayout(more);
    // This list has no colour, so 48 bytes of transform and 12 for the three noise floats make 60.
    // Normal and second uv add nothing to a record, nor does the unknown id 60, which is reported.
    EXPECT_EQ(60u, noisy.recordBytes);
    EXPECT_EQ(12u, noisy.customBytes);
    EXPECT_EQ(1u, CountLogged("Unexpected Particle System vertex stream (60)"));
}
