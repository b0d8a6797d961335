#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Scripting/ManagedFieldTransfer/TypetreeManagedTransferer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestClasses.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestFixture.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"

// Script classes of the type-tree tests, in the field-transfer tests' image:
//   class Sample : MonoBehaviour { public int a; public bool b; public short[] c; }
//   class Texture2D : Object {}
//   class Textured : MonoBehaviour { public Texture2D texture; public Texture2D[] textures; }
struct FieldTests_Sample
{
    VuruzEngine_MonoBehaviour base;
    int32_t a;
    uint8_t b;
    ScriptingArray* c;
};

struct FieldTests_Texture2D
{
    VuruzEngine_Object base;
};

struct FieldTests_Textured
{
    VuruzEngine_MonoBehaviour base;
    ScriptingObject* texture;
    ScriptingArray* textures;
};

VO2ROD_DECLARE_CLASS(FieldTests_Sample);
VO2ROD_DECLARE_CLASS(FieldTests_Texture2D);
VO2ROD_DECLARE_CLASS(FieldTests_Textured);

VO2ROD_CLASS_BEGIN(FieldTests_Sample, VUZ_FIELD_TRANSFER_TEST_IMAGE, "FieldTests", "Sample",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(a, "System.Int32", kFieldAttrPublic);
VO2ROD_FIELD(b, "System.Boolean", kFieldAttrPublic);
VO2ROD_FIELD(c, "System.Int16[]", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(FieldTests_Texture2D, VUZ_FIELD_TRANSFER_TEST_IMAGE, "FieldTests", "Texture2D",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(FieldTests_Textured, VUZ_FIELD_TRANSFER_TEST_IMAGE, "FieldTests", "Textured",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(texture, "FieldTests.Texture2D", kFieldAttrPublic);
VO2ROD_FIELD(textures, "FieldTests.Texture2D[]", kFieldAttrPublic);
VO2ROD_CLASS_END()

namespace
{
// The managed fields of one instance under a root node.
struct ManagedFieldsRoot
{
    ScriptingObjectPtr instance;
    static const char* GetTypeString() { return "MonoBehaviour"; }
    template <class T> void Transfer(T& transfer)
    {
        TransferManagedFields(transfer, instance, scripting_object_get_class(instance), nullptr);
    }
};

// One line per node below the root: depth, type, name, byte size, meta flags in hex, "[]" for arrays.
std::vector<std::string> Describe(const TypeTree& tree, bool withFlags = true)
{
    std::vector<std::string> lines;
    for (size_t i = 1; i < tree.Nodes().size(); ++i)
    {
        const TypeTreeNode& node = tree.Nodes()[i];
        char line[256];
        std::snprintf(line, sizeof(line), "%u %s %s %d%s%s", unsigned(node.m_Level), tree.GetText(node.m_TypeStrOffset),
                      tree.GetText(node.m_NameStrOffset), int(node.m_ByteSize), node.m_IsArray ? " []" : "", "");
        std::string text = line;
        if (withFlags)
        {
            std::snprintf(line, sizeof(line), " 0x%x", unsigned(node.m_MetaFlag));
            text += line;
        }
        lines.push_back(text);
    }
    return lines;
}

template <class S> TypeTree Generate(S* instance)
{
    TypeTree tree;
    ManagedFieldsRoot root = {reinterpret_cast<ScriptingObjectPtr>(instance)};
    GenerateTree(root, tree);
    return tree;
}

// The node of a field directly below the root, with its subtree.
std::vector<std::string> FieldNodes(const TypeTree& tree, const char* field)
{
    std::vector<std::string> lines;
    const auto& nodes = tree.Nodes();
    for (size_t i = 1; i < nodes.size(); ++i)
    {
        if (nodes[i].m_Level != 1 || std::string(tree.GetText(nodes[i].m_NameStrOffset)) != field)
            continue;
        for (size_t j = i; j < nodes.size() && (j == i || nodes[j].m_Level > 1); ++j)
        {
            char line[256];
            std::snprintf(line, sizeof(line), "%u %s %s v%d%s", unsigned(nodes[j].m_Level - 1),
                          tree.GetText(nodes[j].m_TypeStrOffset), tree.GetText(nodes[j].m_NameStrOffset),
                          int(nodes[j].m_Version), (nodes[j].m_MetaFlag & 0x200000) != 0 ? " flow" : "");
            lines.push_back(line);
        }
    }
    return lines;
}

class TypetreeTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrepareFieldTransferTest());
        CallbackLog().clear();
    }
    void TearDown() override
    {
        RemoveManagedFieldTransfer();
        RemoveManagedReferenceHooks();
        DestroyTestMonoManager();
    }
};

TEST_F(TypetreeTransferTest, IntBoolAndShortArrayGiveTheirNodesSizesFlagsAndAlignment)
{
    FieldTests_Sample* sample =
        reinterpret_cast<FieldTests_Sample*>(scripting_object_new(VO2ROD_CLASS(FieldTests_Sample)));
    const TypeTree tree = Generate(sample);
    const std::vector<std::string> expected = {
        "1 int a 4 0x0",              // no alignment
        "1 UInt8 b 1 0x4100",         // boolean mark, aligned
        "1 vector c -1 0xc000",       // aligned, holds an aligned child
        "2 Array Array -1 [] 0x4000", // aligned
        "3 int size 4 0x0",
        "3 SInt16 data 2 0x0",
    };
    EXPECT_EQ(expected, Describe(tree));
    EXPECT_EQ(-1, tree.Nodes()[0].m_ByteSize);
    EXPECT_EQ(0x8000u, tree.Nodes()[0].m_MetaFlag);
}

TEST_F(TypetreeTransferTest, ObjectReferencesArePPtrsOfTheFieldClassWithoutAlignment)
{
    FieldTests_Textured* textured =
        reinterpret_cast<FieldTests_Textured*>(scripting_object_new(VO2ROD_CLASS(FieldTests_Textured)));
    const TypeTree tree = Generate(textured);
    const std::vector<std::string> expected = {
        "1 PPtr<$Texture2D> texture 12", "2 int m_FileID 4",    "2 SInt64 m_PathID 8",
        "1 vector textures -1",          "2 Array Array -1 []", "3 int size 4",
        "3 PPtr<$Texture2D> data 12",    "4 int m_FileID 4",    "4 SInt64 m_PathID 8",
    };
    EXPECT_EQ(expected, Describe(tree, false));
    for (const TypeTreeNode& node : tree.Nodes())
        EXPECT_EQ(0u, node.m_MetaFlag & 0xC000u);
}

// Each value row in its stored layout: type names, versions and flow marks down the subtree.
TEST_F(TypetreeTransferTest, ValueRowsGiveTheirStoredLayout)
{
    FieldTests_Rows* rows = reinterpret_cast<FieldTests_Rows*>(scripting_object_new(VO2ROD_CLASS(FieldTests_Rows)));
    const TypeTree tree = Generate(rows);
    struct Case
    {
        const char* field;
        std::vector<std::string> nodes;
    };
    const Case cases[] = {
        {"vector2", {"0 Vector2f vector2 v1 flow", "1 float x v1 flow", "1 float y v1 flow"}},
        {"quaternion",
         {"0 Quaternionf quaternion v1 flow", "1 float x v1 flow", "1 float y v1 flow", "1 float z v1 flow",
          "1 float w v1 flow"}},
        {"color",
         {"0 ColorRGBA color v1 flow", "1 float r v1 flow", "1 float g v1 flow", "1 float b v1 flow",
          "1 float a v1 flow"}},
        {"color32", {"0 ColorRGBA color32 v2", "1 unsigned int rgba v1"}},
        {"rect", {"0 Rectf rect v2", "1 float x v1", "1 float y v1", "1 float width v1", "1 float height v1"}},
        {"bounds",
         {"0 AABB bounds v1", "1 Vector3f m_Center v1 flow", "2 float x v1 flow", "2 float y v1 flow",
          "2 float z v1 flow", "1 Vector3f m_Extent v1 flow", "2 float x v1 flow", "2 float y v1 flow",
          "2 float z v1 flow"}},
        {"layerMask", {"0 BitField layerMask v2", "1 unsigned int m_Bits v1"}},
        {"propertyName", {"0 string propertyName v1", "1 int id v1"}},
        {"text", {"0 string text v1", "1 Array Array v1", "2 int size v1", "2 char data v1"}},
        {"char16", {"0 UInt16 char16 v1"}},
        {"u32", {"0 unsigned int u32 v1"}},
        {"i64", {"0 SInt64 i64 v1"}},
        {"i8", {"0 SInt8 i8 v1"}},
        {"f64", {"0 double f64 v1"}},
        {"vector3Array",
         {"0 vector vector3Array v1", "1 Array Array v1", "2 int size v1", "2 Vector3f data v1 flow",
          "3 float x v1 flow", "3 float y v1 flow", "3 float z v1 flow"}},
        {"textArray",
         {"0 vector textArray v1", "1 Array Array v1", "2 int size v1", "2 string data v1", "3 Array Array v1",
          "4 int size v1", "4 char data v1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nodes, FieldNodes(tree, c.field)) << c.field;

    // The matrix is stored row by row: e01 lies one column (16 bytes) after e00.
    const std::vector<std::string> matrix = FieldNodes(tree, "matrix");
    ASSERT_EQ(17u, matrix.size());
    EXPECT_EQ("0 Matrix4x4f matrix v1", matrix[0]);
    EXPECT_EQ("1 float e01 v1", matrix[2]);
    EXPECT_EQ("1 float e10 v1", matrix[5]);
}

TEST_F(TypetreeTransferTest, AlignmentMarksFollowTheElementWidth)
{
    FieldTests_Rows* rows = reinterpret_cast<FieldTests_Rows*>(scripting_object_new(VO2ROD_CLASS(FieldTests_Rows)));
    const TypeTree tree = Generate(rows);
    struct Case
    {
        const char* field;
        uint32_t metaFlags; // of the field's own node
    };
    const Case cases[] = {
        {"u8", 0x4000},       {"boolean", 0x4100},  {"char16", 0x2004000},    {"u16", 0x4000},     {"i32", 0},
        {"f64", 0},           {"text", 0x8000},     {"propertyName", 0x8000}, {"u8Array", 0xc000}, {"i16Array", 0xc000},
        {"i32Array", 0x8000}, {"f64Array", 0x8000}, {"textArray", 0x8000},
    };
    for (const Case& c : cases)
    {
        bool found = false;
        for (const TypeTreeNode& node : tree.Nodes())
            if (node.m_Level == 1 && std::string(tree.GetText(node.m_NameStrOffset)) == c.field)
            {
                found = true;
                EXPECT_EQ(c.metaFlags, node.m_MetaFlag) << c.field;
            }
        EXPECT_TRUE(found) << c.field;
    }
}

TEST_F(TypetreeTransferTest, ClassFieldsAreDescribedWithoutCallbacksAndNullNestedFieldsGetAnInstance)
{
    FieldTests_Example* example =
        reinterpret_cast<FieldTests_Example*>(scripting_object_new(VO2ROD_CLASS(FieldTests_Example)));
    ASSERT_EQ(nullptr, example->b);
    ASSERT_EQ(nullptr, example->list);
    const TypeTree tree = Generate(example);
    const std::vector<std::string> expected = {
        "1 int a 4",           "1 Inner b 4",         "2 float x 4",
        "1 Inner list -1", // a list of a class is typed with the element class
        "2 Array Array -1 []", "3 int size 4",        "3 Inner data 4", "4 float x 4", "1 PPtr<$GameObject> texture 12",
        "2 int m_FileID 4",    "2 SInt64 m_PathID 8",
    };
    EXPECT_EQ(expected, Describe(tree, false));
    EXPECT_NE(nullptr, example->b);
    EXPECT_EQ(nullptr, example->list);
    EXPECT_TRUE(CallbackLog().empty());
}

TEST_F(TypetreeTransferTest, FixedBufferIsAnArrayMarkedAsFixed)
{
    FieldTests_Collections* collections =
        reinterpret_cast<FieldTests_Collections*>(scripting_object_new(VO2ROD_CLASS(FieldTests_Collections)));
    const TypeTree tree = Generate(collections);
    const std::vector<std::string> lines = Describe(tree, false);
    const std::vector<std::string> packed(std::find(lines.begin(), lines.end(), "1 Packed packed -1"), lines.end());
    const std::vector<std::string> expected = {"1 Packed packed -1", "2 vector data -1", "3 Array Array -1 []",
                                               "4 int size 4",       "4 int data 4",     "2 int count 4"};
    EXPECT_EQ(expected, packed);
    for (const TypeTreeNode& node : tree.Nodes())
    {
        if (std::string(tree.GetText(node.m_NameStrOffset)) == "data" && node.m_Level == 2)
        {
            EXPECT_EQ(kSerializationMetaFixedBuffer, node.m_MetaFlag & kSerializationMetaFixedBuffer);
        }
    }
}
} // namespace
