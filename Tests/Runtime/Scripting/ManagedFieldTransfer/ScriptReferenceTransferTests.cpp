/*
 * Checks how a behaviour's script reference and the script's own fields are described in type
 * trees, written to and read from streams and serialized files, and carried through remaps and
 * clones. The tests build behaviours with or without a script, push them through one of these
 * transfers, and compare exact bytes, field lists or managed field values. A behaviour with an
 * instance transfers its script fields after its own; one without an instance keeps the trailing
 * bytes raw. The fixture records the created objects by id and destroys them before the field
 * transfer and the reference hooks are removed.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/File/ReadManagerTestEnvironment.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestClasses.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestFixture.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// Serialized files are read through the file system and the read manager.
::testing::Environment* const s_ReadManager = ::testing::AddGlobalTestEnvironment(new ReadManagerTestEnvironment);

namespace
{
typedef std::vector<uint8_t> Bytes;

// A whole behaviour as the root of a stream transfer.
struct BehaviourData
{
    // Borrowed, not owned: the wrapper only forwards Transfer, and the fixture destroys the
    // behaviour.
    MonoBehaviour* behaviour;
    template <class T> void Transfer(T& transfer) { behaviour->Transfer(transfer); }
};

// The first argument is taken by value, so the caller's buffer stays unchanged and the extended
// copy is returned.
Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives the eight bytes lowest first, whatever the host's byte order: 0x0102 becomes 02 01
// followed by six zeros. The unsigned cast keeps the shift free of sign extension.
Bytes Int64Bytes(int64_t value)
{
    Bytes bytes;
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
    return bytes;
}

// "type name" of every node directly below the root, in order.
std::vector<std::string> TopLevelFields(const TypeTree& tree)
{
    // Level 0 is the root and deeper levels belong to nested fields, so keeping level 1 yields one
    // entry per direct field.
    std::vector<std::string> fields;
    for (const TypeTreeNode& node : tree.Nodes())
        if (node.m_Level == 1)
            fields.push_back(std::string(tree.GetText(node.m_TypeStrOffset)) + " " +
                             tree.GetText(node.m_NameStrOffset));
    return fields;
}

// Returns the first direct field of that name, or null. The pointer refers into the tree's own
// nodes, so it is valid only while the tree lives unchanged.
const TypeTreeNode* TopLevelNode(const TypeTree& tree, const char* name)
{
    for (const TypeTreeNode& node : tree.Nodes())
        if (node.m_Level == 1 && std::string(tree.GetText(node.m_NameStrOffset)) == name)
            return &node;
    return nullptr;
}

// Records the ids a remap pass shows and keeps each.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    // Answering with the same id means a writing pass stores the references it found, so seen is
    // what reveals whether a reference was visited.
    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags) override
    {
        seen.push_back(instanceID);
        return instanceID;
    }
    std::vector<int32_t> seen;
};

class ScriptReferenceTransferTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(PrepareFieldTransferTest()); }
    void TearDown() override
    {
        // Game objects go first, and then the behaviours made without one. Both loops search by
        // id, so an object that has already gone is skipped.
        for (int32_t id : m_GameObjects)
            if (Object* gameObject = InstanceIDToObjectMap::find(id))
                DestroyObjectChecked(gameObject, false);
        for (int32_t id : m_Made)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DeleteObject(object);
        // The folder exists only if a test asked for a temporary path; otherwise there is nothing
        // to remove.
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder);
        RemoveManagedFieldTransfer();
        RemoveManagedReferenceHooks();
        DestroyTestMonoManager();
    }

    // A behaviour, on its own game object when asked (reads of stored data that name another game
    // object use one without), with the class's script (and so an instance) when given.
    MonoBehaviour& MakeBehaviour(ScriptingClassPtr klass, bool onGameObject = false)
    {
        MonoBehaviour* behaviour = nullptr;
        if (onGameObject)
        {
            // A behaviour attached to a game object is cleaned up through it, so only the game
            // object's id is recorded on this path.
            GameObject& gameObject = CreateGameObject("Scripted", "Transform", nullptr);
            m_GameObjects.push_back(gameObject.GetInstanceID());
            core::string error;
            behaviour = static_cast<MonoBehaviour*>(CreateComponentOfType(&TypeRecords::MonoBehaviour, &error));
            EXPECT_NE(nullptr, behaviour) << error.c_str();
            gameObject.AppendComponentPair(*behaviour);
        }
        else
        {
            // No game object is involved here, so the behaviour itself is recorded for deletion.
            behaviour = static_cast<MonoBehaviour*>(Produce(&TypeRecords::MonoBehaviour, &TypeRecords::MonoBehaviour,
                                                            0, kMemBaseObject, kCreateObjectDefault));
            EXPECT_NE(nullptr, behaviour);
            m_Made.push_back(behaviour->GetInstanceID());
        }
        // With a null class the behaviour is returned without a script and therefore without a
        // managed instance.
        if (klass != nullptr)
        {
            EXPECT_TRUE(SetScriptFromClass(behaviour->GetManagedReference(), *behaviour, klass, nullptr));
        }
        return *behaviour;
    }

    // Writes the values straight into the managed instance, so a later transfer has known data to
    // carry. Zeros make a target whose values can only change through a read.
    MonoBehaviour& MakeAbc(int32_t a, uint8_t b, int32_t c, bool onGameObject = false)
    {
        MonoBehaviour& behaviour = MakeBehaviour(VO2ROD_CLASS(FieldTests_Abc), onGameObject);
        FieldTests_Abc* abc = reinterpret_cast<FieldTests_Abc*>(behaviour.GetInstance());
        EXPECT_NE(nullptr, abc);
        if (abc != nullptr)
        {
            abc->a = a;
            abc->b = b;
            abc->c = c;
        }
        return behaviour;
    }

    std::string TempPath(const char* name)
    {
        if (m_Folder.empty())
        {
            // mkdtemp replaces the trailing X characters inside the string itself, so pattern
            // holds the real folder name afterwards. The folder is made once and shared by later
            // calls in the same test.
            std::string pattern = (std::filesystem::temp_directory_path() / "scriptref-XXXXXX").string();
            if (mkdtemp(pattern.data()) != nullptr)
                m_Folder = pattern;
        }
        return m_Folder + "/" + name;
    }

    std::vector<int32_t> m_Made;
    std::vector<int32_t> m_GameObjects;
    std::string m_Folder;
};

TEST_F(ScriptReferenceTransferTest, ABehavioursTypeTreeEndsWithItsScriptFieldsAfterTheScriptAndTheName)
{
    MonoBehaviour& scripted = MakeAbc(1, 1, 3);
    TypeTree tree;
    GenerateTypeTree(scripted, tree, kReadWriteFromSerializedFile);
    const std::vector<std::string> fields = TopLevelFields(tree);
    const std::vector<std::string> tail = {"PPtr<MonoScript> m_Script", "string m_Name", "int a", "UInt8 b", "int c"};
    // Guards the iterator arithmetic below, which would step before the beginning if the tree had
    // fewer than five direct fields.
    ASSERT_GE(fields.size(), tail.size());
    EXPECT_EQ(tail, std::vector<std::string>(fields.end() - tail.size(), fields.end()));
    const TypeTreeNode* script = TopLevelNode(tree, "m_Script");
    ASSERT_NE(nullptr, script);
    EXPECT_EQ(0u, script->m_MetaFlag);
    // A stored reference takes 12 bytes: 4 for m_FileID and 8 for m_PathID.
    EXPECT_EQ(12, script->m_ByteSize);

    // Without an instance the host's own fields end the tree.
    MonoBehaviour& plain = MakeBehaviour(nullptr);
    TypeTree plainTree;
    GenerateTypeTree(plain, plainTree, kReadWriteFromSerializedFile);
    const std::vector<std::string> plainFields = TopLevelFields(plainTree);
    ASSERT_FALSE(plainFields.empty());
    EXPECT_EQ("string m_Name", plainFields.back());
    // The two trees differ by exactly the script's fields a, b and c, so the plain one has three
    // entries fewer.
    EXPECT_EQ(fields.size() - 3, plainFields.size());
}

TEST_F(ScriptReferenceTransferTest, TheScriptReferenceKeepsItsStoredBytesBetweenTheBehaviourFieldsAndTheName)
{
    // A game object is needed here because the stream starts with the reference to it, and its id
    // is part of the expected bytes.
    MonoBehaviour& behaviour = MakeAbc(11, 1, 33, true);
    const int32_t scriptID = behaviour.GetManagedReference().GetScriptInstanceID();
    ASSERT_NE(0, scriptID);
    BehaviourData data = {&behaviour};
    // Outside a serialized file a reference stores its instance id as m_FileID and 0 as m_PathID.
    Bytes expected = StoredWords({static_cast<uint32_t>(behaviour.GetGameObjectPtr()->GetInstanceID())});
    expected = Concat(expected, Int64Bytes(0));
    expected = Concat(expected, {1, 0, 0, 0});
    expected = Concat(expected, StoredWords({static_cast<uint32_t>(scriptID)}));
    expected = Concat(expected, Int64Bytes(0));
    // The first 0 is the length of the empty name. The script fields follow, and b fills a whole
    // word although it is one byte, because the next field is aligned. In total the stream has 12
    // + 4 + 12 + 16 = 44 bytes.
    expected = Concat(expected, StoredWords({0, 11, 1, 33}));
    EXPECT_EQ(expected, WriteStream(data));
}

TEST_F(ScriptReferenceTransferTest, AReadScriptReferenceRebuildsTheInstanceOnlyForAnotherScript)
{
    MonoBehaviour& source = MakeAbc(11, 1, 33);
    BehaviourData sourceData = {&source};
    const Bytes bytes = WriteStream(sourceData);

    // The same script: the instance stays and takes the stored values.
    MonoBehaviour& same = MakeAbc(0, 0, 0);
    ASSERT_EQ(source.GetManagedReference().GetScriptInstanceID(), same.GetManagedReference().GetScriptInstanceID());
    // Comparing this pointer after the read shows whether the instance was kept or replaced.
    const ScriptingObjectPtr before = same.GetInstance();
    BehaviourData sameData = {&same};
    ASSERT_TRUE(ReadStream(bytes, sameData));
    EXPECT_EQ(before, same.GetInstance());
    EXPECT_EQ(11, reinterpret_cast<FieldTests_Abc*>(same.GetInstance())->a);

    // A behaviour without a script takes the stored one, and its fields go into the new instance.
    MonoBehaviour& empty = MakeBehaviour(nullptr);
    // Confirms the starting state: without this, finding an instance after the read would not
    // prove that the read created it.
    ASSERT_FALSE(empty.GetManagedReference().HasInstance(empty));
    BehaviourData emptyData = {&empty};
    ASSERT_TRUE(ReadStream(bytes, emptyData));
    EXPECT_EQ(source.GetManagedReference().GetScriptInstanceID(), empty.GetManagedReference().GetScriptInstanceID());
    ASSERT_EQ(VO2ROD_CLASS(FieldTests_Abc), empty.GetClass());
    const FieldTests_Abc* read = reinterpret_cast<const FieldTests_Abc*>(empty.GetInstance());
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(11, read->a);
    EXPECT_EQ(1, read->b);
    EXPECT_EQ(33, read->c);
    // Nothing is left over as raw bytes, because the new instance existed in time to receive the
    // fields.
    EXPECT_TRUE(empty.GetManagedReference().GetStoredFieldBytes().empty());
}

// Files written by the data tool in both byte orders: the big-endian one can only be read through the
// stored tree, which must then reach the script's fields.
TEST_F(ScriptReferenceTransferTest, AStoredBehaviourLoadsItsFieldsInEitherByteOrder)
{
    InstanceIDReferenceHooks references;
    // These values read differently when their bytes are reversed: 0x01020304 would become
    // 0x04030201, so a missed swap cannot go unnoticed.
    MonoBehaviour& source = MakeAbc(-123456, 1, 0x01020304);
    for (const bool big : {false, true})
    {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        SerializedFileWriter writer(SerializedFileWriter::kNewestFormatVersion, big, true);
        std::string error;
        // The object is stored under id 1, the same id ReadObject asks for below.
        ASSERT_TRUE(writer.AddLiveObject(1, source, &error)) << error;
        const std::string path = TempPath(big ? "big.serialized" : "little.serialized");
        ASSERT_TRUE(writer.WriteFile(path, &error)) << error;

        SerializedFile* file = SerializedFile::Create();
        ASSERT_EQ(0, file->OpenForRead(path.c_str(), nullptr, 7168, false, 0));
        // Starts with zeroed fields, so the values checked later must come from the file.
        MonoBehaviour& loaded = MakeAbc(0, 0, 0);
        const TypeTree* stored = nullptr;
        // Starts as the opposite of the expected result, so a read that never sets the flag fails
        // the check in both byte orders.
        bool converted = !big;
        file->ReadObject(1, 1, false, &stored, &converted, loaded);
        EXPECT_EQ(big, converted);
        ASSERT_NE(nullptr, stored);
        TypeTree generated;
        GenerateTypeTree(loaded, generated, kReadWriteFromSerializedFile);
        // The tree stored in the file must list the same direct fields, in the same order, as one
        // generated from the loaded behaviour, script fields included.
        EXPECT_EQ(TopLevelFields(generated), TopLevelFields(*stored));

        EXPECT_EQ(source.GetManagedReference().GetScriptInstanceID(),
                  loaded.GetManagedReference().GetScriptInstanceID());
        const FieldTests_Abc* read = reinterpret_cast<const FieldTests_Abc*>(loaded.GetInstance());
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(-123456, read->a);
        EXPECT_EQ(1, read->b);
        EXPECT_EQ(0x01020304, read->c);
        file->Release();
    }
}

// Only the script's class could say where the references in stored field bytes lie, so a host without
// an instance keeps those bytes exactly, references included, through a remap and a clone.
TEST_F(ScriptReferenceTransferTest, StoredFieldBytesOfAHostWithoutAnInstanceAreNotRemapped)
{
    MonoBehaviour& orphan = MakeBehaviour(nullptr, true);
    GameObject* gameObject = orphan.GetGameObjectPtr();
    ASSERT_NE(nullptr, gameObject);
    const int32_t gameObjectID = gameObject->GetInstanceID();
    // Any other live object will do; its id appears nowhere in the orphan's own fields, so seeing
    // it would mean the raw bytes had been interpreted.
    const int32_t otherID = MakeBehaviour(nullptr).GetInstanceID();
    BehaviourData data = {&orphan};
    // Stored references to another object and to the orphan's own game object.
    Bytes stored = Concat(StoredWords({static_cast<uint32_t>(otherID)}), Int64Bytes(0));
    stored = Concat(stored, Concat(StoredWords({static_cast<uint32_t>(gameObjectID)}), Int64Bytes(0)));
    // The orphan's own stream is written first and the two references, 24 bytes, are appended.
    // Reading that back restores the host fields and leaves the extra bytes to be kept as stored
    // field data.
    ASSERT_TRUE(ReadStream(Concat(WriteStream(data), stored), data));
    ASSERT_EQ(gameObject, orphan.GetGameObjectPtr());
    ASSERT_FALSE(orphan.GetManagedReference().HasInstance(orphan));
    // A reference and not a copy, so the comparison after the remap looks at the behaviour's
    // current bytes.
    const dynamic_array<uint8_t>& kept = orphan.GetManagedReference().GetStoredFieldBytes();
    ASSERT_EQ(stored, Bytes(kept.begin(), kept.end()));

    RecordingFunctor functor;
    PPtrRemapTransfer remap(kNoTransferInstructionFlags, true);
    remap.SetGenerateIDFunctor(&functor);
    orphan.Transfer(remap);
    // The functor answers with the same id, so unchanged bytes alone would not rule out a visit;
    // the absence of otherID does. The game object's id is not counted, since the host has a
    // reference of its own to it.
    EXPECT_EQ(0, std::count(functor.seen.begin(), functor.seen.end(), otherID));
    EXPECT_EQ(stored, Bytes(kept.begin(), kept.end()));

    // The clone maps the game object to its copy everywhere it can see a reference.
    Object* clone = CloneObject(&orphan);
    ASSERT_NE(nullptr, clone);
    ASSERT_TRUE(clone->Is<MonoBehaviour>());
    MonoBehaviour& copy = *static_cast<MonoBehaviour*>(clone);
    ASSERT_NE(nullptr, copy.GetGameObjectPtr());
    m_GameObjects.push_back(copy.GetGameObjectPtr()->GetInstanceID());
    EXPECT_NE(gameObjectID, copy.GetGameObjectPtr()->GetInstanceID());
    EXPECT_FALSE(copy.GetManagedReference().HasInstance(copy));
    const dynamic_array<uint8_t>& copied = copy.GetManagedReference().GetStoredFieldBytes();
    // The bytes still hold the id of the original game object, even though the copy's own
    // reference now leads to the copied one.
    EXPECT_EQ(stored, Bytes(copied.begin(), copied.end()));
}
} // namespace
