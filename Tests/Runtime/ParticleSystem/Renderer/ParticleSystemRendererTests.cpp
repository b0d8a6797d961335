/*
 * Tests the particle renderer component: its defaults, value limits, stored forms, mesh cache and
 * vertex layout state. Stored forms are made by writing an object to bytes with a type tree, then
 * reading them as plain binary or converting them through the tree. LegacyRenderer supplies
 * records of chosen versions for the converting path. Some state has to be prepared first: waking
 * or UpdateCachedMeshes fills the mesh cache, and UpdateVertexLayout gives the layout hash a value
 * other than zero.
 */
#include <cmath>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Fuzz/ParticleSystemRendererStreamFuzzInput.h"
#include "Tests/Runtime/ParticleSystem/Renderer/ParticleRendererTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"

namespace
{
// A stored renderer of an older version: only the fields given.
struct LegacyRenderer
{
    // The version written into the record selects the conversions that the renderer applies on
    // reading.
    int32_t version = 6;
    uint16_t renderMode = 0;
    Vector3f pivot = Vector3f(0, 0, 0);
    bool useCustomVertexStreams = false;
    bool enableGPUInstancing = true;
    bool applyActiveColorSpace = true;
    // When false, the mask is left out of the record altogether, not written as zero, so the
    // reader has to supply a value itself.
    bool storesMask = false;
    int32_t mask = 27;
    std::vector<uint8_t> streams;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The version goes first, and the names below tie each value to the renderer field of the
        // same name when the record is converted.
        transfer.SetVersion(version);
        transfer.Transfer(renderMode, "m_RenderMode");
        transfer.Transfer(pivot, "m_Pivot");
        transfer.Transfer(useCustomVertexStreams, "m_UseCustomVertexStreams");
        transfer.Transfer(enableGPUInstancing, "m_EnableGPUInstancing");
        transfer.Transfer(applyActiveColorSpace, "m_ApplyActiveColorSpace");
        // Three one-byte switches come just before, so the record is padded here ahead of the
        // list, and again after the list, whose length varies.
        transfer.Align();
        dynamic_array<uint8_t> list(kMemTempAlloc);
        list.assign(streams.data(), streams.data() + streams.size());
        transfer.Transfer(list, "m_VertexStreams");
        transfer.Align();
        if (storesMask)
            transfer.Transfer(mask, "m_VertexStreamMask");
    }
};

class ParticleSystemRendererComponentTest : public ParticleRendererTest
{
protected:
    // Writes the old record under the renderer's type name, then lets a fresh renderer read it
    // through the record's own type tree. The tree is what allows fields to be absent or laid out
    // differently from the current form.
    ParticleSystemRenderer& ReadOld(LegacyRenderer& old)
    {
        const ObjectBody body = MakeObjectBody(old, "ParticleSystemRenderer");
        ParticleSystemRenderer& renderer = NewRenderer();
        StoredBytes(body.bytes).ReadConverting(renderer, *body.tree);
        return renderer;
    }
    InstanceIDReferenceHooks m_References;
};

// Order counts, since the tests compare whole vectors.
const std::vector<int> kDefaultStreams = {ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kNormal,
                                          ParticleSystemVertexStream::kColor, ParticleSystemVertexStream::kUV};
} // namespace

TEST_F(ParticleSystemRendererComponentTest, ANewRendererDrawsTheDefaultStreamsWithTwoSlotsAndNoShadowsOrProbes)
{
    ParticleSystemRenderer& renderer = NewRenderer();
    renderer.Reset();
    EXPECT_EQ(kDefaultStreams, Streams(renderer.GetVertexStreams()));
    EXPECT_EQ(1, renderer.GetMaterialCount());
    // Reset leaves one material slot; the second appears on waking, so the two counts on either
    // side of this call differ.
    renderer.AwakeFromLoad(kAwakeFromLoadDidLoad);
    EXPECT_EQ(2, renderer.GetMaterialCount());
    EXPECT_EQ(0u, renderer.GetShadowCastingMode());
    EXPECT_FALSE(renderer.GetReceiveShadows());
    EXPECT_EQ(0u, renderer.GetLightProbeUsage());
    EXPECT_EQ(0u, renderer.GetReflectionProbeUsage());
    EXPECT_EQ(0.5f, renderer.GetFields().maxParticleSize);
    EXPECT_TRUE(renderer.GetFields().enableGPUInstancing);
}

// Shaders learn from the renderer's own sheet whether a mask interaction is set.
TEST_F(ParticleSystemRendererComponentTest, TheMaskInteractionReachesTheRenderersPropertySheet)
{
    ParticleSystemRenderer& renderer = NewRenderer();
    renderer.AwakeFromLoad(kAwakeFromLoadDidLoad);
    // Returns -1 when the sheet or the property is absent, so an expected 0 proves that the
    // property exists and is off. The sheet is fetched anew on each call, so no pointer is kept
    // across a change.
    const auto enabled = [&]()
    {
        const ShaderPropertySheet* sheet = renderer.GetRendererPropertyBlock();
        const int index =
            sheet != nullptr ? sheet->FindPropertyIndex(FastPropertyName("_MaskInteractionEnabled"), kSheetFloat) : -1;
        return index >= 0 ? sheet->GetFloat(index) : -1.0f;
    };
    EXPECT_EQ(0.0f, enabled());
    // The hash has to change with the value, or whoever compares hashes would take the changed
    // sheet for the old one.
    const uint32_t hash = renderer.GetRendererPropertyBlock()->GetHash();
    renderer.SetMaskInteraction(ParticleSystemMaskInteraction::kVisibleInsideMask);
    EXPECT_EQ(1.0f, enabled());
    EXPECT_NE(hash, renderer.GetRendererPropertyBlock()->GetHash());
    renderer.SetMaskInteraction(ParticleSystemMaskInteraction::kNone);
    EXPECT_EQ(0.0f, enabled());
}

TEST_F(ParticleSystemRendererComponentTest, ConsistencyClampsSizesNormalsAndFlip)
{
    struct Case
    {
        float min, max, normal;
        Vector3f flip;
        float wantMin, wantMax, wantNormal;
        Vector3f wantFlip;
    };
    // First case: a minimum of -1 rises to 0 and flip (2, -1, 0.5) is clamped per axis to (1, 0,
    // 0.5). Second: the minimum 0.7 exceeds the maximum 0.5, so the maximum is raised to 0.7, and
    // a normal of -3 becomes 0. Third: a NaN minimum becomes 0 and a normal of 4 becomes 1.
    const Case cases[] = {
        {-1.0f, 0.5f, 1.0f, Vector3f(2, -1, 0.5f), 0.0f, 0.5f, 1.0f, Vector3f(1, 0, 0.5f)},
        {0.7f, 0.5f, -3.0f, Vector3f(0, 0, 0), 0.7f, 0.7f, 0.0f, Vector3f(0, 0, 0)},
        {NAN, 0.25f, 4.0f, Vector3f(0, 1, 0), 0.0f, 0.25f, 1.0f, Vector3f(0, 1, 0)},
    };
    for (const Case& c : cases)
    {
        ParticleSystemRenderer& renderer = NewRenderer();
        ParticleRendererFields f = renderer.GetFields();
        f.minParticleSize = c.min;
        f.maxParticleSize = c.max;
        f.normalDirection = c.normal;
        f.flip = c.flip;
        renderer.SetFields(f);
        renderer.CheckConsistency();
        // A NaN that got through would fail here, since NaN compares equal to nothing.
        EXPECT_EQ(c.wantMin, renderer.GetFields().minParticleSize) << c.min;
        EXPECT_EQ(c.wantMax, renderer.GetFields().maxParticleSize) << c.min;
        EXPECT_EQ(c.wantNormal, renderer.GetFields().normalDirection) << c.min;
        EXPECT_EQ(c.wantFlip, renderer.GetFields().flip) << c.min;
    }
}

TEST_F(ParticleSystemRendererComponentTest, OlderVersionsConvertPivotAlignmentSwitchesAndStreamMask)
{
    using Check = bool (*)(const ParticleSystemRenderer&);
    struct Case
    {
        const char* what;
        LegacyRenderer old;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        Check check;
    };
    // Each record carries the pivot (1, 2, 0) and the stored streams position and colour, whatever
    // its version. A check can therefore tell a halved pivot from a kept one, and streams built
    // from the mask from streams taken from the list.
    auto with = [](int32_t version, uint16_t mode, bool storesMask, int32_t mask, bool custom) {
        LegacyRenderer old;
        old.version = version;
        old.renderMode = mode;
        old.pivot = Vector3f(1, 2, 0);
        old.storesMask = storesMask;
        old.mask = mask;
        old.useCustomVertexStreams = custom;
        old.streams = {ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kColor};
        return old;
    };
    // The cases sit on both sides of a version step where they can: stretch halves the pivot to
    // (0.5, 1, 0) at version 3 but not at 4, and version 5 keeps the instancing switch that
    // version 4 turns off. Both switches are stored as true, so a false result can come only from
    // the conversion.
    std::vector<Case> cases = {
        {"v3 stretch halves the pivot", with(3, ParticleSystemRenderMode::kStretch, false, 27, false),
         [](const ParticleSystemRenderer& r) { return r.GetFields().pivot == Vector3f(0.5f, 1, 0); }},
        {"v4 stretch keeps the pivot", with(4, ParticleSystemRenderMode::kStretch, false, 27, false),
         [](const ParticleSystemRenderer& r) { return r.GetFields().pivot == Vector3f(1, 2, 0); }},
        {"v3 mesh aligns locally", with(3, ParticleSystemRenderMode::kMesh, false, 27, false),
         [](const ParticleSystemRenderer& r)
         { return r.GetFields().renderAlignment == ParticleSystemRenderAlignment::kLocal; }},
        {"v1 mask 27 is the legacy default", with(1, 0, true, 27, false),
         [](const ParticleSystemRenderer& r)
         {
             // The mask replaces the stored list of two streams with five, yet the custom switch
             // stays off because 27 counts as the default choice.
             return !r.GetFields().useCustomVertexStreams &&
                    Streams(r.GetVertexStreams()) ==
                        std::vector<int>{ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kNormal,
                                         ParticleSystemVertexStream::kColor, ParticleSystemVertexStream::kUV,
                                         ParticleSystemVertexStream::kUV2};
         }},
        {"v1 mask 1 turns custom streams on", with(1, 0, true, 1, false),
         [](const ParticleSystemRenderer& r)
         {
             // A mask other than 27 means that the streams were chosen by hand, so at version 1
             // the switch goes on although it was stored as off. The version 2 case below, with
             // the same mask, leaves it off.
             return r.GetFields().useCustomVertexStreams &&
                    Streams(r.GetVertexStreams()) == std::vector<int>{ParticleSystemVertexStream::kPosition};
         }},
        {"v2 mask 1 keeps custom streams as stored", with(2, 0, true, 1, false),
         [](const ParticleSystemRenderer& r) { return !r.GetFields().useCustomVertexStreams; }},
        {"v1 mask 32 adds both animation streams", with(1, 0, true, 32, false),
         [](const ParticleSystemRenderer& r)
         {
             // One mask bit can stand for several streams: 32 alone yields the second uv and both
             // animation streams, and no position.
             return Streams(r.GetVertexStreams()) == std::vector<int>{ParticleSystemVertexStream::kUV2,
                                                                      ParticleSystemVertexStream::kAnimBlend,
                                                                      ParticleSystemVertexStream::kAnimFrame};
         }},
        {"v3 without a mask field reads 27", with(2, 0, false, 0, false),
         [](const ParticleSystemRenderer& r) { return Streams(r.GetVertexStreams()).size() == 5; }},
        {"v4 turns instancing and colour conversion off", with(4, 0, false, 27, false),
         [](const ParticleSystemRenderer& r)
         { return !r.GetFields().enableGPUInstancing && !r.GetFields().applyActiveColorSpace; }},
        {"v5 turns only colour conversion off", with(5, 0, false, 27, false),
         [](const ParticleSystemRenderer& r)
         { return r.GetFields().enableGPUInstancing && !r.GetFields().applyActiveColorSpace; }},
        {"v6 keeps both and the stored streams", with(6, 0, true, 1, true),
         [](const ParticleSystemRenderer& r)
         {
             // The record also holds mask 1, which would have given position alone; at version 6
             // the stored list wins.
             return r.GetFields().enableGPUInstancing && r.GetFields().applyActiveColorSpace &&
                    Streams(r.GetVertexStreams()) ==
                        std::vector<int>{ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kColor};
         }},
    };
    for (Case& c : cases)
    {
        ParticleSystemRenderer& renderer = ReadOld(c.old);
        EXPECT_TRUE(c.check(renderer)) << c.what;
        // Reading leaves the layout hash at zero, so the layout still has to be built before use.
        EXPECT_EQ(0u, renderer.GetLayoutHash()) << c.what;
    }
}

TEST_F(ParticleSystemRendererComponentTest, AStoredListOfMoreThan45IdsKeepsTheFirst45)
{
    LegacyRenderer old;
    // Ids run 0 to 44 and then 0 to 14 again, so the first 45 are all different and the 15 surplus
    // ones would show up as repeats.
    for (int i = 0; i < 60; ++i)
        old.streams.push_back(uint8_t(i % 45));
    const std::vector<int> first45(old.streams.begin(), old.streams.begin() + 45);
    EXPECT_EQ(first45, Streams(ReadOld(old).GetVertexStreams()));

    // The binary form of a written renderer with a long list: the same cut.
    ParticleSystemRenderer& written = NewRenderer();
    std::vector<uint8_t> ids(old.streams.begin(), old.streams.end());
    // All 60 ids are passed in. The result is checked after a write and a read, so it holds
    // whichever of the steps does the cutting.
    written.SetVertexStreams(ids.data(), ids.size());
    ParticleSystemRenderer& read = NewRenderer();
    StoredBytes(MakeObjectBody(written).bytes).ReadBinary(read);
    EXPECT_EQ(first45, Streams(read.GetVertexStreams()));
}

TEST_F(ParticleSystemRendererComponentTest, AWrittenRendererReadsBackWhole)
{
    ParticleSystemRenderer& written = NewRenderer();
    Mesh& mesh = NewMesh(3);
    // The fields are copied, changed and set back as a whole, so those not named here keep their
    // defaults.
    ParticleRendererFields f = written.GetFields();
    f.renderMode = ParticleSystemRenderMode::kMesh;
    f.sortMode = ParticleSystemSortMode::kOldestInFront;
    f.lengthScale = 3.5f;
    f.renderAlignment = ParticleSystemRenderAlignment::kFacing;
    f.pivot = Vector3f(0.25f, -1, 2);
    f.flip = Vector3f(0.5f, 0, 1);
    f.useCustomVertexStreams = true;
    f.allowRoll = false;
    written.SetFields(f);
    // Slot 2 is filled while slot 0 stays empty, to show that a mesh comes back in its own slot
    // and is not moved to the front.
    written.SetMesh(2, PPtr<Mesh>(mesh.GetInstanceID()));
    written.SetMaskInteraction(ParticleSystemMaskInteraction::kVisibleOutsideMask);
    const uint8_t streams[] = {ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kCenter,
                               ParticleSystemVertexStream::kCustom2XYZW};
    written.SetVertexStreams(streams, 3);
    const ObjectBody body = MakeObjectBody(written);
    // The same bytes go through both readers, which must agree on every value checked below.
    for (bool converting : {false, true})
    {
        ParticleSystemRenderer& read = NewRenderer();
        StoredBytes stored(body.bytes);
        const uint64_t end = converting ? stored.ReadConverting(read, *body.tree) : stored.ReadBinary(read);
        // Ending exactly at the size of the body shows that the reader consumed the fields in step
        // with the writer, with nothing left over.
        EXPECT_EQ(body.bytes.size(), end) << converting;
        const ParticleRendererFields& r = read.GetFields();
        EXPECT_EQ(ParticleSystemRenderMode::kMesh, r.renderMode);
        EXPECT_EQ(ParticleSystemSortMode::kOldestInFront, r.sortMode);
        EXPECT_EQ(3.5f, r.lengthScale);
        EXPECT_EQ(ParticleSystemRenderAlignment::kFacing, r.renderAlignment);
        EXPECT_EQ(Vector3f(0.25f, -1, 2), r.pivot);
        EXPECT_EQ(Vector3f(0.5f, 0, 1), r.flip);
        EXPECT_TRUE(r.useCustomVertexStreams);
        EXPECT_FALSE(r.allowRoll);
        EXPECT_EQ(mesh.GetInstanceID(), read.GetMesh(2).GetInstanceID());
        EXPECT_EQ(0, read.GetMesh(0).GetInstanceID());
        EXPECT_EQ(ParticleSystemMaskInteraction::kVisibleOutsideMask, read.GetMaskInteraction());
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of macro arguments.
        EXPECT_EQ((std::vector<int>{ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kCenter,
                                    ParticleSystemVertexStream::kCustom2XYZW}),
                  Streams(read.GetVertexStreams()));
    }
}

// The first half of a written renderer: both reads stop at its end and leave a usable renderer.
TEST_F(ParticleSystemRendererComponentTest, ATruncatedRecordFailsCleanly)
{
    ParticleSystemRenderer& written = NewRenderer();
    // A full list of 45 ids makes the list a good part of the record, and reading must not yield
    // more than that after a cut.
    std::vector<uint8_t> ids(45, ParticleSystemVertexStream::kCenter);
    written.SetVertexStreams(ids.data(), ids.size());
    const ObjectBody body = MakeObjectBody(written);
    // One cut falls in the middle and the other three bytes before the end, so both a long and a
    // very short missing tail are tried.
    for (size_t cut : {body.bytes.size() / 2, body.bytes.size() - 3})
        for (bool converting : {false, true})
        {
            const std::vector<uint8_t> part(body.bytes.begin(), body.bytes.begin() + cut);
            ParticleSystemRenderer& read = NewRenderer();
            StoredBytes stored(part);
            // The type tree still describes the whole record, so the converting read is told of
            // fields whose bytes are not there.
            const uint64_t end = converting ? stored.ReadConverting(read, *body.tree) : stored.ReadBinary(read);
            EXPECT_LE(end, part.size()) << cut << converting;
            // The same steps as for a renderer that loaded in full: the values are clamped, and
            // the layout is then built from whatever streams were read. A hash other than zero
            // shows that the build went through.
            read.CheckConsistency();
            EXPECT_LE(Streams(read.GetVertexStreams()).size(), 45u);
            read.UpdateVertexLayout();
            EXPECT_NE(0u, read.GetLayoutHash());
        }
}

TEST_F(ParticleSystemRendererComponentTest, TheCacheHoldsUsableMeshesPackedAndSkipsTheOthersWithTheirMessages)
{
    ParticleSystemRenderer& renderer = NewRenderer();
    Mesh& usable = NewMesh(4);
    Mesh& twoParts = NewMesh(4, 2);
    Mesh& hidden = NewMesh(4);
    hidden.SetIsReadable(false);
    // Slot 0 stays empty and slots 1 and 2 hold meshes that cannot be drawn, so the usable mesh in
    // slot 3 must move to cache index 0. Cache indices are therefore not slot numbers.
    renderer.SetMesh(1, PPtr<Mesh>(twoParts.GetInstanceID()));
    renderer.SetMesh(2, PPtr<Mesh>(hidden.GetInstanceID()));
    renderer.SetMesh(3, PPtr<Mesh>(usable.GetInstanceID()));
    renderer.AwakeFromLoad(kAwakeFromLoadDidLoad);
    ASSERT_EQ(1, renderer.GetCachedMeshCount());
    EXPECT_EQ(&usable, renderer.GetCachedMesh(0));
    EXPECT_EQ(1u, CountLogged("Particle system meshes will only work with exactly one (1) sub mesh"));
    EXPECT_EQ(1u, CountLogged("No mesh data available for mesh"));
    // The unreadable mesh stays referenced (and counted) but is not drawn.
    EXPECT_EQ(hidden.GetInstanceID(), renderer.GetMesh(2).GetInstanceID());
    // Counts the slots that refer to a mesh, 1, 2 and 3, whereas the cache count above is 1.
    EXPECT_EQ(3, renderer.GetMeshCount());
    EXPECT_EQ(Vector3f(0, 0, 0), renderer.GetCachedMeshBoundsMin());
    EXPECT_EQ(Vector3f(3, 1, 0), renderer.GetCachedMeshBoundsMax());

    // Every wake reports the two-part mesh again.
    renderer.AwakeFromLoad(kAwakeFromLoadDidLoad);
    // The log count is cumulative: one message from the first wake and one from the second.
    EXPECT_EQ(2u, CountLogged("Particle system meshes will only work with exactly one (1) sub mesh"));
}

TEST_F(ParticleSystemRendererComponentTest, ADestroyedMeshLeavesTheCacheAndTheCount)
{
    ParticleSystemRenderer& renderer = NewRenderer();
    Mesh& a = NewMesh(3);
    Mesh& b = NewMesh(3);
    renderer.SetMesh(0, PPtr<Mesh>(a.GetInstanceID()));
    // Slots 0 and 3 become cache entries 0 and 1.
    renderer.SetMesh(3, PPtr<Mesh>(b.GetInstanceID()));
    renderer.UpdateCachedMeshes();
    EXPECT_EQ(2, renderer.GetMeshCount());
    DestroySingleObject(&a);
    // The cache is not packed again when a mesh dies. Its entry turns null and the other mesh
    // keeps index 1, so code that walks the cache has to expect null between valid entries. The
    // slot count drops at once, without another UpdateCachedMeshes.
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(0));
    EXPECT_EQ(&b, renderer.GetCachedMesh(1));
    EXPECT_EQ(1, renderer.GetMeshCount());
}

TEST_F(ParticleSystemRendererComponentTest, AStripMeshIsCachedAsTrianglesWithOddOnesTurned)
{
    ParticleSystemRenderer& renderer = NewRenderer();
    Mesh& strip = NewMesh(4, 1, kPrimitiveTriangleStrip);
    renderer.SetMesh(0, PPtr<Mesh>(strip.GetInstanceID()));
    renderer.UpdateCachedMeshes();
    const dynamic_array<uint32_t>& triangles = renderer.GetCachedTriangles(0);
    // Four strip indices give the triangles 0 1 2 and 1 2 3. The second is odd, so its first two
    // corners are swapped to 2 1 3, which keeps both facing the same way.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 1, 3}), std::vector<uint32_t>(triangles.begin(), triangles.end()));
}

TEST_F(ParticleSystemRendererComponentTest, OnlyTheParticleMaterialSlotClearsTheLayout)
{
    ParticleSystemRenderer& renderer = NewRenderer();
    renderer.AwakeFromLoad(kAwakeFromLoadDidLoad);
    renderer.UpdateVertexLayout();
    const uint32_t hash = renderer.GetLayoutHash();
    // Zero means that no layout is built, so a hash of zero here would make the comparisons below
    // meaningless.
    ASSERT_NE(0u, hash);
    // Slot 1 has no part in the vertex layout, so the built layout stays valid. Setting slot 0
    // drops it, and the next UpdateVertexLayout has to build it again.
    renderer.SetParticleMaterial(1, PPtr<Material>());
    EXPECT_EQ(hash, renderer.GetLayoutHash());
    renderer.SetParticleMaterial(0, PPtr<Material>());
    EXPECT_EQ(0u, renderer.GetLayoutHash());
}

TEST_F(ParticleSystemRendererComponentTest, ResettingASystemAddsItsRenderer)
{
    // The list of components, ended by nullptr, names no renderer, so the one found below was
    // added along with the particle system.
    GameObject& gameObject = CreateGameObject("Sparks", "Transform", "ParticleSystem", nullptr);
    EXPECT_NE(nullptr, gameObject.QueryComponent<ParticleSystemRenderer>());
    EXPECT_EQ(0u, CountLogged(""));
}

// The fuzzer's harness over inputs of each kind: lists of every length up to 255 ids, valid or not.
TEST_F(ParticleSystemRendererComponentTest, AnyStreamListLaysOutAndReadsBackItsFirst45Ids)
{
    std::vector<uint8_t> input;
    // Steps of 17 give the sixteen lengths 0, 17, 34 and so on up to 255. With four head bytes
    // each, that makes 64 inputs.
    for (int n = 0; n <= 256; n += 17)
    {
        for (uint8_t head : {uint8_t(0), uint8_t(1), uint8_t(16 | 8), uint8_t(16 | 1)})
        {
            input.assign(size_t(n) + 1, 0);
            input[0] = head;
            // Because 37 is odd, the ids within one list do not repeat modulo 256, which mixes
            // valid and invalid ones. For n = 17 the first two are 54 and 91.
            for (int i = 1; i <= n; ++i)
                input[size_t(i)] = uint8_t((i * 37 + n) & 0xff);
            EXPECT_TRUE(RunParticleRendererStreamInput(input.data(), input.size())) << n << " " << int(head);
        }
    }
}
