#include "Runtime/BaseClasses/PPtr.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Tests/Runtime/BaseClasses/ObjectTestClasses.h"
#include "Tests/Runtime/Serialize/TransferFunctions/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
struct Holder
{
    PPtr<TestObjectA> m_Reference;
    TestObjectA* m_Pointer = nullptr;

    static const char* GetTypeString() { return "Holder"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Reference, "m_Reference", kStrongPPtrMask);
        ResolvedPPtr<TestObjectA> resolved(m_Pointer);
        transfer.Transfer(resolved, "m_Pointer");
    }
};

// A stand-in persistent manager: instance ID n is object 10n of file 2; path ID 0 is null.
void ToLocal(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    identifier.localSerializedFileIndex = instanceID != 0 ? 2 : 0;
    identifier.localIdentifierInFile = static_cast<int64_t>(instanceID) * 10;
}
void FromLocal(const LocalSerializedObjectIdentifier& identifier, int32_t& instanceID)
{
    instanceID = identifier.localIdentifierInFile != 0 && identifier.localSerializedFileIndex == 2
                     ? static_cast<int32_t>(identifier.localIdentifierInFile / 10)
                     : 0;
}

class PPtrTransferTest : public ObjectUnitTest
{
protected:
    void SetUp() override
    {
        ObjectUnitTest::SetUp();
        EnsureCommonStringTable();
        PersistentManagerHooks hooks = {};
        hooks.instanceIDToLocalIdentifier = ToLocal;
        hooks.localIdentifierToInstanceID = FromLocal;
        SetPersistentManagerHooks(hooks);
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DeleteObject(object);
        SetPersistentManagerHooks(PersistentManagerHooks());
        ObjectUnitTest::TearDown();
    }
    template <class T> T* Make()
    {
        Object* object = Produce(&TypeRecords::Object, T::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
        m_Objects.push_back(object);
        return static_cast<T*>(object);
    }

    std::vector<Object*> m_Objects;
};

struct StoredReference
{
    int32_t fileID;
    int64_t pathID;
};

StoredReference At(const std::vector<uint8_t>& bytes, size_t offset)
{
    StoredReference stored;
    std::memcpy(&stored.fileID, bytes.data() + offset, 4);
    std::memcpy(&stored.pathID, bytes.data() + offset + 4, 8);
    return stored;
}

TEST_F(PPtrTransferTest, TreeLayoutOfBothForms)
{
    Holder holder;
    TypeTree tree;
    GenerateTree(holder, tree);
    const std::vector<NodeView> expected = {
        {0, "Holder", "Base", 24, 0, 0, 0, 1},
        {1, "PPtr<TestObjectA>", "m_Reference", 12, 1, 0x40, 0, 1},
        {2, "int", "m_FileID", 4, 2, 0x800041, 0, 1},
        {2, "SInt64", "m_PathID", 8, 3, 0x800041, 0, 1},
        {1, "PPtr<TestObjectA>", "m_Pointer", 12, 4, 0, 0, 1},
        {2, "int", "m_FileID", 4, 5, 0x1, 0, 1},
        {2, "SInt64", "m_PathID", 8, 6, 0x1, 0, 1},
    };
    EXPECT_EQ(expected, ViewNodes(tree));
}

TEST_F(PPtrTransferTest, StoredFormFollowsOptionBitZero)
{
    TestObjectA* a = Make<TestObjectA>();
    TestObjectB* b = Make<TestObjectB>();
    struct Case
    {
        TransferInstructionFlags flags;
        int32_t reference;
        TestObjectA* pointer;
        StoredReference storedReference;
        StoredReference storedPointer;
    };
    const int32_t runtimeID = -56;
    const Case cases[] = {
        // In-memory copies keep the instance ID, negative runtime IDs included.
        {kNoTransferInstructionFlags, runtimeID, b, {runtimeID, 0}, {b->GetInstanceID(), 0}},
        {kNoTransferInstructionFlags, 0, nullptr, {0, 0}, {0, 0}},
        // Files store file-local identifiers.
        {kReadWriteFromSerializedFile, a->GetInstanceID(), b, {2, a->GetInstanceID() * 10LL},
         {2, b->GetInstanceID() * 10LL}},
        {kReadWriteFromSerializedFile, 0, nullptr, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", reference " << c.reference);
        Holder written;
        written.m_Reference.SetInstanceID(c.reference);
        written.m_Pointer = c.pointer;
        const std::vector<uint8_t> bytes = WriteStream(written, c.flags);
        ASSERT_EQ(24u, bytes.size());
        EXPECT_EQ(c.storedReference.fileID, At(bytes, 0).fileID);
        EXPECT_EQ(c.storedReference.pathID, At(bytes, 0).pathID);
        EXPECT_EQ(c.storedPointer.fileID, At(bytes, 12).fileID);
        EXPECT_EQ(c.storedPointer.pathID, At(bytes, 12).pathID);

        TypeTree tree;
        GenerateTree(written, tree);
        Holder streamed;
        streamed.m_Pointer = a;
        EXPECT_TRUE(ReadStream(bytes, streamed, c.flags));
        Holder converted;
        converted.m_Pointer = a;
        EXPECT_TRUE(ReadConverting(tree, bytes, converted, c.flags));
        for (const Holder* read : {&streamed, &converted})
        {
            EXPECT_EQ(c.reference, read->m_Reference.GetInstanceID());
            EXPECT_EQ(c.pointer, read->m_Pointer);
        }
    }
}

TEST_F(PPtrTransferTest, ResolvedFormRefusesTargetsOfAnotherType)
{
    TestOther* other = Make<TestOther>();
    // The stored pointer names an object of an unrelated class.
    std::vector<uint8_t> bytes(24, 0);
    const int32_t id = other->GetInstanceID();
    std::memcpy(bytes.data() + 12, &id, 4);
    Holder written;
    TypeTree tree;
    GenerateTree(written, tree);
    Holder streamed;
    streamed.m_Pointer = Make<TestObjectA>();
    EXPECT_TRUE(ReadStream(bytes, streamed));
    EXPECT_EQ(nullptr, streamed.m_Pointer);
    Holder converted;
    converted.m_Pointer = streamed.m_Pointer;
    EXPECT_TRUE(ReadConverting(tree, bytes, converted));
    EXPECT_EQ(nullptr, converted.m_Pointer);
}

TEST_F(PPtrTransferTest, MissingStoredFieldsLeaveANullReference)
{
    TestObjectA* a = Make<TestObjectA>();
    struct Case
    {
        TransferInstructionFlags flags;
        const char* storedField;
        const char* storedType;
    };
    // Old data with one of the two fields: in a file the path ID stays 0 (null); in memory the
    // instance ID is the absent file ID.
    const Case cases[] = {{kReadWriteFromSerializedFile, "m_FileID", "int"},
                          {kNoTransferInstructionFlags, "m_PathID", "SInt64"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.storedField);
        StoredObject stored("Holder");
        const TypeTreeIterator reference = stored.Add(stored.Root(), "PPtr<TestObjectA>", "m_Reference", 8);
        stored.Add(reference, c.storedType, c.storedField, 8);
        stored.Value<int64_t>(2);
        Holder holder;
        holder.m_Reference.SetInstanceID(a->GetInstanceID());
        holder.m_Pointer = a;
        stored.ReadWith([&](ConvertingReadTransfer& transfer) { transfer.Transfer(holder, "Base"); }, c.flags);
        EXPECT_TRUE(holder.m_Reference.IsNull());
        // A reference field the data lacks altogether is skipped and keeps its value.
        EXPECT_EQ(a, holder.m_Pointer);
    }
}

class RecordingFunctor : public GenerateIDFunctor
{
public:
    explicit RecordingFunctor(int32_t answer) : m_Answer(answer) {}
    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) override
    {
        m_Seen.push_back({instanceID, metaFlags});
        return m_Answer;
    }
    struct Visit
    {
        int32_t instanceID;
        TransferMetaFlags metaFlags;
    };
    std::vector<Visit> m_Seen;

private:
    int32_t m_Answer;
};

TEST_F(PPtrTransferTest, RemappingPassesFlagsAndWritesBackOnlyWhenAsked)
{
    TestObjectA* a = Make<TestObjectA>();
    TestObjectB* b = Make<TestObjectB>();
    for (bool writeBack : {false, true})
    {
        SCOPED_TRACE(writeBack);
        Holder holder;
        holder.m_Reference.SetInstanceID(a->GetInstanceID());
        holder.m_Pointer = a;
        RecordingFunctor functor(b->GetInstanceID());
        PPtrRemapTransfer transfer(kNoTransferInstructionFlags, writeBack);
        transfer.SetGenerateIDFunctor(&functor);
        holder.Transfer(transfer);
        ASSERT_EQ(2u, functor.m_Seen.size());
        EXPECT_EQ(a->GetInstanceID(), functor.m_Seen[0].instanceID);
        EXPECT_EQ(kStrongPPtrMask, functor.m_Seen[0].metaFlags);
        EXPECT_EQ(a->GetInstanceID(), functor.m_Seen[1].instanceID);
        EXPECT_EQ(0u, functor.m_Seen[1].metaFlags);
        EXPECT_EQ(writeBack ? b->GetInstanceID() : a->GetInstanceID(), holder.m_Reference.GetInstanceID());
        EXPECT_EQ(writeBack ? static_cast<TestObjectA*>(b) : a, holder.m_Pointer);
    }
}
} // namespace

namespace
{
std::vector<int32_t> s_Preallocated;
std::vector<int32_t> s_Dereferenced;

Object* RecordPreallocate(int32_t instanceID)
{
    s_Preallocated.push_back(instanceID);
    return InstanceIDToObjectMap::find(instanceID);
}

Object* RecordDereference(int32_t instanceID, int32_t)
{
    s_Dereferenced.push_back(instanceID);
    return nullptr;
}
} // namespace

// Inside a file read, a pointer reference must not dereference (the loader refuses a second read
// and the link would be lost): it asks for the object to be produced and read later instead.
TEST_F(PPtrTransferTest, ResolvedFormInAFileReadPreallocatesInsteadOfDereferencing)
{
    TestObjectA* target = Make<TestObjectA>();
    PersistentManagerHooks hooks = GetPersistentManagerHooks();
    hooks.preallocateObject = RecordPreallocate;
    hooks.readObject = RecordDereference;
    hooks.readObjectThreaded = RecordDereference;
    SetPersistentManagerHooks(hooks);
    s_Preallocated.clear();
    s_Dereferenced.clear();

    std::vector<uint8_t> bytes(24, 0);
    const int32_t fileID = 2;
    const int64_t pathID = int64_t(target->GetInstanceID()) * 10;
    std::memcpy(bytes.data() + 12, &fileID, 4);
    std::memcpy(bytes.data() + 16, &pathID, 8);
    Holder read;
    EXPECT_TRUE(ReadStream(bytes, read, kReadWriteFromSerializedFile));
    EXPECT_EQ(target, read.m_Pointer);
    EXPECT_EQ(std::vector<int32_t>{target->GetInstanceID()}, s_Preallocated);
    EXPECT_TRUE(s_Dereferenced.empty());
}
