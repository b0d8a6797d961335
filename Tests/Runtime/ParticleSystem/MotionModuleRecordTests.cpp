/*
 * Checks the stored records of three particle modules: which fields they write and in what order,
 * that they read back to the same bytes, and that values out of range are brought to their bounds.
 * Two templates do the work for whichever module they are given, and each runs both the direct
 * read and the converting read. ExpectReadsBackAndCutsFail needs values already in range, while
 * ExpectKept is given values outside it. The tests fill in the modules and state the expected
 * results.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModuleTransfer.h"
#include "Runtime/ParticleSystem/Modules/NoiseModuleTransfer.h"
#include "Tests/Runtime/ParticleSystem/ModuleTestParticles.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
class MotionModuleRecordTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCommonStringTable(); }
};

std::vector<std::string> FieldNames(const TypeTree& tree)
{
    // Visits the direct children of the root, in stored order. Fields nested deeper, such as the
    // keys inside a curve, are not listed.
    std::vector<std::string> names;
    for (TypeTreeIterator node = tree.Root().Children(); !node.IsNull(); node = node.Next())
        names.push_back(node.Name());
    return names;
}

// Both reads give a module that writes the same bytes; every cut through a value fails cleanly.
template <class Module> void ExpectReadsBackAndCutsFail(Module& written, const std::vector<std::string>& fields)
{
    TypeTree tree;
    GenerateTree(written, tree);
    EXPECT_EQ(fields, FieldNames(tree)) << Module::GetTypeString();
    const std::vector<uint8_t> bytes = WriteStream(written);
    Module streamed, converted;
    ASSERT_TRUE(ReadStream(bytes, streamed)) << Module::GetTypeString();
    ASSERT_TRUE(ReadConverting(tree, bytes, converted)) << Module::GetTypeString();
    // Writing the module again and comparing bytes covers all stored fields without needing an
    // equality operator on the module.
    EXPECT_EQ(bytes, WriteStream(streamed)) << Module::GetTypeString();
    EXPECT_EQ(bytes, WriteStream(converted)) << Module::GetTypeString();
    // Steps of 5 put the cuts at every offset within a four-byte word: 0, 5, 10 and 15 leave
    // remainders 0, 1, 2 and 3. The + 3 keeps at least four bytes missing; a record of 44 bytes is
    // last cut at 40.
    for (size_t length = 0; length + 3 < bytes.size(); length += 5)
    {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + length);
        // New modules for each cut, so nothing from an earlier partial read carries over.
        Module a, b;
        EXPECT_FALSE(ReadStream(cut, a)) << Module::GetTypeString() << " cut at " << length;
        EXPECT_FALSE(ReadConverting(tree, cut, b)) << Module::GetTypeString() << " cut at " << length;
    }
}

// The stored value is written as held; the reads keep it in its bounds.
template <class Module> void ExpectKept(const std::function<void(Module&)>& store, const std::function<void(const Module&)>& check)
{
    // The tree comes from a default module, before store runs, so the layout must not depend on
    // the values. Callers name Module explicitly, because it cannot be deduced from a lambda
    // passed as a std::function.
    Module source;
    TypeTree tree;
    GenerateTree(source, tree);
    store(source);
    const std::vector<uint8_t> bytes = WriteStream(source);
    Module streamed, converted;
    ASSERT_TRUE(ReadStream(bytes, streamed));
    ASSERT_TRUE(ReadConverting(tree, bytes, converted));
    check(streamed);
    check(converted);
}
} // namespace

TEST_F(MotionModuleRecordTest, RecordsKeepTheirFieldOrderAndReadBackEqual)
{
    InheritVelocityModule inherit;
    inherit.SetEnabled(true);
    inherit.m_Mode = kInheritVelocityCurrent;
    // Form 3 stores two polynomial curves, so both curves of the record carry keys.
    MakeCurveForm(inherit.m_Curve, 3, 1.5f);
    ExpectReadsBackAndCutsFail(inherit, {"enabled", "m_Mode", "m_Curve"});

    ColorBySpeedModule bySpeed;
    bySpeed.SetEnabled(true);
    bySpeed.range = Vector2f(2.0f, 7.5f);
    bySpeed.gradient.Reset(kMinMaxGradientTwoGradients);
    bySpeed.gradient.GetOrCreateMinGradient().SetMode(kGradientModeFixed);
    ExpectReadsBackAndCutsFail(bySpeed, {"enabled", "gradient", "range"});

    NoiseModule noise;
    // The numbers set here lie within the bounds that the next test checks. One outside them would
    // be changed by the read, and the bytes written again would differ.
    noise.SetEnabled(true);
    noise.separateAxes = true;
    noise.frequency = 2.5f;
    noise.octaves = 3;
    noise.quality = 1;
    noise.remapEnabled = true;
    // The three curves take different forms: two constants, two long keyframe curves and a single
    // polynomial curve.
    MakeCurveForm(noise.strengthY, 1, 1.0f);
    MakeCurveForm(noise.remapZ, 4, 1.0f);
    MakeCurveForm(noise.sizeAmount, 2, 0.5f);
    ExpectReadsBackAndCutsFail(noise, {"enabled", "strength", "strengthY", "strengthZ", "separateAxes", "frequency",
                                       "damping", "octaves", "octaveMultiplier", "octaveScale", "quality",
                                       "scrollSpeed", "remap", "remapY", "remapZ", "remapEnabled", "positionAmount",
                                       "rotationAmount", "sizeAmount"});
    // A field that is skipped by both the write and the read would still pass the byte comparison,
    // so a few values are compared directly.
    NoiseModule read;
    ASSERT_TRUE(ReadStream(WriteStream(noise), read));
    EXPECT_EQ(2.5f, read.frequency);
    EXPECT_EQ(3, read.octaves);
    EXPECT_EQ(kMinMaxCurveTwoScalars, read.strengthY.GetMode());
}

TEST_F(MotionModuleRecordTest, StoredValuesOutOfRangeReadAsTheirBounds)
{
    // The first two members are what is stored, the last two what must be read.
    struct InheritCase
    {
        int32_t mode;
        float scalar;
        int32_t keptMode;
        float keptScalar;
    };
    // Mode 7 comes back as 1 and -3 as 0, while the scalars stop at 100000 and -100000. The
    // lambdas hold c by reference, which works because ExpectKept runs them before it returns.
    for (const InheritCase& c : {InheritCase{7, 250000.0f, 1, 100000.0f}, InheritCase{-3, -300000.0f, 0, -100000.0f}})
        ExpectKept<InheritVelocityModule>(
            [&](InheritVelocityModule& m) { m.m_Mode = c.mode; m.m_Curve.SetScalar(c.scalar); },
            [&](const InheritVelocityModule& m) {
                EXPECT_EQ(c.keptMode, m.m_Mode);
                EXPECT_EQ(c.keptScalar, m.m_Curve.GetScalar());
            });
    // Just the first component is below its bound: -2 becomes 0 and the 5 stays.
    ExpectKept<ColorBySpeedModule>([](ColorBySpeedModule& m) { m.range = Vector2f(-2.0f, 5.0f); },
                                   [](const ColorBySpeedModule& m) { EXPECT_EQ(Vector2f(0.0f, 5.0f), m.range); });
    struct NoiseCase
    {
        const char* name;
        std::function<void(NoiseModule&)> store;
        std::function<void(const NoiseModule&)> check;
    };
    // Exact comparisons work here because a value out of range is replaced by the bound itself.
    // Octaves are tried on both sides, 9 giving 4 and 0 giving 1; the other fields are tried on
    // one side.
    const NoiseCase noiseCases[] = {
        {"octaves 9", [](NoiseModule& m) { m.octaves = 9; }, [](const NoiseModule& m) { EXPECT_EQ(4, m.octaves); }},
        {"octaves 0", [](NoiseModule& m) { m.octaves = 0; }, [](const NoiseModule& m) { EXPECT_EQ(1, m.octaves); }},
        {"frequency 0", [](NoiseModule& m) { m.frequency = 0.0f; }, [](const NoiseModule& m) { EXPECT_EQ(0.0001f, m.frequency); }},
        {"octaveScale 10", [](NoiseModule& m) { m.octaveScale = 10.0f; }, [](const NoiseModule& m) { EXPECT_EQ(4.0f, m.octaveScale); }},
        {"octaveMultiplier 2", [](NoiseModule& m) { m.octaveMultiplier = 2.0f; }, [](const NoiseModule& m) { EXPECT_EQ(1.0f, m.octaveMultiplier); }},
        {"quality -1", [](NoiseModule& m) { m.quality = -1; }, [](const NoiseModule& m) { EXPECT_EQ(0, m.quality); }},
        {"strength 1e6", [](NoiseModule& m) { m.strength.SetScalar(1e6f); }, [](const NoiseModule& m) { EXPECT_EQ(100000.0f, m.strength.GetScalar()); }},
    };
    for (const NoiseCase& c : noiseCases)
    {
        // Adds the case name to failures raised inside ExpectKept, whose own location is the same
        // for all cases.
        SCOPED_TRACE(c.name);
        ExpectKept<NoiseModule>(c.store, c.check);
    }
}
