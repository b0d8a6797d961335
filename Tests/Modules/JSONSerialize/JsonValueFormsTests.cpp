/*
 * Tests how Unity-style value types are read from JSON objects: vectors, matrices, bounds,
 * gradients, layer masks, curves and arrays of structures. ReadMember parses a text and transfers
 * its member v into a value the test has prepared, so the checks also show which parts a read
 * leaves alone. Several forms depend on serializedVersion, which counts as 1 when absent.
 */
#include <gtest/gtest.h>
#include <string>
#include "Modules/JSONSerialize/JsonRead.h"
#include "Modules/JSONSerialize/JsonValueForms.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

namespace
{
// Returns void because ASSERT_EQ needs that. A failed parse leaves the value as it was and ends
// only this helper, not the calling test.
template <class T> void ReadMember(const char* text, T& value)
{
    // The reader works on a writable buffer, which is declared first so that it outlives the
    // reader.
    std::string buffer(text);
    JSONRead reader(&buffer[0], 0, false);
    ASSERT_EQ(0, reader.ParseErrorCode()) << text;
    reader.Transfer(value, "v");
}

TEST(JsonValueFormsTest, Vector3ReadsOnlyThePresentMembers)
{
    Vector3f v(7, 8, 9);
    ReadMember(R"({"v":{"x":1,"z":3}})", v);
    EXPECT_EQ(Vector3f(1, 8, 3), v);
    // An array is not accepted in place of the object, so the vector keeps the result of the first
    // read.
    ReadMember(R"({"v":[4,5,6]})", v);
    EXPECT_EQ(Vector3f(1, 8, 3), v);
}

TEST(JsonValueFormsTest, MatrixMemberNamesRowThenColumn)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    ReadMember(R"({"v":{"e01":5,"e30":6}})", m);
    // The storage is column by column: e01 is row 0, column 1 at index 0 + 1 * 4 = 4, and e30 is
    // row 3, column 0 at index 3.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i == 4 ? 5.0f : i == 3 ? 6.0f : 0.0f, m[i]) << i;
}

TEST(JsonValueFormsTest, NestedFormsReadTheirOwnMembers)
{
    AABB box(Vector3f(1, 1, 1), Vector3f(2, 2, 2));
    ReadMember(R"({"v":{"m_Extent":{"y":5}}})", box);
    // The text has no centre and only one component of the extent; the rest keeps its starting
    // values at both levels.
    EXPECT_EQ(Vector3f(1, 1, 1), box.center);
    EXPECT_EQ(Vector3f(2, 5, 2), box.extent);

    RectOffset offset = {1, 2, 3, 4};
    ReadMember(R"({"v":{"m_Top":-7,"m_Left":9}})", offset);
    EXPECT_EQ(9, offset.left);
    EXPECT_EQ(2, offset.right);
    EXPECT_EQ(-7, offset.top);
    EXPECT_EQ(4, offset.bottom);
}

TEST(JsonValueFormsTest, GradientKeysAreBytesBeforeVersionTwo)
{
    Gradient old;
    // Without a version the channels are bytes, so 255 becomes 255 / 255 = 1. From version 2 on
    // they are taken as they are, as the second read shows.
    ReadMember(R"({"v":{"key0":{"r":255,"g":0,"b":0,"a":255}}})", old);
    EXPECT_EQ(ColorRGBAf(1, 0, 0, 1), old.GetKey(0));

    Gradient current;
    ReadMember(R"({"v":{"serializedVersion":"2","key0":{"r":255,"g":0,"b":0,"a":255}}})", current);
    EXPECT_EQ(255.0f, current.GetKey(0).r);
    EXPECT_EQ(0.0f, current.GetKey(0).g);
}

TEST(JsonValueFormsTest, GradientWithTooFewKeysGetsTwo)
{
    Gradient g;
    ReadMember(R"({"v":{"serializedVersion":2,"key0":{"r":0.5,"g":0.25,"b":0,"a":0.75},"m_NumColorKeys":1,
                   "m_NumAlphaKeys":0,"ctime1":7,"m_Mode":1}})",
               g);
    // Counts below two are raised to two. The added colour key copies key 0, and its time is set
    // to 65535, replacing the 7 from the text.
    EXPECT_EQ(2, g.GetNumColorKeys());
    EXPECT_EQ(2, g.GetNumAlphaKeys());
    EXPECT_EQ(ColorRGBAf(0.5f, 0.25f, 0, 0.75f), g.GetKey(1));
    EXPECT_EQ(65535, g.GetColorTime(1));
    EXPECT_EQ(kGradientModeFixed, g.GetMode());
}

TEST(JsonValueFormsTest, LayerMaskOfVersionOneWidensLayerFive)
{
    struct Case
    {
        const char* text;
        uint32_t before;
        uint32_t after;
    };
    // Bit 5 (value 32) in a version 1 mask also sets the upper 16 bits: 0x20 becomes 0xFFFF0020.
    // The last case has no m_Bits at all, so the widening applies to the value after the read,
    // even one that was there before.
    const Case cases[] = {
        {R"({"v":{"m_Bits":32}})", 0, 0xFFFF0020u},
        {R"({"v":{"serializedVersion":2,"m_Bits":32}})", 0, 32},
        {R"({"v":{"serializedVersion":"1","m_Bits":33}})", 0, 0xFFFF0021u},
        {R"({"v":{"m_Bits":1}})", 0, 1},
        {R"({"v":{}})", 0x20u, 0xFFFF0020u},
    };
    for (const Case& c : cases)
    {
        JsonBitFieldRecord mask = {c.before};
        ReadMember(c.text, mask);
        EXPECT_EQ(c.after, mask.bits) << c.text;
    }
}

TEST(JsonValueFormsTest, CurveKeysAddedByTheReadStartWithThirdWeights)
{
    AnimationCurve curve;
    ReadMember(R"({"v":{"m_Curve":[{"time":0.5,"value":2}],"m_PostInfinity":1}})", curve);
    ASSERT_EQ(1, curve.GetKeyCount());
    const KeyframeTpl<float> key = curve.GetKey(0);
    EXPECT_EQ(0.5f, key.time);
    EXPECT_EQ(2.0f, key.value);
    // The text gives no weights, so these come from the key the read adds and not from zeroed
    // memory.
    EXPECT_EQ(1.0f / 3.0f, key.inWeight);
    EXPECT_EQ(1.0f / 3.0f, key.outWeight);
    EXPECT_EQ(kInternalWrapModeClamp, curve.GetPreInfinityInternal());
    EXPECT_EQ(kInternalWrapModeRepeat, curve.GetPostInfinityInternal());
    EXPECT_EQ(4, curve.GetRotationOrder());

    // Without m_Curve the existing key stays; only the named member changes.
    ReadMember(R"({"v":{"m_RotationOrder":2}})", curve);
    EXPECT_EQ(1, curve.GetKeyCount());
    EXPECT_EQ(2, curve.GetRotationOrder());
}
} // namespace

namespace
{
// Each element reads inside its own node under the form's type name; elements the resize keeps
// hold the members their node lacks, and a non-object element changes nothing.
template <class Array> void ExpectStructuredArrayRead(void (*read)(JSONRead&, Array&))
{
    // The first element uses the former name u, which is found only if each element is read under
    // the type name Vector2f.
    RegisterFieldRename("Vector2f", "u", "x");
    std::string text(R"({"v":[{"u":1},{"y":5},3]})");
    JSONRead reader(&text[0], 0, false);
    Array points;
    // The one element present before the read keeps its y of 8, as its node has only u. The two
    // that the resize adds start at zero.
    points.push_back(Vector2f(7, 8));
    read(reader, points);
    EXPECT_TRUE(reader.FieldWasRead());
    ASSERT_EQ(3u, points.size());
    EXPECT_EQ(Vector2f(1, 8), points[0]);
    EXPECT_EQ(Vector2f(0, 5), points[1]);
    EXPECT_EQ(Vector2f(0, 0), points[2]);
    EXPECT_EQ(nullptr, reader.GetTypeName());
}

TEST(JsonValueFormsTest, StructuredArraysReadEachElementInsideItsNode)
{
    // The array type is spelled out because it cannot be deduced from a lambda; the lambda
    // captures nothing, so it converts to the function pointer.
    ExpectStructuredArrayRead<std::vector<Vector2f>>([](JSONRead& reader, std::vector<Vector2f>& points)
                                                     { reader.Transfer(points, "v"); });
    ExpectStructuredArrayRead<dynamic_array<Vector2f>>([](JSONRead& reader, dynamic_array<Vector2f>& points)
                                                       { reader.TransferArray(points, "v", "Vector2f"); });
}
} // namespace
