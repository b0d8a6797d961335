/*
 * Checks the JSON text and the document tree that JSONWrite builds from transferred values. The
 * usual path is a fresh writer that takes one or more named values, Print to turn its document
 * into text, and Text to convert that for comparison with a literal. Cases about member names,
 * order or counts read the tree through GetDocument, and one parses the text again with rapidjson.
 * Members keep the order in which they were transferred, so whole strings can be compared. A
 * refused append is observed through g_Logged, which RecordLog fills while it is installed as the
 * print hook.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <gtest/gtest.h>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Keyframe.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/RectOffset.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

namespace
{
// Uses EXPECT because gtest's ASSERT macros need a function that returns void. A failed output is
// recorded here, and the text still goes on to the caller's comparison.
core::string Print(const JSONWrite& writer)
{
    core::string text;
    EXPECT_TRUE(writer.OutputToString(text));
    return text;
}

// RecordLog appends to this and nothing resets it between cases, so a case clears it before
// installing the hook.
std::string g_Logged;
bool RecordLog(LogType, const char* format, va_list args)
{
    char text[256];
    // vsnprintf cuts a longer message to 255 characters plus the terminating null, so only the
    // start of a long message can be searched for.
    std::vsnprintf(text, sizeof(text), format, args);
    g_Logged += text;
    return true;
}

std::string Text(const core::string& s)
{
    // Copying by size rather than up to the first null keeps an embedded null visible to the
    // comparison.
    return std::string(s.c_str(), s.size());
}
} // namespace

TEST(JsonWrite, EmptyWriterPrintsEmptyObject)
{
    JSONWrite writer;
    EXPECT_EQ("{}", Text(Print(writer)));
}

TEST(JsonWrite, ScalarFormsTable)
{
    struct Row
    {
        // A lambda without captures converts to this plain function pointer, so everything a row
        // needs has to be written inside its body.
        void (*write)(JSONWrite&);
        const char* expected;
    };
    // Hex64 writes the eight bytes lowest first as a string, so 1 becomes 0100000000000000. The
    // boolean flag turns a non-zero integer such as 2 into true and also reaches the members of a
    // ColorRGBA32. Floats are widened to double, which is why 0.1f shows as 0.10000000149011612. A
    // string ends at its first null, so five characters starting with ab and a null give "ab". A
    // map becomes an array of first/second objects, and a repeated name adds a second member
    // instead of replacing the first.
    const Row rows[] = {
        {[](JSONWrite& w) { w.Transfer(0.1f, "v"); }, R"({"v":0.10000000149011612})"},
        {[](JSONWrite& w) { w.Transfer(std::numeric_limits<uint64_t>::max(), "v"); }, R"({"v":18446744073709551615})"},
        {[](JSONWrite& w) { w.Transfer(int64_t(-1), "v"); }, R"({"v":-1})"},
        {[](JSONWrite& w) { w.Transfer(uint64_t(1), "v", kJsonWriteMetaHex64); }, R"({"v":"0100000000000000"})"},
        {[](JSONWrite& w) { w.Transfer(int64_t(0x0123456789abcdef), "v", kJsonWriteMetaHex64); },
         R"({"v":"efcdab8967452301"})"},
        {[](JSONWrite& w) { w.Transfer(uint64_t(1), "v"); }, R"({"v":1})"},
        {[](JSONWrite& w) { w.Transfer(uint8_t(2), "v", kJsonWriteMetaBoolean); }, R"({"v":true})"},
        {[](JSONWrite& w) { w.Transfer(uint8_t(0), "v", kJsonWriteMetaBoolean); }, R"({"v":false})"},
        {[](JSONWrite& w) { w.Transfer(uint8_t(2), "v"); }, R"({"v":2})"},
        {[](JSONWrite& w) { w.Transfer(int8_t(-5), "v"); }, R"({"v":-5})"},
        {[](JSONWrite& w) { w.Transfer(uint16_t(65535), "v"); }, R"({"v":65535})"},
        {[](JSONWrite& w) { w.Transfer(uint32_t(4000000000u), "v"); }, R"({"v":4000000000})"},
        {[](JSONWrite& w) { w.Transfer(std::numeric_limits<float>::quiet_NaN(), "v"); }, R"({"v":NaN})"},
        {[](JSONWrite& w) { w.Transfer(std::numeric_limits<double>::infinity(), "v"); }, R"({"v":Infinity})"},
        {[](JSONWrite& w) { w.Transfer(-std::numeric_limits<float>::infinity(), "v"); }, R"({"v":-Infinity})"},
        {[](JSONWrite& w) { w.Transfer(core::string("ab\0cd", 5), "v"); }, R"({"v":"ab"})"},
        {[](JSONWrite& w) { w.Transfer(Rectf{1, 2, 3, 4}, "r"); },
         R"({"r":{"serializedVersion":"2","x":1.0,"y":2.0,"width":3.0,"height":4.0}})"},
        {[](JSONWrite& w) { w.Transfer(ColorRGBA32(1, 2, 3, 255), "c", kJsonWriteMetaBoolean); },
         R"({"c":{"r":true,"g":true,"b":true,"a":true}})"},
        {[](JSONWrite& w) { w.Transfer(RectOffset{1, 2, 3, 4}, "o"); },
         R"({"o":{"m_Left":1,"m_Right":2,"m_Top":3,"m_Bottom":4}})"},
        {[](JSONWrite& w) { w.Transfer(Quaternionf(0, 0, 0, 1), "q"); }, R"({"q":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}})"},
        {[](JSONWrite& w) { w.Transfer(ColorRGBAf(1, 0.5f, 0, 1), "c"); }, R"({"c":{"r":1.0,"g":0.5,"b":0.0,"a":1.0}})"},
        {[](JSONWrite& w) { w.TransferArray(std::vector<int32_t>(), "a"); }, R"({"a":[]})"},
        {[](JSONWrite& w) { w.Transfer(std::map<core::string, uint32_t>{{"a", 3}}, "m"); },
         R"({"m":[{"first":"a","second":3}]})"},
        {[](JSONWrite& w) { w.Transfer(std::vector<core::string>{"x", "y"}, "s"); }, R"({"s":["x","y"]})"},
        {[](JSONWrite& w) { w.Transfer(1, "d"); w.Transfer(2, "d"); }, R"({"d":1,"d":2})"},
    };
    for (const Row& row : rows)
    {
        // Each row gets its own writer; a shared one would still hold the members of the rows
        // before it.
        JSONWrite writer;
        row.write(writer);
        EXPECT_EQ(row.expected, Text(Print(writer)));
    }
}

TEST(JsonWrite, MatrixMembersNameRowThenColumn)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = static_cast<float>(i);
    JSONWrite writer;
    writer.Transfer(m, "m");
    const JSONWrite::Value& value = writer.GetDocument()["m"];
    // Each element holds its own index, so a value tells where it was read from. Storage runs
    // column by column: e01 is row 0, column 1, index 0 + 1 * 4 = 4, while e10 is index 1.
    EXPECT_EQ(4.0, value["e01"].GetDouble());
    EXPECT_EQ(1.0, value["e10"].GetDouble());
    EXPECT_EQ(16u, value.MemberCount());
}

TEST(JsonWrite, SkippableFieldOmittedOnlyWhenAsked)
{
    // Omission needs both halves: the skippable mark on the field and the omit flag on the writer.
    // The unmarked field "kept" is written in both rounds.
    for (uint32_t flags : {0u, kJsonWriteOmitSkippable})
    {
        JSONWrite writer(flags);
        writer.Transfer(Vector3f(1, 2, 3), "v", kJsonWriteMetaSkippable);
        writer.Transfer(7, "kept");
        EXPECT_EQ(flags == 0 ? R"({"v":{"x":1.0,"y":2.0,"z":3.0},"kept":7})" : R"({"kept":7})",
                  Text(Print(writer)));
    }
}

TEST(JsonWrite, MetaFlagsReachNestedMembersOnly)
{
    JSONWrite writer;
    // The flag given for the array applies to its elements, so 0 and 1 become false and true. It
    // must not linger in the writer: the next byte, sent without a flag, is still the number 1.
    writer.TransferArray(std::vector<uint8_t>{0, 1}, "flags", kJsonWriteMetaBoolean);
    writer.Transfer(uint8_t(1), "byte");
    EXPECT_EQ(R"({"flags":[false,true],"byte":1})", Text(Print(writer)));
}

TEST(JsonWrite, GroupsNestAndAttachToTheirParent)
{
    JSONWrite writer;
    writer.BeginMetaGroup("outer");
    writer.Transfer(1, "a");
    writer.BeginMetaGroup("histogram");
    writer.Transfer(2, "b");
    writer.EndMetaGroup();
    writer.EndMetaGroup();
    // With both groups closed the current node is the root again, so "c" lands beside "outer". One
    // EndMetaGroup too few would put it inside.
    writer.Transfer(3, "c");
    EXPECT_EQ(R"({"outer":{"a":1,"histogram":{"b":2}},"c":3})", Text(Print(writer)));
}

TEST(JsonWrite, ClearedNodeAddsNothingAndScalarParentIsRefused)
{
    JSONWrite writer;
    JSONWrite::Field field;
    ASSERT_TRUE(writer.BeginField(field, 0));
    // Clearing the current node between BeginField and EndField leaves the field with nothing to
    // attach, so "gone" does not appear even as null.
    writer.SetCurrentNode(nullptr);
    writer.EndField(field, "gone");
    EXPECT_EQ("{}", Text(Print(writer)));

    JSONWrite::Value parent(5);
    JSONWrite::Value value(1);
    g_Logged.clear();
    SetPrintHook(&RecordLog);
    writer.AppendToNode(parent, "x", value);
    // Removed straight after the call under test, so that later output is not swallowed into
    // g_Logged.
    SetPrintHook(nullptr);
    EXPECT_NE(std::string::npos, g_Logged.find("Unexpected node type."));
    EXPECT_TRUE(parent.IsInt());
    // The refused value is emptied although it was not appended, while the parent keeps its
    // integer. A caller can't count on using the value again after the call.
    EXPECT_TRUE(value.IsNull());
}

TEST(JsonWrite, PrettyOutputIndentsByFour)
{
    JSONWrite writer;
    writer.Transfer(1, "a");
    core::string text;
    ASSERT_TRUE(writer.OutputToString(text, true));
    EXPECT_EQ("{\n    \"a\": 1\n}", Text(text));

    // The pretty printer refuses NaN: no half-printed text comes back as a success.
    writer.Transfer(std::numeric_limits<float>::quiet_NaN(), "n");
    EXPECT_FALSE(writer.OutputToString(text, true));
    // text still held the successful output from above, so a size of zero shows that a failed call
    // empties it.
    EXPECT_EQ(0u, text.size());
}

TEST(JsonWrite, NonFiniteFloatsReadBack)
{
    JSONWrite writer;
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 0.1f};
    writer.TransferArray(values, "f");
    const core::string text = Print(writer);
    rapidjson::Document document;
    // NaN and Infinity are not standard JSON, and rapidjson reports a parse error for them unless
    // this flag is given.
    document.Parse<rapidjson::kParseNanAndInfFlag>(text.c_str(), text.size());
    ASSERT_FALSE(document.HasParseError());
    const rapidjson::Value& f = document["f"];
    EXPECT_TRUE(std::isnan(f[0].GetDouble()));
    EXPECT_EQ(values[1], static_cast<float>(f[1].GetDouble()));
    EXPECT_EQ(values[2], static_cast<float>(f[2].GetDouble()));
    // The float was widened to double and printed with enough digits that narrowing the parsed
    // number gives the very same float, so exact equality is right here.
    EXPECT_EQ(values[3], static_cast<float>(f[3].GetDouble()));
}

TEST(JsonWrite, CurveAndGradientMembersInOrder)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.5f, 2.0f));
    Gradient gradient;
    gradient.SetNumColorKeys(3);
    JSONWrite writer;
    writer.Transfer(curve, "curve");
    writer.Transfer(gradient, "gradient");
    writer.Transfer(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)), "box");
    const JSONWrite::Document& document = writer.GetDocument();

    std::string names;
    // Walks the members instead of looking them up by name, because a lookup would pass in any
    // order.
    for (auto it = document["curve"].MemberBegin(); it != document["curve"].MemberEnd(); ++it)
        names += std::string(it->name.GetString()) + ",";
    EXPECT_EQ("serializedVersion,m_Curve,m_PreInfinity,m_PostInfinity,m_RotationOrder,", names);
    const JSONWrite::Value& key = document["curve"]["m_Curve"][0];
    EXPECT_STREQ("3", key["serializedVersion"].GetString());
    EXPECT_EQ(0.5, key["time"].GetDouble());
    EXPECT_EQ(2.0, key["value"].GetDouble());
    EXPECT_EQ(8u, key.MemberCount());

    const JSONWrite::Value& g = document["gradient"];
    // One member comes first, then three runs of eight: key0 from index 1, ctime0 from 9 and the
    // atime run from 17 to 24. Three more make 1 + 24 + 3 = 28. All eight slots of each run are
    // written although only three colour keys are in use.
    EXPECT_EQ(28u, g.MemberCount());
    EXPECT_STREQ("key0", (g.MemberBegin() + 1)->name.GetString());
    EXPECT_STREQ("ctime0", (g.MemberBegin() + 9)->name.GetString());
    EXPECT_STREQ("atime7", (g.MemberBegin() + 24)->name.GetString());
    EXPECT_EQ(3u, g["m_NumColorKeys"].GetUint());
    EXPECT_EQ(6.0, document["box"]["m_Extent"]["z"].GetDouble());
}
