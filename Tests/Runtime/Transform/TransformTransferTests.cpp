/*
 * Checks that transforms and rect transforms survive serialization: an object is written to a
 * memory stream, a type tree is generated from it, and the bytes are read back either straight
 * through or by matching against that tree. Store and Load form this round trip, and most tests
 * repeat it for both kinds of read. Transfer flag 0x4000 leaves out the parent and child links,
 * which has to be given alike when writing and reading. Other tests remap the stored references,
 * or feed damaged links through the load path and check that the awake ends with valid hierarchies
 * or none.
 */
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/GenerateIDFunctor.h"
#include "Runtime/Transform/RectTransform.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

namespace
{
// One object's stream bytes with the type tree generated from the same object.
struct StoredTransfer
{
    // The tree describes exactly these bytes, so the two have to be made from the same object with
    // the same flags.
    BlockMemoryCacheWriter stream{kMemTempAlloc};
    TypeTree tree;
};

// The object is transferred twice, once for the bytes and once for the layout. Passing the same
// flags to both keeps the layout in step with the bytes; with 0x4000 in just one of them, the tree
// would describe links that the stream does not hold, or the reverse.
std::unique_ptr<StoredTransfer> Store(Object& object, TransferInstructionFlags flags = 0)
{
    std::unique_ptr<StoredTransfer> stored(new StoredTransfer);
    BinaryStreamWriteTransfer write(flags);
    write.GetCachedWriter().InitWrite(&stored->stream);
    object.Transfer(write);
    // The writer has to be completed before the stream's length and blocks are used by Load.
    EXPECT_TRUE(write.GetCachedWriter().CompleteWriting());
    TypeTreeGenerateTransfer generate(stored->tree, flags);
    object.Transfer(generate);
    return stored;
}

// The flags must match those given to Store. The plain read takes the fields in the order of the
// code, while the converting read looks them up through the stored tree.
void Load(Object& object, StoredTransfer& stored, bool converting, TransferInstructionFlags flags = 0)
{
    const uint64_t length = stored.stream.GetFileLength();
    MemoryCacherReadBlocks blocks(stored.stream.GetCacheBlocks(), static_cast<int32_t>(length),
                                  BlockMemoryCacheWriter::kBlockSize);
    if (converting)
    {
        ConvertingReadTransfer read;
        read.Init(stored.tree.Root(), 0, length, flags, kMemTempAlloc).Init(&blocks, 0, length);
        object.Transfer(read);
        // The converting read is checked for staying within the data, while the plain read below
        // must also end exactly at the stored length, which catches a field that was skipped or
        // read at the wrong size.
        EXPECT_FALSE(read.GetCachedReader().IsOutOfBounds());
        read.GetCachedReader().End();
    }
    else
    {
        BinaryStreamReadTransfer read(flags);
        read.GetCachedReader().Init(&blocks, 0, length);
        object.Transfer(read);
        EXPECT_EQ(length, read.GetCachedReader().End());
    }
}

const char* ReadName(bool converting)
{
    return converting ? "converting read" : "stream read";
}

// Copies the list into a vector so that tests can compare order, repeats and null entries in one
// step.
std::vector<Transform*> Children(Transform& t)
{
    const Transform::TransformComList& children = t.GetChildrenInternal();
    return std::vector<Transform*>(children.begin(), children.end());
}

// Serves as a wildcard in expected rows, where the flags are decided by the reference type and not
// by the transform.
constexpr uint32_t kAnyFlags = 0xFFFFFFFFu;

struct TreeRow
{
    int level;
    std::string type;
    std::string name;
    int32_t byteSize;
    uint32_t metaFlags; // kAnyFlags: what the reference type itself gives its stored pair
    bool isArray;
};

// The wildcard works from either side, so this is a match and not a true equality: two rows with
// different flags both equal a third one that holds kAnyFlags.
bool operator==(const TreeRow& a, const TreeRow& b)
{
    return a.level == b.level && a.type == b.type && a.name == b.name && a.byteSize == b.byteSize &&
           (a.metaFlags == kAnyFlags || b.metaFlags == kAnyFlags || a.metaFlags == b.metaFlags) &&
           a.isArray == b.isArray;
}

// Lets the test framework print readable rows when a comparison fails.
std::ostream& operator<<(std::ostream& out, const TreeRow& r)
{
    return out << "{" << r.level << " " << r.type << " " << r.name << " size " << r.byteSize << " flags 0x" << std::hex
               << r.metaFlags << std::dec << (r.isArray ? " array" : "") << "}";
}

// The rows from the first transform field to the end; the component's fields come before.
std::vector<TreeRow> RowsFrom(const TypeTree& tree, const char* firstName)
{
    std::vector<TreeRow> rows;
    for (size_t i = 0; i < tree.Nodes().size(); ++i)
    {
        const TypeTreeIterator it(&tree, i);
        // Skips nodes until the named one is met. Once a row has been taken the name is no longer
        // looked at, so everything after it is included. A name that does not occur gives an empty
        // result.
        if (rows.empty() && std::strcmp(it.Name(), firstName) != 0)
            continue;
        const TypeTreeNode& node = it.GetNode();
        rows.push_back(
            TreeRow{node.m_Level, it.Type(), it.Name(), node.m_ByteSize, node.m_MetaFlag, node.m_IsArray != 0});
    }
    return rows;
}

std::vector<TreeRow> VectorRows(const char* type, const char* name, std::vector<const char*> components)
{
    constexpr uint32_t kVector = 0x200000;
    // The parent row's size is the sum of its floats: 16 bytes for four components, 12 for three
    // and 8 for two. The parent sits at level 1, directly under the object, and its components at
    // level 2.
    std::vector<TreeRow> rows = {{1, type, name, static_cast<int32_t>(4 * components.size()), kVector, false}};
    for (const char* component : components)
        rows.push_back({2, "float", component, 4, kVector, false});
    return rows;
}

class TransformTransferTest : public TransformTest
{
protected:
    RectTransform& NewRectTransform()
    {
        return *static_cast<RectTransform*>(
            Produce(&TypeRecords::RectTransform, &TypeRecords::RectTransform, 0, kMemBaseObject, kCreateObjectDefault));
    }
};

TEST_F(TransformTransferTest, TreeLayoutFollowsTheStoredForm)
{
    std::vector<TreeRow> transformRows;
    // Rotation comes first, then position and scale. The order is part of the stored form: the
    // plain read has no names to go by, so swapping two fields would misread existing data.
    for (const std::vector<TreeRow>& part : {VectorRows("Quaternionf", "m_LocalRotation", {"x", "y", "z", "w"}),
                                             VectorRows("Vector3f", "m_LocalPosition", {"x", "y", "z"}),
                                             VectorRows("Vector3f", "m_LocalScale", {"x", "y", "z"})})
        transformRows.insert(transformRows.end(), part.begin(), part.end());
    // A size of -1 marks rows of variable length. A reference takes 12 bytes, 4 for the file ID
    // and 8 for the path ID. The 0x4000 in the first row is a meta flag of the tree node and is
    // unrelated to the transfer flag with the same number in the cases below.
    const std::vector<TreeRow> linkRows = {{1, "vector", "m_Children", -1, 0x41 | 0x4000, false},
                                           {2, "Array", "Array", -1, 0x41, true},
                                           {3, "int", "size", 4, 0x41, false},
                                           {3, "PPtr<Transform>", "data", 12, kAnyFlags, false},
                                           {4, "int", "m_FileID", 4, kAnyFlags, false},
                                           {4, "SInt64", "m_PathID", 8, kAnyFlags, false},
                                           {1, "PPtr<Transform>", "m_Father", 12, kAnyFlags, false},
                                           {2, "int", "m_FileID", 4, kAnyFlags, false},
                                           {2, "SInt64", "m_PathID", 8, kAnyFlags, false}};
    // The rect fields follow everything the base transform stores, so without links they come
    // directly after the scale.
    std::vector<TreeRow> rectRows;
    for (const char* name : {"m_AnchorMin", "m_AnchorMax", "m_AnchoredPosition", "m_SizeDelta", "m_Pivot"})
    {
        const std::vector<TreeRow> rows = VectorRows("Vector2f", name, {"x", "y"});
        rectRows.insert(rectRows.end(), rows.begin(), rows.end());
    }

    struct Case
    {
        const char* name;
        bool rect;
        TransferInstructionFlags flags;
        std::vector<std::vector<TreeRow>> parts;
    };
    const Case cases[] = {
        {"Transform", false, 0, {transformRows, linkRows}},
        {"Transform without object links", false, 0x4000, {transformRows}},
        {"RectTransform", true, 0, {transformRows, linkRows, rectRows}},
        {"RectTransform without object links", true, 0x4000, {transformRows, rectRows}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform& t = c.rect ? NewRectTransform() : NewTransform();
        TypeTree tree;
        TypeTreeGenerateTransfer generate(tree, c.flags);
        t.Transfer(generate);
        std::vector<TreeRow> expected;
        for (const std::vector<TreeRow>& part : c.parts)
            expected.insert(expected.end(), part.begin(), part.end());
        // Whole lists are compared, so a surplus, lacking or reordered field fails as well as a
        // changed size or flag.
        EXPECT_EQ(expected, RowsFrom(tree, "m_LocalRotation"));
        // The father is marked 1; the bit of the referenced pair may add to it.
        for (size_t i = 0; i < tree.Nodes().size(); ++i)
        {
            // The father's flags are a wildcard in the expected rows, so its low 16 bits are
            // checked here by themselves.
            if (std::strcmp(TypeTreeIterator(&tree, i).Name(), "m_Father") == 0)
            {
                EXPECT_EQ(1u, tree.Nodes()[i].m_MetaFlag & 0xFFFFu);
            }
        }
        // With 0x4000 the children are not in the tree, so the flag they raise on the root node is
        // expected just in the cases that store links.
        if (c.flags == 0)
        {
            EXPECT_NE(0u, tree.Nodes()[0].m_MetaFlag & 0x8000u) << "the children's alignment is announced at the root";
        }
    }
}

// Values set at run time live in the hierarchy: what is written is the hierarchy's, and both reads
// give it back with the links to the same objects.
TEST_F(TransformTransferTest, WriteThenReadGivesBackTheHierarchyValuesAndLinks)
{
    Transform& root = NewTransform();
    Transform& a = NewChild(root);
    Transform& b = NewChild(root);
    Transform& grandchild = NewChild(a);
    Awake(root);
    struct Pose
    {
        Transform* t;
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
    };
    // The values are picked to show loss: -0.0 and 1e-20 would suffer from a detour through text
    // or rounding, and the negative, uneven and zero scales from being rebuilt out of something
    // else.
    const Pose poses[] = {
        {&root, Vector3f(1.5f, -2.0f, 3.25f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), Vector3f(1.0f, 1.0f, 1.0f)},
        {&a, Vector3f(-0.0f, 1e-20f, 7.0f), Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), Vector3f(2.0f, 2.0f, 2.0f)},
        {&b, Vector3f(100000.0f, 0.1f, -0.3f), Quaternionf(0.0f, 0.6f, 0.0f, 0.8f), Vector3f(-1.0f, 0.5f, 3.0f)},
        {&grandchild, Vector3f(0.0f, 0.0f, -9.0f), Quaternionf(1.0f, 0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)},
    };
    for (const Pose& pose : poses)
    {
        pose.t->SetLocalPosition(pose.position);
        pose.t->SetLocalRotation(pose.rotation);
        pose.t->SetLocalScale(pose.scale);
    }

    for (const Pose& pose : poses)
    {
        Transform& source = *pose.t;
        // The expected values come from the getters and not from the table, because the rotation
        // setter normalises and may change the last bits of what was passed in.
        const Vector3f position = source.GetLocalPosition();
        const Quaternionf rotation = source.GetLocalRotation();
        const Vector3f scale = source.GetLocalScale();
        std::unique_ptr<StoredTransfer> stored = Store(source);
        for (const bool converting : {false, true})
        {
            SCOPED_TRACE(ReadName(converting));
            // The copy is not awakened, so the values that were read stay in its staging fields,
            // where they can be compared directly.
            Transform& copy = NewTransform();
            Load(copy, *stored, converting);
            // Compares bytes, because == would accept 0.0 in place of the stored -0.0.
            EXPECT_EQ(0, std::memcmp(&position, &copy.m_LocalPosition, sizeof(position)));
            EXPECT_EQ(0, std::memcmp(&rotation, &copy.m_LocalRotation, sizeof(rotation)));
            EXPECT_EQ(0, std::memcmp(&scale, &copy.m_LocalScale, sizeof(scale)));
            // The stored references resolve to the same live objects, so the copy names the
            // source's own children and parent, not copies of them.
            EXPECT_EQ(Children(source), Children(copy));
            EXPECT_EQ(source.GetParent(), copy.GetParent());
            // Reading alone must not build a hierarchy; that is left to the awake.
            EXPECT_EQ(nullptr, copy.GetTransformHierarchyNoSync());
        }
    }
}

// A transform that is already in a hierarchy takes the read values into its node, and no system
// is told.
TEST_F(TransformTransferTest, ReadIntoALiveTransformUpdatesItsNodeWithoutMarking)
{
    Transform& root = NewTransform();
    Transform& child = NewChild(root);
    Awake(root);
    child.SetLocalPosition(Vector3f(4.0f, 5.0f, 6.0f));
    child.SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.6f, 0.8f));
    child.SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    std::unique_ptr<StoredTransfer> stored = Store(child);
    for (const bool converting : {false, true})
    {
        SCOPED_TRACE(ReadName(converting));
        // The node is moved away from the stored values first, so finding them again shows that
        // the read reached the hierarchy. The marks these setters leave are then cleared, which
        // means that a mark found after Load can come only from the read.
        child.SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
        child.SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
        child.SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
        ClearChanged(Hierarchy(root));
        Load(child, *stored, converting);
        EXPECT_TRUE(VectorNear(child.GetLocalPosition(), Vector3f(4.0f, 5.0f, 6.0f)));
        EXPECT_TRUE(QuaternionNear(child.GetLocalRotation(), Quaternionf(0.0f, 0.0f, 0.6f, 0.8f)));
        EXPECT_TRUE(VectorNear(child.GetLocalScale(), Vector3f(3.0f, 3.0f, 3.0f)));
        // Both levels are checked: the node's own mask stays 0 and the hierarchy is not queued for
        // dispatch.
        EXPECT_EQ(0u, Hierarchy(root).systemChanged[child.GetTransformIndex()]);
        EXPECT_TRUE(Dispatch().GetChangedHierarchies().empty());
        EXPECT_EQ(root.GetParent(), nullptr);
        // The stored link to the father is read as well, and it must not make the root list the
        // child a second time.
        EXPECT_EQ(Children(root), std::vector<Transform*>{&child});
        EXPECT_TRUE(HierarchyIsValid(Hierarchy(root)));
    }
}

// Cloning writes and reads without the links: the target keeps its own.
TEST_F(TransformTransferTest, TransferWithoutObjectLinksKeepsTheTargetsLinks)
{
    Transform& root = NewTransform();
    Transform& child = NewChild(root);
    // No hierarchy is built in this test, so the writer takes the position from the staging field.
    child.m_LocalPosition = Vector3f(1.0f, 2.0f, 3.0f);
    std::unique_ptr<StoredTransfer> stored = Store(child, 0x4000);
    for (const bool converting : {false, true})
    {
        SCOPED_TRACE(ReadName(converting));
        Transform& other = NewTransform();
        // The target's links are the opposite of the stored object's: it has a child and no
        // parent, while the source has a parent and no child. A link that slipped through would
        // therefore show in either check below.
        Transform& otherChild = NewChild(other);
        Load(other, *stored, converting, 0x4000);
        EXPECT_EQ(1.0f, other.m_LocalPosition.x);
        EXPECT_EQ(3.0f, other.m_LocalPosition.z);
        EXPECT_EQ(nullptr, other.GetParent());
        EXPECT_EQ(Children(other), std::vector<Transform*>{&otherChild});
    }
}

// Records every reference visit and answers from a table (unlisted IDs stay).
class RecordingRemap : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) override
    {
        // An ID of 0 is a null reference and is not recorded, so the visits list just the links
        // that are set.
        if (instanceID != 0)
            visits.push_back({instanceID, metaFlags});
        // The first matching entry wins, and an ID without an entry is returned as it came, which
        // leaves that link alone.
        for (const std::pair<int32_t, int32_t>& entry : answers)
            if (entry.first == instanceID)
                return entry.second;
        return instanceID;
    }
    // Pairs of old ID and new ID.
    std::vector<std::pair<int32_t, int32_t>> answers;
    // Kept in the order of the visits, so a test can check the order along with the flags.
    std::vector<std::pair<int32_t, TransferMetaFlags>> visits;
};

// The reference visit sees each child marked 0x41 and the father marked 1; new IDs written back
// become the links, and one that names no transform (a game object here) becomes null.
TEST_F(TransformTransferTest, ReferenceRemapVisitsTheLinksAndResolvesWhatItWritesBack)
{
    Transform& father = NewTransform();
    Transform& t = NewChild(father);
    Transform& a = NewChild(t);
    Transform& b = NewChild(t);
    RectTransform& rect = NewRectTransform();
    // A valid object of the wrong type: its ID can be looked up, but the result cannot serve as a
    // transform.
    Object& gameObject =
        *Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault);
    Transform& newFather = NewTransform();

    // The visit-only pass has to come first, because writing back replaces the very links whose
    // IDs the expected visits name.
    for (const bool writeBack : {false, true})
    {
        SCOPED_TRACE(writeBack ? "write back" : "visit only");
        RecordingRemap remap;
        // Three outcomes in one pass: a is sent to a game object and must become null, b to a rect
        // transform, which is accepted as a kind of transform, and the father to another
        // transform.
        remap.answers = {{a.GetInstanceID(), gameObject.GetInstanceID()},
                         {b.GetInstanceID(), rect.GetInstanceID()},
                         {father.GetInstanceID(), newFather.GetInstanceID()}};
        PPtrRemapTransfer transfer(0, writeBack);
        transfer.SetGenerateIDFunctor(&remap);
        t.Transfer(transfer);
        // The order follows the stored form, children in list order and then the father. Both
        // passes expect the old IDs here, since a reference is reported before its answer is put
        // in place.
        const std::vector<std::pair<int32_t, TransferMetaFlags>> expected = {
            {a.GetInstanceID(), 0x41}, {b.GetInstanceID(), 0x41}, {father.GetInstanceID(), 1}};
        EXPECT_EQ(expected, remap.visits);
        if (writeBack)
        {
            // The unresolved child stays in the list as a null entry instead of being removed, so
            // code that walks the children after a remap has to expect null.
            EXPECT_EQ(Children(t), (std::vector<Transform*>{nullptr, &rect}));
            EXPECT_EQ(&newFather, t.GetParent());
        }
        else
        {
            EXPECT_EQ(Children(t), (std::vector<Transform*>{&a, &b}));
            EXPECT_EQ(&father, t.GetParent());
        }
    }
    // Cloning's visit leaves the links out.
    RecordingRemap remap;
    // t still has the rect child and the new father from the pass above, so the empty visit list
    // is due to the flag and not to a lack of links.
    PPtrRemapTransfer transfer(0x4000, true);
    transfer.SetGenerateIDFunctor(&remap);
    t.Transfer(transfer);
    EXPECT_TRUE(remap.visits.empty());
}

TEST_F(TransformTransferTest, RectTransformRoundTripsItsLayoutFields)
{
    RectTransform& source = NewRectTransform();
    source.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    source.SetAnchorMin(Vector2f(0.1f, 0.2f));
    source.SetAnchorMax(Vector2f(0.9f, 1.0f));
    source.SetPivot(Vector2f(0.0f, 1.0f));
    source.SetSizeDelta(Vector2f(-20.0f, 35.5f));
    source.SetAnchoredPosition(Vector2f(12.0f, -7.25f));
    std::unique_ptr<StoredTransfer> stored = Store(source);
    for (const bool converting : {false, true})
    {
        SCOPED_TRACE(ReadName(converting));
        RectTransform& copy = NewRectTransform();
        Load(copy, *stored, converting);
        EXPECT_EQ(Vector2f(0.1f, 0.2f), copy.GetAnchorMin());
        EXPECT_EQ(Vector2f(0.9f, 1.0f), copy.GetAnchorMax());
        EXPECT_EQ(Vector2f(0.0f, 1.0f), copy.GetPivot());
        EXPECT_EQ(Vector2f(-20.0f, 35.5f), copy.GetSizeDelta());
        // Reading fills in the layout fields but leaves the rect marked as out of date until the
        // awake below.
        EXPECT_TRUE(copy.IsRectDirty());
        copy.AwakeFromLoad(kAwakeFromLoadDidLoad);
        EXPECT_EQ(Vector2f(12.0f, -7.25f), copy.GetAnchoredPosition());
        // Neither object has a parent, so the two rects rest on the same inputs and must come out
        // equal.
        EXPECT_EQ(source.GetRect(), copy.GetRect());
    }
}

// Older data named the anchored position "m_Position".
TEST_F(TransformTransferTest, RectTransformReadsTheOldAnchoredPositionName)
{
    RectTransform& source = NewRectTransform();
    source.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    source.SetAnchoredPosition(Vector2f(3.0f, -4.5f));
    struct Case
    {
        const char* storedName;
        Vector2f expected;
    };
    // The first two names must both reach the field. The third is unknown to the reader, so the
    // field keeps its default of (0, 0), which shows that values are matched by name and not by
    // their place in the stream.
    const Case cases[] = {{"m_Position", Vector2f(3.0f, -4.5f)},
                          {"m_AnchoredPosition", Vector2f(3.0f, -4.5f)},
                          {"m_SomethingElse", Vector2f(0.0f, 0.0f)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.storedName);
        // Stored anew for each case, because the loop below renames a node in the tree. The bytes
        // stay as they were.
        std::unique_ptr<StoredTransfer> stored = Store(source);
        for (size_t i = 0; i < stored->tree.Nodes().size(); ++i)
        {
            const TypeTreeIterator it(&stored->tree, i);
            if (std::strcmp(it.Name(), "m_AnchoredPosition") == 0)
                stored->tree.AssignNameString(it, c.storedName);
        }
        RectTransform& copy = NewRectTransform();
        // Only the converting read is used here, as the plain one does not look at the tree and
        // would take the value whatever its name.
        Load(copy, *stored, true);
        copy.AwakeFromLoad(kAwakeFromLoadDidLoad);
        EXPECT_EQ(c.expected, copy.GetAnchoredPosition());
    }
}
} // namespace

namespace
{
// Links as loading leaves them, then the load path: the consistency check of every transform and
// its awake. Children lists name nodes by index, kNull is a child that failed to load.
constexpr int kNull = -2;
struct LoadedNode
{
    // Index of the father; a negative value means that there is none.
    int father;
    std::vector<int> children;
};

class TransformLoadLinksTest : public TransformTest
{
protected:
    // Sets both directions of the links exactly as given, without making them agree, so father and
    // child list can contradict each other. The objects are created in a loop of their own first,
    // since a link may name a node that comes later in the list.
    std::vector<Transform*> Link(const std::vector<LoadedNode>& nodes)
    {
        std::vector<Transform*> transforms;
        for (size_t i = 0; i < nodes.size(); ++i)
            transforms.push_back(&NewTransform());
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            transforms[i]->SetParentInternal(nodes[i].father >= 0 ? transforms[nodes[i].father] : nullptr);
            for (int child : nodes[i].children)
                transforms[i]->GetChildrenInternal().push_back(child == kNull ? nullptr : transforms[child]);
        }
        return transforms;
    }
};

TEST_F(TransformLoadLinksTest, LoadedLinksEndAsTreesAndCyclesEndTheWalks)
{
    struct Case
    {
        const char* name;
        std::vector<LoadedNode> loaded;
        // The expected child lists after the check and the awake.
        std::vector<std::vector<int>> children;
        // Per node: the node at slot 0 of its hierarchy, -1 for none.
        std::vector<int> root;
    };
    // The father link decides and the child lists are made to follow it. In the third row node 0
    // lists 2, but 2 names 1 as its father, so 0 loses it and 1 keeps it. In the fourth, {1, null,
    // 1} shrinks to {1}. In a parent cycle the two directions agree, so the links stay, but no
    // node is without a father to serve as root, and no hierarchy is built.
    const Case cases[] = {
        {"a father that does not list the child", {{-1, {}}, {0, {}}}, {{1}, {}}, {0, 0}},
        {"a listed child that names no father", {{-1, {1}}, {-1, {}}}, {{}, {}}, {0, 1}},
        {"a listed child of another father", {{-1, {2}}, {-1, {2}}, {1, {}}}, {{}, {2}, {}}, {0, 1, 1}},
        {"a repeated and a missing child", {{-1, {1, kNull, 1}}, {0, {}}}, {{1}, {}}, {0, 0}},
        {"a child list leading back to the root", {{-1, {1}}, {0, {0}}}, {{1}, {}}, {0, 0}},
        {"a parent cycle", {{1, {1}}, {0, {0}}}, {{1}, {0}}, {-1, -1}},
        {"a parent cycle with a child below it", {{1, {1}}, {0, {0, 2}}, {1, {}}}, {{1}, {0, 2}, {}}, {-1, -1, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<Transform*> t = Link(c.loaded);
        // The check runs over the whole set before the first awake, because an awake builds the
        // hierarchy of a whole tree and would otherwise work from links that are not yet repaired.
        for (Transform* each : t)
            each->CheckConsistency();
        for (Transform* each : t)
            each->AwakeFromLoad(kAwakeFromLoadDidLoad);
        for (size_t i = 0; i < t.size(); ++i)
        {
            SCOPED_TRACE(i);
            std::vector<Transform*> expected;
            for (int child : c.children[i])
                expected.push_back(t[child]);
            EXPECT_EQ(expected, Children(*t[i]));
            TransformHierarchy* hierarchy = t[i]->GetTransformHierarchyNoSync();
            if (c.root[i] < 0)
            {
                EXPECT_EQ(nullptr, hierarchy);
                continue;
            }
            ASSERT_NE(nullptr, hierarchy);
            // Slot 0 holds the root, so this tells which tree the node ended in. A child dropped
            // from a list becomes the root of a hierarchy of its own.
            EXPECT_EQ(t[c.root[i]], hierarchy->transforms[0]);
            EXPECT_TRUE(HierarchyIsValid(*hierarchy));
        }
        for (Transform* each : t)
        {
            if (TransformHierarchy* hierarchy = each->GetTransformHierarchyNoSync())
                ClearChanged(*hierarchy);
        }
    }
}

// Without the consistency check (a loader that skips it) the awake still ends, and what it builds
// is a valid hierarchy.
TEST_F(TransformLoadLinksTest, AwakeWithoutTheCheckStillBuildsOnlyValidHierarchies)
{
    // The links are left contradictory: a child listed twice that lists its father and itself, a
    // grandchild that lists its ancestors, two roots that list each other, and a ring of three
    // fathers. A walk that simply followed the child lists would not come to an end.
    const std::vector<std::vector<LoadedNode>> cases = {
        {{-1, {1, 1, kNull}}, {0, {0, 1}}},
        {{-1, {1}}, {0, {2}}, {1, {0, 1}}},
        {{-1, {1}}, {-1, {0}}},
        {{2, {1}}, {0, {2}}, {1, {0}}},
    };
    for (size_t k = 0; k < cases.size(); ++k)
    {
        SCOPED_TRACE(k);
        const std::vector<Transform*> t = Link(cases[k]);
        for (Transform* each : t)
            each->AwakeFromLoad(kAwakeFromLoadDidLoad);
        for (Transform* each : t)
        {
            // Having no hierarchy is accepted here. The test asks that the awake returns and that
            // whatever was built is valid, and says nothing about which nodes end up together.
            if (TransformHierarchy* hierarchy = each->GetTransformHierarchyNoSync())
            {
                EXPECT_TRUE(HierarchyIsValid(*hierarchy));
                ClearChanged(*hierarchy);
            }
        }
    }
}
} // namespace
