/*
 * Checks how curves and gradients are stored and read back. A value is written with WriteStream,
 * then read either straight from the bytes with ReadStream or, field by field against a type tree,
 * with ReadConverting. Two structs local to the tests write the version 1 layouts, and ConvertFrom
 * feeds them to the current types through the converting read. The remaining tests write current
 * values and expect both kinds of read to agree.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/MinMaxGradientTransfer.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
class MinMaxTransferTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCommonStringTable(); }
};

AnimationCurve OneKey(float value)
{
    // AssignKeys takes a half-open range, so &key and &key + 1 pass exactly one key.
    AnimationCurve curve;
    const Keyframe key(0.0f, value);
    curve.AssignKeys(&key, &key + 1);
    return curve;
}

// Version 1 kept two constants as the first keys of two curves and had no "minScalar".
struct LegacyMinMaxCurve
{
    uint16_t minMaxState;
    float scalar;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Marks the record as version 1, so that the converting read meets it as old data.
        transfer.SetVersion(1);
        transfer.Transfer(minMaxState, "minMaxState");
        // The mode takes two bytes; the padding puts the float after it on a four-byte boundary.
        transfer.Align();
        transfer.Transfer(scalar, "scalar");
        transfer.Transfer(maxCurve, "maxCurve");
        transfer.Transfer(minCurve, "minCurve");
    }
};

// Version 1 packed its colours, red in the lowest byte.
struct LegacyMinMaxGradient
{
    uint16_t minMaxState;
    gradient_transfer::PackedKey maxColor;
    Gradient maxGradient;
    Gradient minGradient;

    static const char* GetTypeString() { return "MinMaxGradient"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
        transfer.Transfer(maxColor, "maxColor");
        transfer.Transfer(maxGradient, "maxGradient");
        transfer.Transfer(minGradient, "minGradient");
    }
};

template <class Stored, class Value> bool ConvertFrom(Stored& stored, Value& value)
{
    // The tree is built from the stored type and not from Value, so the read sees the old field
    // names and version and has to convert. The result is false when that read fails.
    TypeTree tree;
    GenerateTree(stored, tree);
    return ReadConverting(tree, WriteStream(stored), value);
}
} // namespace

TEST_F(MinMaxTransferTest, VersionOneTwoConstantsComeFromTheCurvesFirstKeys)
{
    // The old scalar multiplies the first key of each curve: 2 * 3 = 6 becomes the upper constant
    // and 2 * 0.5 = 1 the lower one.
    LegacyMinMaxCurve stored = {kMinMaxCurveTwoScalars, 2.0f, OneKey(3.0f), OneKey(0.5f)};
    MinMaxCurve read;
    ASSERT_TRUE(ConvertFrom(stored, read));
    EXPECT_EQ(kMinMaxCurveTwoScalars, read.GetMode());
    EXPECT_FLOAT_EQ(1.0f, read.GetMinScalar());
    EXPECT_FLOAT_EQ(6.0f, read.GetScalar());
    EXPECT_EQ(nullptr, read.GetMaxCurve());
    // A stored curve without keys stands for 0.
    stored.maxCurve = AnimationCurve();
    // The same object is read into again, so the 6 of the first read has to be replaced by 2 * 0 =
    // 0.
    ASSERT_TRUE(ConvertFrom(stored, read));
    EXPECT_EQ(0.0f, read.GetScalar());
}

TEST_F(MinMaxTransferTest, VersionOnePackedColoursBecomeFloats)
{
    // In 0xFF0000FF the lowest byte, red, is 255, green and blue are 0, and the top byte, alpha,
    // is 255, which gives (1, 0, 0, 1).
    LegacyMinMaxGradient stored = {kMinMaxGradientTwoColors, {0xFF0000FFu}, Gradient(), Gradient()};
    MinMaxGradient read;
    // Starts as transparent black, so the white expected below can only come from the read.
    read.minColor = ColorRGBAf(0, 0, 0, 0);
    ASSERT_TRUE(ConvertFrom(stored, read));
    EXPECT_EQ(ColorRGBAf(1, 0, 0, 1), read.maxColor);
    // The stored data lacks the lower colour: it reads as white.
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), read.minColor);
    EXPECT_EQ(nullptr, read.GetMaxGradient());
}

TEST_F(MinMaxTransferTest, CurvesTheModeDoesNotUseAreWrittenEmptyAndDropped)
{
    MinMaxCurve written;
    // Going from two curves to a scalar leaves the curve objects allocated; the assertion below
    // confirms that there is something to drop.
    written.Reset(kMinMaxCurveTwoCurves, 2.0f);
    written.Reset(kMinMaxCurveScalar, 4.0f);
    ASSERT_NE(nullptr, written.GetMaxCurve());
    // Mode, padding, two floats, then two curves of no keys (count, three ints).
    const std::vector<uint8_t> bytes = WriteStream(written);
    // 4 bytes of mode and padding, 8 of floats and 16 for each empty curve make 44.
    EXPECT_EQ(4u + 8u + 2u * 16u, bytes.size());
    TypeTree tree;
    GenerateTree(written, tree);
    MinMaxCurve streamed, converted;
    ASSERT_TRUE(ReadStream(bytes, streamed));
    ASSERT_TRUE(ReadConverting(tree, bytes, converted));
    for (const MinMaxCurve* read : {&streamed, &converted})
    {
        EXPECT_EQ(nullptr, read->GetMaxCurve());
        EXPECT_EQ(nullptr, read->GetMinCurve());
        EXPECT_EQ(4.0f, read->Evaluate(0.5f, 0.5f));
    }
}

TEST_F(MinMaxTransferTest, CurvesAndGradientsRoundTripThroughBothReadKinds)
{
    MinMaxCurve curve;
    curve.Reset(kMinMaxCurveTwoCurves, 3.0f);
    curve.GetOrCreateMinCurve() = OneKey(0.25f);
    // The lower curve was replaced after Reset, so the polynomial form is built again and the flag
    // takes the result.
    curve.SetPolynomialValid(curve.BuildCurves());
    TypeTree tree;
    GenerateTree(curve, tree);
    const std::vector<uint8_t> bytes = WriteStream(curve);
    MinMaxCurve streamed, converted;
    ASSERT_TRUE(ReadStream(bytes, streamed));
    ASSERT_TRUE(ReadConverting(tree, bytes, converted));
    for (const MinMaxCurve* read : {&streamed, &converted})
    {
        // The stored layout counted in the test above has no room for this flag, so a read has to
        // build the polynomials itself.
        EXPECT_TRUE(read->IsPolynomialValid());
        EXPECT_FLOAT_EQ(curve.Evaluate(0.6f, 0.3f), read->Evaluate(0.6f, 0.3f));
    }

    MinMaxGradient gradient;
    gradient.Reset(kMinMaxGradientTwoGradients);
    const GradientAlphaKey alphas[2] = {{0.5f, 0.0f}, {0.0f, 1.0f}};
    gradient.GetOrCreateMinGradient().SetAlphaKeys(alphas, 2);
    // Set although the mode works with gradients: unlike unused curves, this colour must survive
    // the round trip.
    gradient.maxColor = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    TypeTree gradientTree;
    GenerateTree(gradient, gradientTree);
    const std::vector<uint8_t> gradientBytes = WriteStream(gradient);
    MinMaxGradient gradientStreamed, gradientConverted;
    ASSERT_TRUE(ReadStream(gradientBytes, gradientStreamed));
    ASSERT_TRUE(ReadConverting(gradientTree, gradientBytes, gradientConverted));
    for (const MinMaxGradient* read : {&gradientStreamed, &gradientConverted})
    {
        EXPECT_EQ(kMinMaxGradientTwoGradients, read->GetMode());
        EXPECT_EQ(gradient.maxColor, read->maxColor);
        ASSERT_NE(nullptr, read->GetMinGradient());
        EXPECT_TRUE(read->GetMinGradient()->Equals(*gradient.GetMinGradient()));
    }
}
