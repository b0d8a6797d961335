/*
 * Checks the type trees that managed field transfer generates for script objects against expected
 * node listings. A test creates a script object, Generate wraps it in ManagedFieldsRoot and lets
 * GenerateTree walk its fields, and the flat node list that results is turned into text lines that
 * can be compared as a whole. Describe lists a tree with byte sizes and flags, while SubtreeLines
 * and FieldNodes list one subtree with versions and the flow mark. The fixture prepares field
 * transfer before a test body runs and removes it afterwards, so objects and trees are made inside
 * the bodies.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Math/AnimationCurveTransfer.h"
#include "Runtime/Math/GradientTransfer.h"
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
    // The base comes first, so a pointer to this struct can stand for the managed object itself;
    // Generate relies on that when it casts.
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

// The managed types are given as text, so they have to agree by hand with the native members
// above: System.Boolean sits on a uint8_t and System.Int16[] on a ScriptingArray pointer. The
// tests expect the nodes in the order of these rows.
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
    // The class is taken from this object, so the fields described are those of its runtime class,
    // whatever struct type Generate was called with.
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
    // Starts at 1 because node 0 is the root. A test that cares about the root has to look at it
    // separately.
    for (size_t i = 1; i < tree.Nodes().size(); ++i)
    {
        const TypeTreeNode& node = tree.Nodes()[i];
        char line[256];
        std::snprintf(line, sizeof(line), "%u %s %s %d%s%s", unsigned(node.m_Level), tree.GetText(node.m_TypeStrOffset),
                      tree.GetText(node.m_NameStrOffset), int(node.m_ByteSize), node.m_IsArray ? " []" : "", "");
        std::string text = line;
        if (withFlags)
        {
            // Reuses the buffer, which is fine because its first content has already been copied
            // into text. The flags are optional so that a test about names and sizes does not
            // depend on alignment bits.
            std::snprintf(line, sizeof(line), " 0x%x", unsigned(node.m_MetaFlag));
            text += line;
        }
        lines.push_back(text);
    }
    return lines;
}

// S has to be the native layout of a managed object, since the pointer is reinterpreted without
// any check. The tree is returned by value and can be read after the local root is gone.
template <class S> TypeTree Generate(S* instance)
{
    TypeTree tree;
    ManagedFieldsRoot root = {reinterpret_cast<ScriptingObjectPtr>(instance)};
    GenerateTree(root, tree);
    return tree;
}

// The node at first and its subtree, one line each: depth below that node, type, name, version, flow mark.
std::vector<std::string> SubtreeLines(const TypeTree& tree, size_t first)
{
    std::vector<std::string> lines;
    const auto& nodes = tree.Nodes();
    // Nodes are stored parent first, so a subtree is a contiguous run that ends at the first node
    // no deeper than its top. With levels 1, 2, 2, 1 and first at the leading 1, three nodes are
    // listed, at depths 0, 1 and 1. The j == first test lets the top node through, as it is not
    // deeper than itself.
    for (size_t j = first; j < nodes.size() && (j == first || nodes[j].m_Level > nodes[first].m_Level); ++j)
    {
        char line[256];
        // Depth is relative to the top node, so a subtree below a field compares equal to the same
        // layout generated as a tree of its own.
        std::snprintf(line, sizeof(line), "%u %s %s v%d%s", unsigned(nodes[j].m_Level - nodes[first].m_Level),
                      tree.GetText(nodes[j].m_TypeStrOffset), tree.GetText(nodes[j].m_NameStrOffset),
                      int(nodes[j].m_Version), (nodes[j].m_MetaFlag & 0x200000) != 0 ? " flow" : "");
        lines.push_back(line);
    }
    return lines;
}

// The node of a field directly below the root, with its subtree.
std::vector<std::string> FieldNodes(const TypeTree& tree, const char* field)
{
    const auto& nodes = tree.Nodes();
    // The level test matters because names repeat further down: x, size or data occur in many
    // subtrees. The first match wins.
    for (size_t i = 1; i < nodes.size(); ++i)
        if (nodes[i].m_Level == 1 && std::string(tree.GetText(nodes[i].m_NameStrOffset)) == field)
            return SubtreeLines(tree, i);
    // An unknown field gives an empty list, which shows up as a failed comparison in the caller.
    // Callers that index into the result assert its size first.
    return {};
}

class TypetreeTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in the preparation leaves SetUp here, and gtest then skips the test body
        // but still runs TearDown.
        ASSERT_NO_FATAL_FAILURE(PrepareFieldTransferTest());
        // The log outlives a single test, so it is emptied here; otherwise entries from an earlier
        // test would break the check that no callback ran.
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
    // A size of -1 marks a node whose length varies with its content. The flags add up from single
    // bits: 0x4000 for a node that is aligned itself and 0x8000 for one with an aligned node below
    // it, so the vector has 0x4000 + 0x8000 = 0xc000. The data node describes one element, hence
    // the 2 bytes of a short.
    const std::vector<std::string> expected = {
        "1 int a 4 0x0",              // no alignment
        "1 UInt8 b 1 0x4100",         // boolean mark, aligned
        "1 vector c -1 0xc000",       // aligned, holds an aligned child
        "2 Array Array -1 [] 0x4000", // aligned
        "3 int size 4 0x0",
        "3 SInt16 data 2 0x0",
    };
    EXPECT_EQ(expected, Describe(tree));
    // Describe leaves out the root, so it is checked here. It has no fixed size because c has
    // none, and it carries only 0x8000: nodes below it are aligned, the root itself is not.
    EXPECT_EQ(-1, tree.Nodes()[0].m_ByteSize);
    EXPECT_EQ(0x8000u, tree.Nodes()[0].m_MetaFlag);
}

TEST_F(TypetreeTransferTest, ObjectReferencesArePPtrsOfTheFieldClassWithoutAlignment)
{
    FieldTests_Textured* textured =
        reinterpret_cast<FieldTests_Textured*>(scripting_object_new(VO2ROD_CLASS(FieldTests_Textured)));
    const TypeTree tree = Generate(textured);
    // A reference is 12 bytes: 4 for m_FileID and 8 for m_PathID. The type name is built from the
    // class of the field, so it is the same for the single field and for the array's element
    // although both are null in a new object.
    const std::vector<std::string> expected = {
        "1 PPtr<$Texture2D> texture 12", "2 int m_FileID 4",    "2 SInt64 m_PathID 8",
        "1 vector textures -1",          "2 Array Array -1 []", "3 int size 4",
        "3 PPtr<$Texture2D> data 12",    "4 int m_FileID 4",    "4 SInt64 m_PathID 8",
    };
    EXPECT_EQ(expected, Describe(tree, false));
    // The mask joins 0x4000 and 0x8000, so neither an aligned node nor a parent of one may occur.
    // The root is included, unlike in the listing above.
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
    // color and color32 share the type name ColorRGBA and differ in version and children: v1 has
    // four floats, v2 a single unsigned int. The flow mark belongs to the small value types and
    // their members. A container does not take it over: bounds has none while its two Vector3f
    // members do, and an array has it only from the data node down.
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
        {"vector2Int", {"0 int2_storage vector2Int v1 flow", "1 int x v1 flow", "1 int y v1 flow"}},
        {"vector3Int",
         {"0 int3_storage vector3Int v1 flow", "1 int x v1 flow", "1 int y v1 flow", "1 int z v1 flow"}},
        {"rectInt", {"0 RectInt rectInt v1", "1 int x v1", "1 int y v1", "1 int width v1", "1 int height v1"}},
        {"boundsInt",
         {"0 BoundsInt boundsInt v1", "1 int3_storage m_Position v1 flow", "2 int x v1 flow", "2 int y v1 flow",
          "2 int z v1 flow", "1 int3_storage m_Size v1 flow", "2 int x v1 flow", "2 int y v1 flow",
          "2 int z v1 flow"}},
        {"vector2IntArray",
         {"0 vector vector2IntArray v1", "1 Array Array v1", "2 int size v1", "2 int2_storage data v1 flow",
          "3 int x v1 flow", "3 int y v1 flow"}},
        {"vector3Array",
         {"0 vector vector3Array v1", "1 Array Array v1", "2 int size v1", "2 Vector3f data v1 flow",
          "3 float x v1 flow", "3 float y v1 flow", "3 float z v1 flow"}},
        {"textArray",
         {"0 vector textArray v1", "1 Array Array v1", "2 int size v1", "2 string data v1", "3 Array Array v1",
          "4 int size v1", "4 char data v1"}},
    };
    // Compares with EXPECT and prints the field name, so one wrong row does not hide the others.
    for (const Case& c : cases)
        EXPECT_EQ(c.nodes, FieldNodes(tree, c.field)) << c.field;

    // The matrix is stored row by row: e01 lies one column (16 bytes) after e00.
    const std::vector<std::string> matrix = FieldNodes(tree, "matrix");
    // One line for the matrix and sixteen for its elements. Row r, column c is found at 1 + 4 * r
    // + c, so e01 is at 1 + 0 + 1 = 2 and e10 at 1 + 4 + 0 = 5. The size is asserted because
    // indexing a shorter list would read past its end.
    ASSERT_EQ(17u, matrix.size());
    EXPECT_EQ("0 Matrix4x4f matrix v1", matrix[0]);
    EXPECT_EQ("1 float e01 v1", matrix[2]);
    EXPECT_EQ("1 float e10 v1", matrix[5]);
}

// Curves and gradients take the engine types' own layouts; a rect offset is four ints.
TEST_F(TypetreeTransferTest, CurvesGradientsAndOffsetsGiveTheLayoutsOfDefaultValues)
{
    FieldTests_Wrapped* wrapped =
        reinterpret_cast<FieldTests_Wrapped*>(scripting_object_new(VO2ROD_CLASS(FieldTests_Wrapped)));
    const TypeTree tree = Generate(wrapped);
    // The expected layouts are generated from default engine values instead of being written out,
    // so a change to the engine's own layout changes both sides together.
    AnimationCurve curve;
    TypeTree curveTree;
    GenerateTree(curve, curveTree);
    Gradient gradient;
    TypeTree gradientTree;
    GenerateTree(gradient, gradientTree);
    // The engine's tree below its root, placed under the field's node.
    auto below = [](const TypeTree& engine, const char* type, const char* name)
    {
        std::vector<std::string> lines = SubtreeLines(engine, 0);
        char root[128];
        // Only the top line differs between the two trees, as a field has its own type and name
        // there. The version is kept from the engine's root; the remaining lines already have
        // matching relative depths.
        std::snprintf(root, sizeof(root), "0 %s %s v%d", type, name, int(engine.Nodes()[0].m_Version));
        lines[0] = root;
        return lines;
    };
    const std::vector<std::string> curveLines = below(curveTree, "AnimationCurve", "curve");
    // Guards against a comparison that would hold for nearly empty trees: more than three lines
    // means that the curve's members are really there.
    ASSERT_LT(3u, curveLines.size());
    EXPECT_EQ(curveLines, FieldNodes(tree, "curve"));
    EXPECT_EQ(below(gradientTree, "Gradient", "gradient"), FieldNodes(tree, "gradient"));
    EXPECT_EQ((std::vector<std::string>{"0 RectOffset offset v1", "1 int m_Left v1", "1 int m_Right v1",
                                        "1 int m_Top v1", "1 int m_Bottom v1"}),
              FieldNodes(tree, "offset"));
    EXPECT_EQ((std::vector<std::string>{"0 vector offsetArray v1", "1 Array Array v1", "2 int size v1",
                                        "2 RectOffset data v1", "3 int m_Left v1", "3 int m_Right v1",
                                        "3 int m_Top v1", "3 int m_Bottom v1"}),
              FieldNodes(tree, "offsetArray"));
    const std::vector<std::string> curveArray = FieldNodes(tree, "curveArray");
    // An array puts three lines before its element: the vector, the Array node and the size. The
    // element's subtree then adds as many lines as the curve alone, and its top is at index 3.
    ASSERT_EQ(3 + curveLines.size(), curveArray.size());
    EXPECT_EQ("2 AnimationCurve data v" + std::to_string(curveTree.Nodes()[0].m_Version), curveArray[3]);
    // Describing the layout makes no objects.
    EXPECT_EQ(nullptr, wrapped->curve);
    EXPECT_EQ(nullptr, wrapped->offsetArray);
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
    // The narrow scalars u8, boolean, char16 and u16 are aligned themselves (0x4000), while i32
    // and f64 need nothing. Arrays follow the same split: u8Array and i16Array have 0xc000, but
    // i32Array, f64Array and textArray only 0x8000, for the aligned node inside. boolean and
    // char16 add one bit each: 0x4000 + 0x100 = 0x4100 and 0x4000 + 0x2000000 = 0x2004000.
    const Case cases[] = {
        {"u8", 0x4000},       {"boolean", 0x4100},  {"char16", 0x2004000},    {"u16", 0x4000},     {"i32", 0},
        {"f64", 0},           {"text", 0x8000},     {"propertyName", 0x8000}, {"u8Array", 0xc000}, {"i16Array", 0xc000},
        {"i32Array", 0x8000}, {"f64Array", 0x8000}, {"textArray", 0x8000},
    };
    for (const Case& c : cases)
    {
        // Without this flag a misspelled or absent field would pass, since the comparison inside
        // the loop would simply not run.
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
    // Both fields must start out null, or the checks after generation would not show which of them
    // the transfer filled in.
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
    // Generating the tree has a side effect on the object: the nested class field b receives an
    // instance. The list stays null, though the layout of its element class is described just the
    // same.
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
    // Takes everything from the packed node to the end, so packed has to be the last field of the
    // class. If the node is not there, find returns end, the vector is empty and the comparison
    // below fails.
    const std::vector<std::string> packed(std::find(lines.begin(), lines.end(), "1 Packed packed -1"), lines.end());
    const std::vector<std::string> expected = {"1 Packed packed -1", "2 vector data -1", "3 Array Array -1 []",
                                               "4 int size 4",       "4 int data 4",     "2 int count 4"};
    EXPECT_EQ(expected, packed);
    for (const TypeTreeNode& node : tree.Nodes())
    {
        // The name data occurs twice in the expected subtree. Level 2 picks the buffer's vector
        // node and leaves out the element node at level 4, which is not the one that carries the
        // mark.
        if (std::string(tree.GetText(node.m_NameStrOffset)) == "data" && node.m_Level == 2)
        {
            EXPECT_EQ(kSerializationMetaFixedBuffer, node.m_MetaFlag & kSerializationMetaFixedBuffer);
        }
    }
}
} // namespace
