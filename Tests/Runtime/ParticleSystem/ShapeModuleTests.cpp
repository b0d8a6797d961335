/*
 * Checks the state of the shape module apart from placement: defaults, reading and writing,
 * conversion of older records, loading, phases and bounds. Conversion tests describe an old record
 * with LegacyShapeModule, derive a type tree from it, write it out and read the bytes into a
 * ShapeModule through that tree. Fields are often preset to values other than the expected ones,
 * so that a read which leaves them alone is noticed.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>
#include "Runtime/ParticleSystem/Modules/ShapeModuleTransfer.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
class ShapeModuleTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCommonStringTable(); }
};

// Older shape records: the module base, the type, then whatever that version kept.
struct LegacyShapeModule
{
    int32_t version;
    int32_t type;
    // Name and value of each plain float in the record, transferred in this order.
    std::vector<std::pair<const char*, float>> floats;
    // Whether the field exists at all, which is separate from its value: a missing randomDirection
    // and a false one are different records.
    bool storesRandomDirection = false;
    bool randomDirection = false;
    bool storesArc = false;
    MultiModeParameter arc{true, kMemParticles};
    bool enabled = true;

    // The record carries the module's own type name, so the reader takes it for an earlier
    // ShapeModule.
    static const char* GetTypeString() { return "ShapeModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The version goes into the type tree, where the reader finds it and picks the conversions
        // to run.
        transfer.SetVersion(version);
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(type, "type");
        for (std::pair<const char*, float>& field : floats)
            transfer.Transfer(field.second, field.first);
        if (storesRandomDirection)
        {
            transfer.Transfer(randomDirection, "randomDirection");
            transfer.Align();
        }
        if (storesArc)
            transfer.Transfer(arc, "arc");
    }
};

// The tree and the bytes must come from the same record, since the tree tells the reader where
// each field lies. A failed ASSERT leaves only this helper; the calling test goes on to its own
// checks.
template <class Stored> void ConvertFrom(Stored& stored, ShapeModule& shape)
{
    TypeTree tree;
    GenerateTree(stored, tree);
    ASSERT_TRUE(ReadConverting(tree, WriteStream(stored), shape));
}

float FloatAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    float value;
    // Copying the bytes avoids reading a float through a byte pointer at an offset that may not be
    // aligned. The caller must leave four bytes after the offset.
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

// Looks among the direct children of the root for parent, then one level below it for child. With
// a null child it returns the parent node itself and, if asked, its iterator; found stays
// untouched in a search for a child. Returns null if there is no match. The result points into the
// tree, so the tree must outlive it.
const TypeTreeNode* FindChild(const TypeTree& tree, const char* parent, const char* child,
                              TypeTreeIterator* found = nullptr)
{
    for (TypeTreeIterator node = TypeTreeIterator(&tree, 0).Children(); !node.IsNull(); node = node.Next())
    {
        if (std::strcmp(node.Name(), parent) != 0)
            continue;
        if (child == nullptr)
        {
            if (found != nullptr)
                *found = node;
            return &node.GetNode();
        }
        for (TypeTreeIterator inner = node.Children(); !inner.IsNull(); inner = inner.Next())
            if (std::strcmp(inner.Name(), child) == 0)
                return &inner.GetNode();
    }
    return nullptr;
}
} // namespace

TEST_F(ShapeModuleTest, NewModuleHoldsTheDefaultsAndTheSeedZeroStream)
{
    ShapeModule shape;
    EXPECT_TRUE(shape.GetEnabled());
    EXPECT_EQ(kShapeCone, shape.type);
    EXPECT_EQ(1.0f, shape.radius.value);
    EXPECT_EQ(kMultiModeRandom, shape.radius.mode);
    EXPECT_EQ(0.0f, shape.radius.spread);
    EXPECT_EQ(1.0f, shape.radius.speed.Evaluate(0.5f, 0.5f));
    EXPECT_EQ(25.0f, shape.angle);
    EXPECT_EQ(5.0f, shape.length);
    EXPECT_EQ(1.0f, shape.radiusThickness);
    EXPECT_FLOAT_EQ(0.2f, shape.donutRadius);
    EXPECT_EQ(360.0f, shape.arc.value);
    EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), shape.m_Scale);
    EXPECT_TRUE(shape.m_UseMeshColors);
    EXPECT_EQ(3, shape.m_TextureClipChannel);
    EXPECT_TRUE(shape.m_TextureColorAffectsParticles);
    EXPECT_TRUE(shape.m_TextureAlphaAffectsParticles);
    EXPECT_EQ(3, shape.m_ElementCornerCount);
    for (int i = 0; i < 4; ++i)
    {
        // Each word after the first is the previous one times 1812433253 plus 1, modulo 2^32. From
        // seed 0 this gives 0, 1, 1812433254 and 1900727103, the same in all four lanes.
        EXPECT_EQ(0u, shape.m_Random.x[i]);
        EXPECT_EQ(1u, shape.m_Random.y[i]);
        EXPECT_EQ(1812433254u, shape.m_Random.z[i]);
        EXPECT_EQ(1900727103u, shape.m_Random.w[i]);
    }
}

TEST_F(ShapeModuleTest, ResetKeepsReferencesAndStream)
{
    ShapeModule shape;
    shape.m_Mesh.SetInstanceID(42);
    shape.ResetSeed(7);
    // One word of the stream is remembered after seeding, to show that the reset does not reseed.
    const uint32_t x1 = shape.m_Random.x[1];
    shape.type = kShapeBox;
    shape.m_RadiusPhase.current = 3.0f;
    shape.ResetToDefaults();
    EXPECT_EQ(kShapeCone, shape.type);
    EXPECT_EQ(0.0f, shape.m_RadiusPhase.current);
    EXPECT_EQ(42, shape.m_Mesh.GetInstanceID());
    EXPECT_EQ(x1, shape.m_Random.x[1]);
}

TEST_F(ShapeModuleTest, StoredValuesOutOfRangeAreKeptInRangeByBothReads)
{
    struct Case
    {
        const char* what;
        // store puts in a value outside the range and read fetches it back. Integer fields are
        // returned as float so that one table serves them all.
        std::function<void(ShapeModule&)> store;
        std::function<float(const ShapeModule&)> read;
        float expected;
    };
    const Case cases[] = {
        {"angle", [](ShapeModule& s) { s.angle = 120.0f; }, [](const ShapeModule& s) { return s.angle; }, 90.0f},
        {"arc", [](ShapeModule& s) { s.arc.value = 400.0f; }, [](const ShapeModule& s) { return s.arc.value; }, 360.0f},
        {"radius", [](ShapeModule& s) { s.radius.value = 0.0f; }, [](const ShapeModule& s) { return s.radius.value; },
         0.0001f},
        {"donutRadius", [](ShapeModule& s) { s.donutRadius = 0.0f; },
         [](const ShapeModule& s) { return s.donutRadius; }, 0.0001f},
        {"uv channel", [](ShapeModule& s) { s.m_TextureUVChannel = 9; },
         [](const ShapeModule& s) { return float(s.m_TextureUVChannel); }, 7.0f},
        {"clip threshold", [](ShapeModule& s) { s.m_TextureClipThreshold = -0.5f; },
         [](const ShapeModule& s) { return s.m_TextureClipThreshold; }, 0.0f},
        {"type", [](ShapeModule& s) { s.type = 25; }, [](const ShapeModule& s) { return float(s.type); }, 20.0f},
        {"placement", [](ShapeModule& s) { s.placementMode = -1; },
         [](const ShapeModule& s) { return float(s.placementMode); }, 0.0f},
        {"mode", [](ShapeModule& s) { s.arc.mode = 7; }, [](const ShapeModule& s) { return float(s.arc.mode); }, 3.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShapeModule written;
        c.store(written);
        TypeTree tree;
        GenerateTree(written, tree);
        // Stored a second time because generating the tree also passes over the module and may
        // bring the value into range. The stream has to hold the bad number, or the reads would
        // have nothing to correct.
        c.store(written);
        const std::vector<uint8_t> bytes = WriteStream(written);
        ShapeModule streamed, converted;
        // The plain read takes the bytes in the current layout, while the converting read goes by
        // the tree. Both must limit the value on their own.
        ASSERT_TRUE(ReadStream(bytes, streamed));
        ASSERT_TRUE(ReadConverting(tree, bytes, converted));
        EXPECT_FLOAT_EQ(c.expected, c.read(streamed));
        EXPECT_FLOAT_EQ(c.expected, c.read(converted));
    }
}

TEST_F(ShapeModuleTest, BinaryWriteStoresTheHeldValueAndKeepsTheRangeInMemory)
{
    ShapeModule shape;
    shape.angle = 100.0f;
    const std::vector<uint8_t> bytes = WriteStream(shape);
    // The enabled byte and its padding, then "type", then "angle".
    EXPECT_EQ(100.0f, FloatAt(bytes, 8));
    // The limit is applied in memory after the old value has gone to the stream. The bytes can
    // therefore hold 100, which is why reading must limit it again.
    EXPECT_EQ(90.0f, shape.angle);
}

TEST_F(ShapeModuleTest, TypeTreeStoresValuesOnlyForRadiusAndArcAndAlignsAfterTheBoolGroups)
{
    ShapeModule shape;
    TypeTree tree;
    GenerateTree(shape, tree);
    EXPECT_EQ(6, tree.Nodes()[0].m_Version);
    EXPECT_NE(nullptr, FindChild(tree, "radius", "value"));
    EXPECT_NE(nullptr, FindChild(tree, "arc", "value"));
    // The mesh spawn parameter shares its type with radius and arc but leaves out the value, so
    // the stored layout differs per field.
    EXPECT_EQ(nullptr, FindChild(tree, "m_MeshSpawn", "value"));
    EXPECT_NE(nullptr, FindChild(tree, "m_MeshSpawn", "speed"));
    // The alignment flag sits on the last bool of a group. A bool inside a group, such as
    // m_UseMeshColors, must not carry it, or padding would shift the fields behind it.
    for (const char* aligned : {"alignToDirection", "m_TextureBilinearFiltering"})
        EXPECT_NE(0u, FindChild(tree, aligned, nullptr)->m_MetaFlag & kAlignBytesFlag) << aligned;
    EXPECT_EQ(0u, FindChild(tree, "m_UseMeshColors", nullptr)->m_MetaFlag & kAlignBytesFlag);
    EXPECT_NE(0u, FindChild(tree, "m_Scale", nullptr)->m_MetaFlag & kTransferUsingFlowMappingStyle);
    TypeTreeIterator mesh;
    FindChild(tree, "m_Mesh", nullptr, &mesh);
    EXPECT_STREQ("PPtr<Mesh>", mesh.Type());
}

TEST_F(ShapeModuleTest, OlderVersionsAreConverted)
{
    {
        SCOPED_TRACE("version 3 sphere shell with a plain radius");
        LegacyShapeModule stored{3, kShapeSphereShell, {{"radius", 2.5f}}};
        ShapeModule shape;
        // Preset away from the default, so that 360 below proves the conversion reset the arc.
        shape.arc.value = 90.0f;
        ConvertFrom(stored, shape);
        // The shell type becomes the plain sphere with zero thickness. The single radius float
        // becomes the value of a parameter with random mode and no spread.
        EXPECT_EQ(kShapeSphere, shape.type);
        EXPECT_EQ(0.0f, shape.radiusThickness);
        EXPECT_EQ(2.5f, shape.radius.value);
        EXPECT_EQ(kMultiModeRandom, shape.radius.mode);
        EXPECT_EQ(0.0f, shape.radius.spread);
        EXPECT_EQ(360.0f, shape.arc.value);
    }
    {
        SCOPED_TRACE("version 4 mesh scale");
        LegacyShapeModule stored{4, kShapeMesh, {{"m_MeshScale", 3.0f}}};
        ShapeModule shape;
        ConvertFrom(stored, shape);
        // The single mesh scale is spread over all three axes.
        EXPECT_EQ(Vector3f(3.0f, 3.0f, 3.0f), shape.m_Scale);
    }
    {
        SCOPED_TRACE("version 4 box with only its x size");
        // The sizes for y and z are absent, so those axes must end at 1.
        LegacyShapeModule stored{4, kShapeBox, {{"boxX", 2.0f}}};
        ShapeModule shape;
        ConvertFrom(stored, shape);
        EXPECT_EQ(Vector3f(2.0f, 1.0f, 1.0f), shape.m_Scale);
    }
    for (int32_t version : {5, 6})
    {
        SCOPED_TRACE(version);
        LegacyShapeModule stored{version, kShapeHemisphere, {}};
        stored.storesArc = true;
        stored.arc.Reset(90.0f);
        ShapeModule shape;
        ConvertFrom(stored, shape);
        // A version 5 hemisphere ignores its stored arc of 90 and gets the full 360, while version
        // 6 keeps the stored value.
        EXPECT_EQ(version == 5 ? 360.0f : 90.0f, shape.arc.value);
    }
    for (bool stores : {true, false})
    {
        SCOPED_TRACE(stores);
        LegacyShapeModule stored{2, kShapeCone, {}};
        stored.storesRandomDirection = stores;
        stored.randomDirection = true;
        ShapeModule shape;
        shape.randomDirectionAmount = 0.5f;
        ConvertFrom(stored, shape);
        // A stored true becomes the full amount of 1. If the field is absent, the amount becomes 0
        // and the preset 0.5 does not survive.
        EXPECT_EQ(stores ? 1.0f : 0.0f, shape.randomDirectionAmount);
    }
}

TEST_F(ShapeModuleTest, LoadBindsTheOwnerAndCleanupLeavesTheMeshUsers)
{
    ListNode<Object> users;
    users.InitializeAsHead();
    ShapeModule shape;
    // This address serves only as an owner pointer to compare against; there is no Object behind
    // it, so it must not be dereferenced.
    Object* const system = reinterpret_cast<Object*>(&users);
    // The node starts out linked into a list, to show that loading takes it out before binding the
    // new owner.
    ListNode<Object>::InsertBefore(users, shape.m_MeshUserNode);
    shape.m_ArcPhase.current = 2.0f;
    shape.m_SequentialEmissionCount = 9;
    shape.AwakeFromLoad(system, 5);
    EXPECT_TRUE(users.IsEmptyList());
    EXPECT_EQ(system, shape.m_MeshUserNode.GetData());
    EXPECT_EQ(0.0f, shape.m_ArcPhase.current);
    EXPECT_EQ(0u, shape.m_SequentialEmissionCount);
    Rand4 seeded(5);
    // Loading with seed 5 must leave the stream exactly as a fresh Rand4 built from 5.
    EXPECT_EQ(seeded.w[2], shape.m_Random.w[2]);
    // Linked again so that Cleanup has something to remove; AwakeFromLoad has already emptied the
    // list.
    ListNode<Object>::InsertBefore(users, shape.m_MeshUserNode);
    shape.Cleanup();
    EXPECT_TRUE(users.IsEmptyList());
    EXPECT_FALSE(shape.m_MeshUserNode.IsInList());
}

TEST_F(ShapeModuleTest, PhasesAdvanceByTheUpperSpeedOncePerStep)
{
    ShapeModule shape;
    shape.radius.speed.Reset(kMinMaxCurveScalar, 2.0f);
    shape.arc.speed.Reset(kMinMaxCurveTwoScalars, 3.0f);
    // The lower speed of 1 must have no influence: it would bring the arc phase to 1 after both
    // steps, not 3.
    shape.arc.speed.SetMinScalar(1.0f);
    shape.UpdatePhases(1.0f, 5.0f, 0.5f);
    shape.UpdatePhases(2.0f, 5.0f, 0.5f);
    // Each call adds speed times the last argument. At speed 2 and 0.5 per call the phase goes
    // from 0 to 1 to 2, and previous holds the 1 from before the second call. The arc gains 3 *
    // 0.5 per call, and mesh spawn, at its default speed of 1, gains 0.5.
    EXPECT_EQ(2.0f, shape.m_RadiusPhase.current);
    EXPECT_EQ(1.0f, shape.m_RadiusPhase.previous);
    EXPECT_EQ(3.0f, shape.m_ArcPhase.current);
    EXPECT_EQ(1.0f, shape.m_MeshSpawnPhase.current);
    shape.ResetSeed(3);
    EXPECT_EQ(0.0f, shape.m_RadiusPhase.current);
    EXPECT_EQ(0.0f, shape.m_ArcPhase.previous);
}

TEST_F(ShapeModuleTest, ConsistencyKeepsTheMaterialIndexWithinTheCachedMesh)
{
    ShapeModule shape;
    shape.m_MeshMaterialIndex = 5;
    shape.CheckConsistency(3);
    // Without a cached mesh the index is kept, even though 5 is past the 3 passed in.
    EXPECT_EQ(5, shape.m_MeshMaterialIndex);
    // Any non-null pointer will do here, as long as the check does not look inside the mesh.
    shape.m_CachedMesh = reinterpret_cast<Mesh*>(&shape);
    shape.CheckConsistency(3);
    EXPECT_EQ(2, shape.m_MeshMaterialIndex);
    shape.CheckConsistency(0);
    // With a count of 0 the index must stop at 0 and not become -1.
    EXPECT_EQ(0, shape.m_MeshMaterialIndex);
}

TEST_F(ShapeModuleTest, BoundsGrowByTheShapeAndTheTravelOfItsDirections)
{
    struct Case
    {
        int32_t type;
        Vector3f scale;
        float d0, d1;
        Vector3f minimum, maximum;
    };
    const Case cases[] = {
        {kShapeSphere, Vector3f(1, 1, 1), 0.0f, 5.0f, Vector3f(-7, -7, -7), Vector3f(7, 7, 7)},
        {kShapeBox, Vector3f(2, 1, 1), 1.0f, 3.0f, Vector3f(-1, -0.5f, -0.5f), Vector3f(1, 0.5f, 3.5f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        ShapeModule shape;
        shape.type = c.type;
        shape.radius.value = 2.0f;
        Vector3f minimum(0, 0, 0), maximum(0, 0, 0);
        shape.CalculateBounds(minimum, maximum, c.scale, c.d0, c.d1);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR((&c.minimum.x)[axis], (&minimum.x)[axis], 1e-5f);
            EXPECT_NEAR((&c.maximum.x)[axis], (&maximum.x)[axis], 1e-5f);
        }
    }
}

TEST_F(ShapeModuleTest, BoundsFollowTheShapeRotation)
{
    // A box turned a quarter about y faces along -x: its particles leave towards -x.
    ShapeModule shape;
    shape.type = kShapeBox;
    shape.m_Rotation = Vector3f(0, -90, 0);
    Vector3f minimum(0, 0, 0), maximum(0, 0, 0);
    shape.CalculateBounds(minimum, maximum, Vector3f(1, 1, 1), 0.0f, 2.0f);
    // The half size of 0.5 plus the travel of 2 gives -2.5 on the side the box faces. The other
    // sides, z included, stay at the half size.
    EXPECT_NEAR(-2.5f, minimum.x, 1e-5f);
    EXPECT_NEAR(0.5f, maximum.x, 1e-5f);
    EXPECT_NEAR(0.5f, maximum.z, 1e-5f);
}
