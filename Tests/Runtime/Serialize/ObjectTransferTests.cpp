/*
 * Drives one pair of test classes through tree generation, stream writing, stream reading,
 * converting reads and reference collection. Each class lists its fields once in a TransferFields
 * template, and the transfer object passed in decides what happens to them. The fixture registers
 * both classes afresh for each test and installs hooks that turn instance IDs into file references
 * and back, so references survive a write and a read without a serialized file. Nodes are made
 * through the fixture, which deletes them before it shuts the object unit down.
 */
#include <gtest/gtest.h>
#include "Tests/Runtime/BaseClasses/TestClassRegistration.h"
#include <cstdint>
#include <set>
#include <string>
#include <type_traits>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/BasicTypeConversions.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Tests/Runtime/Serialize/TransferFunctions/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

// Two small classes written the way engine classes are: TransferTestBase (abstract) with one field,
// TransferTestNode adding values, a string, an array and two references.
class TransferTestBase : public Object
{
public:
    TransferTestBase(MemLabelId label, ObjectCreationMode) : Object(label) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    int32_t m_BaseValue = 0;
};

class TransferTestNode : public TransferTestBase
{
public:
    TransferTestNode(MemLabelId label, ObjectCreationMode mode) : TransferTestBase(label, mode) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    float m_Speed = 0;
    core::string m_Label;
    std::vector<int32_t> m_Numbers;
    PPtr<TransferTestNode> m_Strong;
    PPtr<TransferTestNode> m_Weak;
    // Counts the reference-remapping passes over this node. It is not transferred, so it appears
    // neither in the tree nor in the stream.
    int m_ReferenceVisits = 0;
};

template <class TransferFunction> void TransferTestBase::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_BaseValue, "m_BaseValue");
}
IMPLEMENT_OBJECT_TRANSFER(TransferTestBase)

template <class TransferFunction> void TransferTestNode::TransferFields(TransferFunction& transfer)
{
    // Base fields must come first: the tree test expects m_BaseValue directly below the root, and
    // the stream reader has no names to go by, so write and read must share one order.
    TransferTestBase::TransferFields(transfer);
    // The test is on the template argument, so the counter moves in the PPtrRemapTransfer
    // instantiation and stays put when the node is written, read or described.
    if (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        ++m_ReferenceVisits;
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Label, "m_Label");
    transfer.Transfer(m_Numbers, "m_Numbers");
    // The mask makes this reference strong. The tree test expects it as 0x40 on the field, and the
    // collector follows this reference but not m_Weak, which is passed without a mask.
    transfer.Transfer(m_Strong, "m_Strong", kStrongPPtrMask);
    transfer.Transfer(m_Weak, "m_Weak");
}
IMPLEMENT_OBJECT_TRANSFER(TransferTestNode)

namespace
{
// Both records have static storage and are filled again by every SetUp, so the addresses handed
// out by GetStaticType stay the same across tests.
Vuruz::Type s_BaseType;
Vuruz::Type s_NodeType;

// Stored references name the object by {file 0, local ID = instance ID × 10}.
void ToLocal(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    identifier.localSerializedFileIndex = 0;
    // The cast comes before the multiplication, so the product is computed in 64 bits: ID
    // 300000000 gives 3000000000, which would not fit an int32_t.
    identifier.localIdentifierInFile = static_cast<int64_t>(instanceID) * 10;
}
void FromLocal(const LocalSerializedObjectIdentifier& identifier, int32_t& instanceID)
{
    instanceID = static_cast<int32_t>(identifier.localIdentifierInFile / 10);
}

class ObjectTransferTest : public ::testing::Test
{
protected:
    // The object unit is restarted before anything is registered. The base goes in before the node
    // class, whose registration points at the base record, and the types are initialised once both
    // are known.
    void SetUp() override
    {
        EnsureCommonStringTable();
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterTestClass(s_BaseType, "TransferTestBase", 900101, &TypeRecords::Object, nullptr, true,
                          static_cast<int32_t>(sizeof(TransferTestNode)));
        RegisterTestClass(s_NodeType, "TransferTestNode", 900102, &s_BaseType, &NativeObjectFactory<TransferTestNode>,
                          false, static_cast<int32_t>(sizeof(TransferTestNode)));
        TypeManager::Get().InitializeAllTypes();
        // Value initialisation leaves the other hooks null; the tests here need just the two
        // mapping functions.
        PersistentManagerHooks hooks = {};
        hooks.instanceIDToLocalIdentifier = &ToLocal;
        hooks.localIdentifierToInstanceID = &FromLocal;
        SetPersistentManagerHooks(hooks);
    }
    // Nodes are deleted while their types and the object unit still exist. The hooks are then
    // reset so that ToLocal and FromLocal do not stay installed for later tests.
    void TearDown() override
    {
        for (TransferTestNode* node : m_Nodes)
            DeleteObject(node);
        SetPersistentManagerHooks(PersistentManagerHooks{});
        CleanupObjectUnit();
    }

    // The fixture keeps ownership of the node, so a test must not delete it. The static cast holds
    // because the factory registered for s_NodeType creates a TransferTestNode.
    TransferTestNode* NewNode()
    {
        Object* object = Produce(&s_NodeType, &s_NodeType, 0, kMemBaseObject, kCreateObjectDefault);
        m_Nodes.push_back(static_cast<TransferTestNode*>(object));
        return m_Nodes.back();
    }

    std::vector<TransferTestNode*> m_Nodes;
};
} // namespace

const Vuruz::Type* TransferTestBase::GetStaticType()
{
    return &s_BaseType;
}

const Vuruz::Type* TransferTestNode::GetStaticType()
{
    return &s_NodeType;
}

namespace
{
TEST_F(ObjectTransferTest, TreeHasTheClassRootBaseFieldsFirstAndReferenceNodes)
{
    TransferTestNode* node = NewNode();
    TypeTree tree;
    TypeTreeGenerateTransfer generate(tree, kNoTransferInstructionFlags);
    generate.SetNativeObject(node, static_cast<int32_t>(sizeof(TransferTestNode)));
    node->Transfer(generate);

    const std::vector<NodeView> view = ViewNodes(tree);
    // The checks below index into the view, so a tree that is too short has to end the test here.
    ASSERT_LT(3u, view.size());
    EXPECT_EQ("TransferTestNode", view[0].type);
    EXPECT_EQ("Base", view[0].name);
    EXPECT_EQ("m_BaseValue", view[1].name);
    EXPECT_EQ(0, TypeTreeIterator(&tree, 0).GetByteOffset());
    // The position is searched for because the string and array fields ahead of m_Strong bring
    // child nodes of their own. If the name is missing, strong ends up equal to the size and the
    // assertion after the loop fails.
    size_t strong = 0;
    while (strong < view.size() && view[strong].name != "m_Strong")
        ++strong;
    ASSERT_LT(strong + 2, view.size());
    // The index is taken from the tree, so the expectation fixes just the relative order: the pair
    // follows its field at +1 and +2. The field's size of 12 is the 4 bytes of the file ID plus
    // the 8 of the path ID.
    const int32_t index = view[strong].index;
    // The field's strong-reference flag holds for the stored pair inside it, beside the pair's own 0x800001.
    const std::vector<NodeView> expected = {{1, "PPtr<TransferTestNode>", "m_Strong", 12, index, 0x40, 0, 1},
                                            {2, "int", "m_FileID", 4, index + 1, 0x800041, 0, 1},
                                            {2, "SInt64", "m_PathID", 8, index + 2, 0x800041, 0, 1}};
    EXPECT_EQ(expected, std::vector<NodeView>(view.begin() + strong, view.begin() + strong + 3));
}

// Written with the stream writer, read back with the stream reader and with the converting read
// against the generated tree: the same values, references mapped through the manager's hooks.
TEST_F(ObjectTransferTest, StreamAndConvertingReadGiveBackTheWrittenFields)
{
    TransferTestNode* source = NewNode();
    TransferTestNode* target = NewNode();
    source->m_BaseValue = 7;
    source->m_Speed = 2.5f;
    source->m_Label = "walker";
    source->m_Numbers = {3, 1, 4};
    // The two references name different objects, so a reader that swapped them would be noticed.
    source->m_Strong = PPtr<TransferTestNode>(target);
    source->m_Weak = PPtr<TransferTestNode>(source);

    BlockMemoryCacheWriter stream(kMemTempAlloc);
    BinaryStreamWriteTransfer write;
    write.GetCachedWriter().InitWrite(&stream);
    source->Transfer(write);
    // Writing goes through a cache, so it has to be completed before the blocks and the file
    // length are used for reading.
    ASSERT_TRUE(write.GetCachedWriter().CompleteWriting());
    // The tree comes from the same object that was written, so it describes exactly the layout in
    // the stream. The converting read is driven by it; the stream read does without.
    TypeTree tree;
    TypeTreeGenerateTransfer generate(tree, kNoTransferInstructionFlags);
    source->Transfer(generate);

    for (const bool converting : {false, true})
    {
        SCOPED_TRACE(converting ? "converting read" : "stream read");
        // Each pass fills a new node, so values left by the first pass cannot hide a failure in
        // the second.
        TransferTestNode* copy = NewNode();
        // The reader works on the writer's own blocks, so it must be given the block size they
        // were written with, and the stream has to outlive it.
        MemoryCacherReadBlocks blocks(stream.GetCacheBlocks(), static_cast<int32_t>(stream.GetFileLength()),
                                      BlockMemoryCacheWriter::kBlockSize);
        if (converting)
        {
            ConvertingReadTransfer read;
            read.Init(tree.Root(), 0, stream.GetFileLength(), kNoTransferInstructionFlags, kMemTempAlloc)
                .Init(&blocks, 0, stream.GetFileLength());
            copy->Transfer(read);
            EXPECT_FALSE(read.GetCachedReader().IsOutOfBounds());
        }
        else
        {
            BinaryStreamReadTransfer read;
            read.GetCachedReader().Init(&blocks, 0, stream.GetFileLength());
            copy->Transfer(read);
            // Ending exactly at the file length shows that the stream reader consumed every
            // written byte, with nothing skipped at the tail.
            EXPECT_EQ(stream.GetFileLength(), read.GetCachedReader().End());
        }
        EXPECT_EQ(7, copy->m_BaseValue);
        EXPECT_EQ(2.5f, copy->m_Speed);
        EXPECT_STREQ("walker", copy->m_Label.c_str());
        EXPECT_EQ((std::vector<int32_t>{3, 1, 4}), copy->m_Numbers);
        // With an instance ID of 4, for example, the reference is stored as {0, 40} and divided
        // back to 4 on reading.
        EXPECT_EQ(target->GetInstanceID(), copy->m_Strong.GetInstanceID());
        EXPECT_EQ(source->GetInstanceID(), copy->m_Weak.GetInstanceID());
    }
}

TEST_F(ObjectTransferTest, RenameRegisteredForABaseAppliesToItsConcreteClasses)
{
    // The rename table is shared by the whole process, so it is emptied before the test and again
    // at its end.
    GetFieldRenameTable().Clear();
    RegisterFieldRenameForDerived("TransferTestBase", "m_OldSpeed", "m_Speed");
    // The stored root carries the concrete class name while the rename was registered under the
    // base name, so a match proves that derived classes are covered.
    StoredObject stored("TransferTestNode");
    stored.Add(stored.Root(), "float", "m_OldSpeed", 4);
    stored.Value<float>(1.5f);
    TransferTestNode* node = NewNode();
    stored.ReadWith([&](ConvertingReadTransfer& transfer) { node->Transfer(transfer); });
    EXPECT_EQ(1.5f, node->m_Speed);
    GetFieldRenameTable().Clear();
}

TEST_F(ObjectTransferTest, StoredClassIDsConvertToRegisteredTypes)
{
    RegisterBasicTypeConversions();
    struct Case
    {
        const char* stored;
        int32_t value;
        const Vuruz::Type* expected;
    };
    // 900102 is the ID given to s_NodeType in SetUp. The value -1, its 16-bit form 0xFFFF and the
    // unregistered 123456 all have to convert to null.
    const Case cases[] = {
        {"int", 900102, &s_NodeType}, {"int", -1, nullptr}, {"UInt16", 0xFFFF, nullptr}, {"int", 123456, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.stored) + " " + std::to_string(c.value));
        StoredObject stored;
        const bool wide = std::string(c.stored) == "int";
        stored.Add(stored.Root(), c.stored, "m_Class", wide ? 4 : 2);
        if (wide)
            stored.Value<int32_t>(c.value);
        else
            stored.Value<uint16_t>(static_cast<uint16_t>(c.value));
        // Starts at a type that no case expects, so a conversion that writes nothing fails even
        // where null is the right answer.
        const Vuruz::Type* type = &s_BaseType;
        stored.Read(
            [&](ConvertingReadTransfer& transfer)
            {
                // A failed ASSERT in here leaves the lambda, not the test. The comparison after
                // the read still fails then, because type keeps its starting value.
                ConversionFunction conversion = nullptr;
                ASSERT_EQ(ConvertingReadTransfer::kNeedConversion,
                          transfer.BeginTransfer("m_Class", "Type*", &conversion, 0));
                ASSERT_NE(nullptr, conversion);
                conversion(&type, transfer);
                transfer.EndTransfer();
            });
        EXPECT_EQ(c.expected, type);
    }
}

TEST_F(ObjectTransferTest, CollectorFollowsOnlyStrongReferencesAndVisitsEachObjectOnce)
{
    struct Case
    {
        const char* name;
        // Per node: index of the strong and the weak target, -1 for none.
        std::vector<std::pair<int, int>> links;
        std::set<int> expected;
    };
    const Case cases[] = {
        {"weak reference only", {{-1, 1}, {-1, -1}}, {0}},
        {"mutual strong references", {{1, -1}, {0, -1}}, {0, 1}},
        {"reference to nothing", {{-1, -1}}, {0}},
        {"strong then weak", {{1, -1}, {-1, 2}, {-1, -1}}, {0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<TransferTestNode*> nodes;
        // All nodes are created before any is linked, because a link may point forward to a later
        // index.
        for (size_t i = 0; i < c.links.size(); ++i)
            nodes.push_back(NewNode());
        for (size_t i = 0; i < c.links.size(); ++i)
        {
            if (c.links[i].first >= 0)
                nodes[i]->m_Strong = PPtr<TransferTestNode>(nodes[c.links[i].first]);
            if (c.links[i].second >= 0)
                nodes[i]->m_Weak = PPtr<TransferTestNode>(nodes[c.links[i].second]);
        }
        std::set<int32_t> ids;
        // Collection starts at node 0, which counts as part of its own result. In the last case 0
        // reaches 1 by a strong reference, but 1 reaches 2 by a weak one, so 2 stays out.
        CollectReferencedObjectIDs(nodes[0], ids);
        std::set<int32_t> expected;
        for (int index : c.expected)
            expected.insert(nodes[index]->GetInstanceID());
        EXPECT_EQ(expected, ids);
        EXPECT_EQ(0u, ids.count(0));
        // With mutual strong references node 0 is reached again from node 1; a count of 1 shows
        // that the collector did not walk it a second time, which is also what ends the cycle.
        for (int index : c.expected)
            EXPECT_EQ(1, nodes[index]->m_ReferenceVisits);
    }
}
} // namespace
