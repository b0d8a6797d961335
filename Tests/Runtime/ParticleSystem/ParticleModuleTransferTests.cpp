#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/ParticleSystem/Modules/ClampVelocityModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/ForceModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/RotationModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/SizeModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/ColorModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/CustomDataModuleTransfer.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
class ParticleModuleTransferTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCommonStringTable(); }
};

std::vector<std::string> ChildNames(const TypeTree& tree)
{
    std::vector<std::string> names;
    for (TypeTreeIterator node = tree.Root().Children(); !node.IsNull(); node = node.Next())
        names.push_back(node.Name());
    return names;
}

// Writes the module, reads it back both ways and checks that each copy writes the same bytes; every
// prefix that cuts a value must fail without reading past it.
template <class Module> void ExpectRoundTrip(Module& written, const char* name)
{
    TypeTree tree;
    GenerateTree(written, tree);
    const std::vector<uint8_t> bytes = WriteStream(written);
    Module streamed, converted;
    ASSERT_TRUE(ReadStream(bytes, streamed)) << name;
    ASSERT_TRUE(ReadConverting(tree, bytes, converted)) << name;
    EXPECT_EQ(bytes, WriteStream(streamed)) << name;
    EXPECT_EQ(bytes, WriteStream(converted)) << name;
    // Cutting only the alignment after a last flag loses no value.
    for (size_t length = 0; length + 3 < bytes.size(); length += 3)
    {
        Module cut;
        const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + length);
        EXPECT_FALSE(ReadStream(prefix, cut)) << name << " cut at " << length;
        Module cutConverted;
        EXPECT_FALSE(ReadConverting(tree, prefix, cutConverted)) << name << " cut at " << length;
    }
}

void SetKeys(AnimationCurve& curve, std::initializer_list<Keyframe> keys)
{
    curve.AssignKeys(keys.begin(), keys.end());
    curve.InvalidateCache();
}

// An older limit record: only the speed limit and the flags before it.
struct ShortLimitRecord
{
    bool enabled = true;
    MinMaxCurve magnitude;
    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(magnitude, "magnitude");
    }
};
} // namespace

TEST_F(ParticleModuleTransferTest, RecordsKeepTheirFieldOrderAndReadBackEqual)
{
    ClampVelocityModule limit;
    limit.SetEnabled(true);
    limit.separateAxis = true;
    limit.multiplyDragByParticleSize = false;
    limit.dampen = 0.25f;
    limit.y.Reset(kMinMaxCurveTwoCurves, 3.0f);
    SetKeys(limit.y.GetOrCreateMinCurve(), {Keyframe(0.0f, 0.5f), Keyframe(1.0f, 0.0f)});
    limit.drag.Reset(kMinMaxCurveTwoScalars, 2.0f);
    TypeTree tree;
    GenerateTree(limit, tree);
    EXPECT_EQ((std::vector<std::string>{"enabled", "x", "y", "z", "magnitude", "separateAxis", "inWorldSpace",
                                        "multiplyDragByParticleSize", "multiplyDragByParticleVelocity", "dampen",
                                        "drag"}),
              ChildNames(tree));
    ExpectRoundTrip(limit, "limit");

    SizeModule size;
    size.SetEnabled(true);
    size.separateAxes = true;
    size.z.Reset(kMinMaxCurveTwoScalars, 0.5f);
    ExpectRoundTrip(size, "size");

    SizeBySpeedModule bySpeed;
    bySpeed.range = Vector2f(3.0f, 1.5f);
    bySpeed.curve.Reset(kMinMaxCurveScalar, 2.0f);
    TypeTree speedTree;
    GenerateTree(bySpeed, speedTree);
    EXPECT_EQ((std::vector<std::string>{"enabled", "curve", "y", "z", "range", "separateAxes"}), ChildNames(speedTree));
    ExpectRoundTrip(bySpeed, "size by speed");

    ForceModule force;
    force.randomizePerFrame = true;
    force.y.Reset(kMinMaxCurveCurve, -2.0f);
    TypeTree forceTree;
    GenerateTree(force, forceTree);
    EXPECT_EQ((std::vector<std::string>{"enabled", "x", "y", "z", "inWorldSpace", "randomizePerFrame"}),
              ChildNames(forceTree));
    ExpectRoundTrip(force, "force");

    RotationModule rotation;
    rotation.separateAxes = true;
    rotation.x.Reset(kMinMaxCurveTwoScalars, 3.0f);
    ExpectRoundTrip(rotation, "rotation");
    RotationBySpeedModule spinBySpeed;
    spinBySpeed.range = Vector2f(2.0f, 5.0f);
    TypeTree spinTree;
    GenerateTree(spinBySpeed, spinTree);
    // Unlike size by speed, the range comes last.
    EXPECT_EQ((std::vector<std::string>{"enabled", "x", "y", "curve", "separateAxes", "range"}), ChildNames(spinTree));
    ExpectRoundTrip(spinBySpeed, "rotation by speed");

    ColorModule color;
    color.SetEnabled(true);
    color.gradient.Reset(kMinMaxGradientTwoGradients);
    color.gradient.GetOrCreateMinGradient().SetMode(kGradientModeFixed);
    color.gradient.GetOrCreateMaxGradient().GetKey(0) = ColorRGBAf(0.25f, 0.5f, 0.75f, 0.125f);
    TypeTree colorTree;
    GenerateTree(color, colorTree);
    EXPECT_EQ((std::vector<std::string>{"enabled", "gradient"}), ChildNames(colorTree));
    ExpectRoundTrip(color, "colour");
    ColorModule colorRead;
    ASSERT_TRUE(ReadStream(WriteStream(color), colorRead));
    EXPECT_EQ(kMinMaxGradientTwoGradients, colorRead.gradient.GetMode());
    EXPECT_TRUE(colorRead.gradient.GetMaxGradient()->Equals(*color.gradient.GetMaxGradient()));
    EXPECT_TRUE(colorRead.gradient.GetMinGradient()->Equals(*color.gradient.GetMinGradient()));
    spinBySpeed.range = Vector2f(-1.0f, -2.0f);
    RotationBySpeedModule kept;
    ASSERT_TRUE(ReadStream(WriteStream(spinBySpeed), kept));
    EXPECT_EQ(Vector2f(0.0f, 0.0f), kept.range);
}

TEST_F(ParticleModuleTransferTest, StoredValuesOutOfRangeReadAsTheirBoundsAndTheWriterKeepsItsOwn)
{
    ClampVelocityModule limit;
    limit.dampen = 2.0f;
    limit.magnitude.Reset(kMinMaxCurveTwoScalars, -3.0f);
    limit.magnitude.SetMinScalar(-1.0f);
    limit.drag.Reset(kMinMaxCurveScalar, 200000.0f);
    TypeTree tree;
    GenerateTree(limit, tree);
    // The generating pass already kept the live values: store the raw ones by hand.
    limit.dampen = 2.0f;
    limit.magnitude.SetScalar(-3.0f);
    limit.magnitude.SetMinScalar(-1.0f);
    limit.drag.SetScalar(200000.0f);
    const std::vector<uint8_t> bytes = WriteStream(limit);
    EXPECT_EQ(1.0f, limit.dampen);
    ClampVelocityModule streamed, converted;
    ASSERT_TRUE(ReadStream(bytes, streamed));
    ASSERT_TRUE(ReadConverting(tree, bytes, converted));
    for (const ClampVelocityModule* read : {&limit, &streamed, &converted})
    {
        EXPECT_EQ(1.0f, read->dampen);
        EXPECT_EQ(0.0f, read->magnitude.GetScalar());
        EXPECT_EQ(0.0f, read->magnitude.GetMinScalar());
        EXPECT_EQ(100000.0f, read->drag.GetScalar());
    }

    SizeBySpeedModule bySpeed;
    TypeTree speedTree;
    GenerateTree(bySpeed, speedTree);
    bySpeed.range = Vector2f(-3.0f, 4.0f);
    SizeBySpeedModule read;
    ASSERT_TRUE(ReadConverting(speedTree, WriteStream(bySpeed), read));
    EXPECT_EQ(Vector2f(0.0f, 4.0f), read.range);
}

TEST_F(ParticleModuleTransferTest, AShortOlderRecordKeepsTheDefaultsOfWhatItLacks)
{
    ShortLimitRecord old;
    old.magnitude.Reset(kMinMaxCurveScalar, 6.0f);
    TypeTree tree;
    GenerateTree(old, tree);
    ClampVelocityModule read;
    read.x.Reset(kMinMaxCurveScalar, 2.0f);
    ASSERT_TRUE(ReadConverting(tree, WriteStream(old), read));
    EXPECT_TRUE(read.GetEnabled());
    EXPECT_EQ(6.0f, read.magnitude.GetScalar());
    EXPECT_EQ(2.0f, read.x.GetScalar());
    EXPECT_TRUE(read.multiplyDragByParticleSize);
    EXPECT_EQ(0.0f, read.drag.GetScalar());
}

TEST_F(ParticleModuleTransferTest, CustomDataKeepsBothStreamsAndHoldsModesAndCountsInRange)
{
    CustomDataModule custom;
    custom.SetEnabled(true);
    custom.mode[1] = kCustomDataColor;
    custom.color[1].Reset(kMinMaxGradientTwoColors);
    custom.color[1].minColor = ColorRGBAf(0.5f, 0.25f, 0.0f, 1.0f);
    // Stored whatever the mode.
    custom.vector[1][3].Reset(kMinMaxCurveTwoScalars, -2.0f);
    TypeTree tree;
    GenerateTree(custom, tree);
    EXPECT_EQ((std::vector<std::string>{"enabled", "mode0", "vectorComponentCount0", "color0", "vector0_0",
                                        "vector0_1", "vector0_2", "vector0_3", "mode1", "vectorComponentCount1",
                                        "color1", "vector1_0", "vector1_1", "vector1_2", "vector1_3"}),
              ChildNames(tree));
    ExpectRoundTrip(custom, "custom data");
    CustomDataModule read;
    ASSERT_TRUE(ReadStream(WriteStream(custom), read));
    EXPECT_EQ(kCustomDataColor, read.mode[1]);
    EXPECT_EQ(0.25f, read.color[1].minColor.g);
    EXPECT_EQ(-2.0f, read.vector[1][3].GetScalar());

    struct Case
    {
        int32_t mode[2], count[2];
        int32_t keptMode[2], keptCount[2];
    };
    const Case cases[] = {{{5, -1}, {0, 7}, {2, 0}, {1, 4}}, {{1, 2}, {-3, 3}, {1, 2}, {1, 3}}};
    for (const Case& c : cases)
    {
        for (int s = 0; s < 2; ++s)
        {
            custom.mode[s] = c.mode[s];
            custom.vectorComponentCount[s] = c.count[s];
        }
        const std::vector<uint8_t> bytes = WriteStream(custom);
        CustomDataModule streamed, converted;
        ASSERT_TRUE(ReadStream(bytes, streamed));
        ASSERT_TRUE(ReadConverting(tree, bytes, converted));
        for (const CustomDataModule* kept : {&custom, &streamed, &converted})
            for (int s = 0; s < 2; ++s)
            {
                EXPECT_EQ(c.keptMode[s], kept->mode[s]) << "stream " << s;
                EXPECT_EQ(c.keptCount[s], kept->vectorComponentCount[s]) << "stream " << s;
            }
    }
}
